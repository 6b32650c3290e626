#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_window.h"

#include <QList>

class OpeningRepair;

// Factory calibration of the V5281/V5376 display instruments: the eight input
// capture steps, the current output's two-point correction, the type, the
// standard values, the minimum time of the frequency input and the gain of
// the second range; it opens the instrument for changes when it loads and
// puts words that lie outside their ranges back into them. Only its caption,
// its exit button and its heading follow the language.
class Frm_5281Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_5281Initialisieren(QWidget* owner);

private:
    void build() override;
    void load() override;
    void load_type();
    void load_checked_words(OpeningRepair& repair);
    void standard_values() override;

    QList<CaptureRow> m_rows;

    QLabel* Lbl_Eingang;
    QPushButton* But_MinI;
    QPushButton* But_MaxI;
    QLineEdit* Txt_MinI;
    QLineEdit* Txt_MaxI;
    QLineEdit* Txt_Tmin;
    QLineEdit* Txt_Gain931;
    QGroupBox* Frm_Typ;
    QRadioButton* Opt_5281;
    QRadioButton* Opt_5376;
};
