#pragma once

#include "common/busy_flag.h"
#include "instruments/isolating/linear_conversion.h"
#include "instruments/isolating/range_run.h"

#include <QDialog>
#include <array>

class Controls;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Programs a free linear range into a V7537: input in V, mA or Hz, output in
// V or mA, in the smallest hardware range that holds the entered values. The
// load shows the range the instrument holds.
class Frm_7537Spezial : public QDialog {
    Q_OBJECT
public:
    explicit Frm_7537Spezial(QWidget* owner);

    void reject() override;

private:
    void load();
    void program();
    void leave();
    void choose_kind(SignalKind kind);
    void choose_output(bool ma);
    void show_range_text();

    Controls* ui;
    QLineEdit* Txt_WertUE;
    QLineEdit* Txt_WertOE;
    QLineEdit* Txt_WertUA;
    QLineEdit* Txt_WertOA;
    std::array<QRadioButton*, 3> m_kinds{}; // by SignalKind - 1
    QRadioButton* Opt_VA;
    QRadioButton* Opt_mAA;
    QLineEdit* Txt_Bereichsanzeige;
    QPushButton* But_Programmieren;
    QCheckBox* Chk_Limit;

    SignalKind m_kind = SignalKind::Voltage;
    BusyFlag m_busy;
};
