#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "dialogs/output_scaling.h"

#include <QDialog>

class Controls;

// Sets the span of a display instrument's analog output: the output minimum
// (word 21, mA x 100) at the start display value (word 19) and the output
// maximum (word 22) at the end display value (word 20), within the display
// range of the instrument's table (words 95 and 127). The opener's contract is
// in common/output_dialog_state.h. This dialog serves the instruments with
// 16-bit words; Frm_Signalausgang32 the ones whose display values and output
// words are 32 bits wide.
class Frm_Signalausgang : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Signalausgang(QWidget* owner);

protected:
    Frm_Signalausgang(QWidget* owner, const QString& name, bool wide);

private:
    void build_controls();
    // Display range, display values, "corresponds", output values with the
    // units.
    QLayout* build_values();
    void load();
    void check_display(bool end);
    void check_output(bool maximum);
    SpanEndRule display_rule(bool end) const;
    SpanEndRule output_rule(bool maximum) const;
    void show_values();
    void program();
    void leave();

    Controls* ui;
    const bool m_wide;
    BusyFlag m_busy;

    int m_decimals = 0;
    DisplaySpan m_span;
    DisplayEnds m_ends;     // display parts
    qint64 m_outputMin = 0; // mA x 100
    qint64 m_outputMax = 0;

    QLabel* Lbl_Info1;
    QLabel* Lbl_Info2;
    QLabel* Lbl_Info4;
    QLabel* Lbl_Info3;
    QLabel* Lbl_Anzeigemin;
    QLineEdit* Txt_UAnzeige;
    QLabel* Lbl_Info;
    QLabel* Lbl_Anzeigemax;
    QLineEdit* Txt_OAnzeige;
    QLabel* Lbl_Info5;
    QLabel* Lbl_Signalmin;
    QLineEdit* Txt_USignal;
    QLabel* Lbl_Info6;
    QLabel* Lbl_Signalmax;
    QLineEdit* Txt_OSignal;
    QGroupBox* Fra_Einheit;
    QRadioButton* Opt_V;
    QRadioButton* Opt_mA;
    QPushButton* But_beenden;
    QPushButton* But_programmieren;
};
