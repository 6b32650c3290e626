#pragma once

#include "common/qt_forward.h"
#include "instruments/custom/v6195_model.h"
#include "link/line_settings.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class ModbusMaster;

// The waits and task intervals of the V6195 window. Production uses these
// defaults; tests scale them down, never the code.
struct V6195Timing {
    int short_ms = 100;          // after a register write, before the range change
    int command_ms = 500;        // after a calibration command
    int settle_ms = 1200;        // after the range change, before the check
    int manual_settle_ms = 2500; // the same in the manual 20 mS step
    int group_interval_ms = 5000;
    int measured_interval_ms = 1000;
    int one_shot_interval_ms = 1000;
};
V6195Timing& v6195_timing();

// The line settings of the V6195 window: section "V6195", keys "Modbus
// Settings" (default "19200,E,8,1") and "Modbus Timeout" (milliseconds a
// request waits for its answer, default 1000).
inline const QString kV6195LineDefault = QStringLiteral("19200,E,8,1");
struct V6195Line {
    LineSettings line = *parse_line_settings(kV6195LineDefault);
    int timeoutMs = 1000;
};
// Nothing when a stored value is not understood.
std::optional<V6195Line> read_v6195_line();

// The V6195 window's link to its module over a Modbus master: task 1 keeps the
// register group (200..203) current, task 2 the measured values (0..3), and
// task 0 carries the one-shot reads and writes of the buttons, one at a time.
// A one-shot request always ends its wait: with the answer, the module's
// exception, the time-out or a failure to send. Failed requests are told in
// the communication log; a failed one-shot request also leaves which request
// it was and why it failed, for the caller's box (V6195Sequence).
class V6195Link : public QObject {
    Q_OBJECT
public:
    // The master becomes the link's child.
    V6195Link(ModbusMaster* master, QObject* parent);

    ModbusMaster& master() { return *m_master; }

    int slave() const { return m_slave; }
    void set_slave(int address) { m_slave = address; }
    void set_line(const V6195Line& line) { m_line = line; }

    bool is_open() const { return m_open; }
    // Opens the port of g_comm_port and defines tasks 1 and 2; false after
    // the box "Error: ..." when the master refuses. The tasks start with
    // start_tasks(), once the module has answered.
    bool open();
    void start_tasks();
    void close();

    // The register's value, or nothing when the link is closed or the request
    // failed.
    std::optional<quint16> read_register(int reg);
    // The register written with the 16-bit pattern; false when it was not.
    bool write_register(int reg, quint16 value);
    // The last one-shot request that failed and why: "Register 110 lesen:
    // keine Antwort innerhalb von 1000 ms".
    QString failure_text() const { return m_failure; }

    // A pause on the timer Tmr_Mod; window events run meanwhile.
    void wait_ms(int ms);

signals:
    void group_read(const std::array<qint16, 4>& values);
    void measured(float conductivity, float temperature);
    // A request of task 1 or task 2 failed: their values are not known now.
    void group_failed();
    void measured_failed();
    // A text for the communication log (without "Error: ").
    void log_error(const QString& text);
    // The port vanished under the open link, which is closed now.
    void lost();

private:
    enum class OneShot { Idle, Waiting, Done, Failed };

    // Runs task 0 once and waits for its end; false when it failed.
    bool run_one_shot();
    void refused();
    // Notes why the request under way failed.
    void note_failure(const ModbusMaster::Failure& why, const QString& detail = {});
    void on_result(int task);
    void on_failed(int task, int code);
    void on_lost();

    ModbusMaster* m_master;
    QTimer* m_pause;
    int m_slave = 127;
    V6195Line m_line;
    bool m_open = false;
    OneShot m_oneShot = OneShot::Idle;
    v6195::Request m_request; // the one-shot request under way or last sent
    QString m_failure;
};
