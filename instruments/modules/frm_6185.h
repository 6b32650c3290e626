#pragma once

#include "common/qt_forward.h"
#include "link/halvik_session.h"

#include <QDialog>
#include <optional>

class Controls;

// The V6185 optical oxygen channel switch test: a channel is switched on
// (address 5), the sensor behind it is asked for its type ("G124", address
// 3), and the type of its answer is shown. The answering sensor is the
// sensor simulation of the V5583 RS485 window on a second PC.
class Frm_6185 : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6185(QWidget* owner);

private:
    void select(int channel);
    void ask_type();
    void show_type();
    // After each frame the bus took: the sensor type of a "g124" answer, 0
    // for any other frame.
    void note_frame();

    Controls* const ui;
    QLineEdit* Txt_GewaehlterSensor;
    QLineEdit* Txt_SensorTyp;
    std::optional<HalvikSession> m_session;
    bool m_open = false; // the bus port opened at load
    quint8 m_type = 0;   // of the last frame taken, until it is shown
};
