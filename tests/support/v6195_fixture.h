#pragma once

#include "instruments/custom/v6195_link.h"
#include "support/modbus_rtu_server.h"
#include "support/window_fixture.h"

#include <QStringList>
#include <memory>

class Frm_6195_initialisieren;

// Base of the V6195 window tests: the window's Modbus master reaches an
// independent libmodbus server (slave 127) on COM1, the ASCII link's simulated
// port stands open beside it, and the window's waits and task intervals are
// scaled down.
class V6195Test : public WindowTest {
protected:
    static constexpr int kSlave = 127;
    static constexpr int kTimeoutMs = 150;
    // Task 2 reports more often than the step's wait after the range change.
    static constexpr int kMeasuredMs = 20;
    static constexpr int kGroupMs = 60;

    void SetUp() override;
    void TearDown() override;

    // The request texts of a one-register write and read as the server logs
    // them, CRC included.
    static QString write_text(int reg, quint16 value);
    static QString read_text(int reg, int count = 1);
    // The requests the server took apart from the two tasks' reads.
    QStringList one_shots() const;
    // The module's registers 0..3 hold these floats.
    void set_measured(float conductivity, float temperature);
    // Waits until the window's task 2 showed its next value in the field.
    bool wait_for_text(QWidget* w, const QString& field, const QString& text, int ms = 2000);

    ModbusRtuServer server;

private:
    V6195Timing m_savedTiming;
};

// The window against a module with a value in every register it reads.
class V6195WindowTest : public V6195Test {
protected:
    void SetUp() override;

    // The window opened and connected, the measured value shown, the
    // server's log emptied.
    std::unique_ptr<Frm_6195_initialisieren> connected();
    QString unlock() const;
    static QString log(QWidget* w);
    static QString text_of(QWidget* w, const char* field);
};
