#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "dialogs/sensor_curves.h"

#include <QDialog>
#include <QList>

class Controls;
class ProgramRun;

// Programs a display instrument's temperature input with one of the built-in
// sensor curves: the curve goes into the input table (words 62 to 94) and the
// display table (95 to 127), each point read back; only after the whole table
// went through, word 1 is switched to the temperature input (low byte 0x41 for
// tenths of a degree, 0x40 for whole degrees) and verified, then the filter
// word 27 is written and the change session ended. The opener's contract is in
// common/temperature_dialog_state.h. This dialog serves the instruments with
// 16-bit words, which store word 1 on "T4" with the value; Frm_Tempsensor32 the
// ones with 32-bit words.
class Frm_Tempsensor : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Tempsensor(QWidget* owner);

    static constexpr qint32 kUnitText1 = static_cast<qint32>(0xB0432020u); // "°C  "
    static constexpr qint32 kUnitText2 = 0x20202020;                       // "    "

protected:
    Frm_Tempsensor(QWidget* owner, const QString& name, bool wide);

private:
    struct Option {
        QRadioButton* button;
        SensorCurve curve; // the special option: by its number
    };

    int special_number();
    SensorCurve chosen_curve();
    void chosen();
    void program();
    bool program_flags(ProgramRun& run);
    void set_status(const QString& text);
    void leave();

    Controls* ui;
    const bool m_wide;
    BusyFlag m_busy;
    QList<Option> m_options;

    QGroupBox* Frm_Type;
    QRadioButton* Opt_Spezial;
    QLineEdit* Txt_Option;
    QLineEdit* Txt_Status;
    QPushButton* But_Programmieren;
    QPushButton* But_beenden;
};
