#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <array>
#include <optional>

class Controls;

// The calibration of the two current outputs of the RQX analog interface, the
// pressure output and the content output: a fixed step machine enables only
// the controls of the step that is due, and the Enter key, pressed anywhere
// in the window, performs it. Talks over the line as the previous window
// left it. German only.
class Frm_RQXinterface : public QDialog {
    Q_OBJECT
public:
    explicit Frm_RQXinterface(QWidget* owner);

    // 1 ready, 2 to 5 waiting for a reading, 6 waiting for the end.
    int calibration_step() const { return m_step; }

private:
    enum Field { MinPressure, MaxPressure, MinContent, MaxContent };

    void enter();
    // Checks the field's reading and keeps it; false when the check had to
    // replace it (it showed its box).
    bool take_reading(Field field);
    // Goes to a step: enables its button and the field it waits for (an
    // empty one, with the focus), disables the others.
    void enter_step(int step);

    void start_pressure(); // But_MinID
    void pressure_max();   // But_MaxID
    void pressure_codes(); // But_MinII
    void content_max();    // But_MaxII
    void content_codes();  // But_Test
    void finish();         // But_Abschliessen
    // The codes of one output from its readings, or nothing after the box.
    std::optional<std::array<qint32, 2>> codes(Field min, Field max) const;

    Controls* ui;
    BusyFlag m_busy;
    int m_step = 1;
    std::array<QPushButton*, 6> m_buttons{};
    std::array<QLineEdit*, 4> m_fields{};
    // Empty until the field's check ran; then always a number.
    std::array<std::optional<double>, 4> m_readings{};
};
