#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "dialogs/limit_rules.h"

#include <QDialog>

class Controls;
class ProgramRun;

// The limit-contact dialog over shared().limits (see common/limit_dialog_state.h
// for what the opener fills in and finds afterwards): two limits and their
// hystereses in display units, the inversion of the limit LEDs and relays and,
// on the display instruments with firmware V1.07 to V9.00, the contacts'
// response time. Its programming button writes all of it in one change session.
class LimitDialog : public QDialog {
    Q_OBJECT
protected:
    LimitDialog(QWidget* owner, LimitWords words);

private:
    QLayout* build_bounds();
    QLayout* build_fields();
    QLayout* build_response_bar();
    QLayout* build_buttons();
    void load();
    void program();
    void leave();
    // The programming steps between "T8" and "T7" that differ by word width.
    void write_response_time(ProgramRun& run);
    void write_limits(ProgramRun& run);
    ContactInversion ticked() const;

    LimitWords m_words;
    Controls* ui;
    BusyFlag m_busy;
    LimitScale m_scale;

    QLabel* Lbl_Limitunten;
    QLabel* Lbl_Limitoben;
    QLineEdit* Txt_Gw1;
    QLineEdit* Txt_Gw2;
    QLineEdit* Txt_Hy1;
    QLineEdit* Txt_Hy2;
    QCheckBox* Chk_LedGW1;
    QCheckBox* Chk_LedGW2;
    QCheckBox* Chk_RelGW1;
    QCheckBox* Chk_RelGW2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QScrollBar* Scr_Geschwindigkeit;
};
