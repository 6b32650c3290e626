#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/option_frames.h"

#include <QList>
#include <optional>

class OpeningRepair;
struct NumberCheck;

// Factory calibration of the V6281/R6573 display instruments: the eight input
// capture steps, the current output's two-point correction, type, logo,
// option bits, serial number, minimum time of the frequency input and gain of
// the second range; it opens the instrument for changes when it loads and
// repairs words that lie outside their ranges. Only its caption, its exit
// button and one label follow the language.
class Frm_6281Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_6281Initialisieren(QWidget* owner);

    // The input steps in the order the user runs them.
    static const QList<CaptureStep>& capture_steps();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build() override;
    QBoxLayout* build_captures();
    QLayout* build_options();
    QWidget* build_output();
    QLayout* build_entries();
    void load() override;
    void load_options();
    void load_output_codes();
    void repair_words(OpeningRepair& repair);

    void drive_low();
    void take_low();
    void drive_high();
    void take_high();
    bool drive(const QString& command, qint32 code);

    void take_serial();

    QList<CaptureRow> m_rows;

    QLabel* Lbl_FW;
    QGroupBox* Fra_Typ;
    QRadioButton* Opt_6281;
    QRadioButton* Opt_6573;
    QGroupBox* Fra_Logo;
    QRadioButton* Opt_Vornix;
    QRadioButton* Opt_Drell;
    QRadioButton* Opt_Quilbendo;
    HardwareFrames m_hardware;

    QGroupBox* Fra_Stromausgang;
    QPushButton* But_MinI;
    QPushButton* But_MaxI;
    QLineEdit* Txt_MinI;
    QLineEdit* Txt_MaxI;

    QLineEdit* Txt_Serial;
    QPushButton* But_Serial_set;
    QLineEdit* Txt_Tmin;
    QLineEdit* Txt_Gain931;

    // The current output readings in mA; a reading is checked once per entry,
    // whether the user leaves its box or presses Enter in it.
    std::optional<double> m_lowReading;
    bool m_lowChecked = true;
    bool m_highChecked = true;

    std::optional<qint32> m_serial; // word 132 as read or as last typed
    bool m_closed = false;
};
