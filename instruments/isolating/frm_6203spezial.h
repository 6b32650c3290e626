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

// Programs a free linear range into a V6203/V7203: input in V, mA, Hz or
// degrees Celsius, output in V or mA, and, where the instrument's
// potentiometer switch is on, the adjustment limits of its potentiometers.
// The load shows the range the instrument holds.
class Frm_6203Spezial : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6203Spezial(QWidget* owner);

    void reject() override;

private:
    void load();
    void program();
    void leave();
    void choose_kind(SignalKind kind);
    void choose_output(bool ma);
    void check_value(QLineEdit* field, QString& entered);
    void show_range_text();
    QString input_unit() const;

    Controls* ui;
    QLineEdit* Txt_WertUE;
    QLineEdit* Txt_WertOE;
    QLineEdit* Txt_WertUA;
    QLineEdit* Txt_WertOA;
    std::array<QRadioButton*, 4> m_kinds{}; // by SignalKind - 1
    QRadioButton* Opt_VA;
    QRadioButton* Opt_mAA;
    QLineEdit* Txt_Bereichsanzeige;
    QPushButton* But_Programmieren;
    QCheckBox* Chk_Limit;
    // Words 32 to 35 in their order: offset min/max, gain min/max.
    std::array<QLineEdit*, 4> m_pots{};

    SignalKind m_kind = SignalKind::Voltage;
    qint32 m_sensorType = 0;
    bool m_potsOn = false;
    bool m_loadComplete = false;
    BusyFlag m_busy;
};
