#pragma once

#include "common/qt_forward.h"
#include "link/halvik_session.h"

#include <QObject>
#include <optional>

class Controls;
class StatusLamp;

// The right half of the RS485 sensor-module window: the program plays the
// module's digital oxygen sensor on the bus ("Sensor ein", address 3, the
// module asking as 1) with the oxygen value, Tm and sensor type set here, or
// sends the module's own "G100" once as master. The values go into the
// bus's G100 block, which the dispatcher answers from.
class OxygenSensorSimulation : public QObject {
    Q_OBJECT
public:
    OxygenSensorSimulation(Controls* ui, QWidget* window);

    QGroupBox* frame() const { return m_frame; }

    // Hands the line back to the ASCII link at 19200 baud; a port that does
    // not reopen is told. True when it did.
    bool sensor_off();

private:
    void sensor_on();
    void send_g100();
    void take_o2(int option);
    void take_tm();
    void take_type();
    void show_side(bool simulating);
    void claim_bus();

    QGroupBox* m_frame;
    QPushButton* But_Test;
    QPushButton* But_TestOff;
    QPushButton* But_Send;
    StatusLamp* Shape1;
    StatusLamp* Shape2;
    QRadioButton* m_options[4];
    QLineEdit* m_o2[4];
    QLineEdit* Txt_Tm;
    QLineEdit* Txt_Sensor_Type;
    std::optional<HalvikSession> m_session;
};
