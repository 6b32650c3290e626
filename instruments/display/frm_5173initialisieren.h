#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/serial_bar_window.h"

#include <QList>

class OpeningRepair;

// Factory calibration of the V5173 display instrument: the six input capture
// steps, the serial number from a scroll bar (an instrument without one is
// offered the next free number), the firmware version, repairs of limit,
// hysteresis and filter words at opening, and an exit that writes the type
// code and sets gain and zero to neutral. Only its caption, its exit button
// and two labels follow the language.
class Frm_5173Initialisieren : public SerialBarWindow {
    Q_OBJECT
public:
    explicit Frm_5173Initialisieren(QWidget* owner);

    static const QList<CaptureStep>& capture_steps();

protected:
    void before_neutral(ProgramRun& run) override;

private:
    void build() override;
    void load() override;
    void load_firmware();
    void repair_words(OpeningRepair& repair);

    void capture(int row);

    QList<CaptureRow> m_rows;

    QLabel* Lbl_Eingang;
    QLabel* Lbl_Seriennummer;
    QLineEdit* Txt_Version;
};
