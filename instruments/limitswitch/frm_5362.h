#pragma once

#include "common/busy_flag.h"
#include "common/limit_dialog_state.h"
#include "common/qt_forward.h"
#include "instruments/limitswitch/v5362_entries.h"
#include "instruments/limitswitch/v5362_words.h"

#include <QDialog>
#include <QtGlobal>

class Controls;
class LoadReads;

// The configuration window of the V5362 limit switch: it identifies the
// instrument, shows the output span, the two limits and their hystereses in the
// unit of the fitted input amplifier (% or °C), checks what the user types and
// transfers it with the two relay inversions in one change. "Neues V5362
// verbinden" reads a newly connected instrument into the open window.
//
// The working values are the limit-contact context of the shared values
// (g_limit1 ... in input units) and g_config_word; the window keeps the kind of
// amplifier it loaded apart from g_config_word, which the factory calibration
// opened from here rewrites. The transfer refuses an instrument whose
// amplifier is not the one loaded, and a load that did not read every word it
// would write back, so no value is ever written in another unit or taken from
// another instrument.
class Frm_5362 : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5362(QWidget* owner);

private:
    enum class Status { None, Identified, WrongInstrument, Demo };

    void build();
    void build_status_line();
    QHBoxLayout* build_bounds_sentence();
    QGroupBox* build_output_frame();
    QVBoxLayout* build_buttons();
    QGridLayout* build_value_grid();
    void build_fields();
    void load();
    void read_values(LoadReads& reads);
    void show_values();
    void show_status();

    void watch_span(QLineEdit* field, v5362::Field which);
    void watch_value(QLineEdit* field, v5362::Field which, qint32 LimitDialogContext::*value);
    void check_span(QLineEdit* field, v5362::Field which);
    void check_value(QLineEdit* field, v5362::Field which, qint32 LimitDialogContext::*value);

    void transfer();
    void leave();
    bool key(char letter);

    Controls* ui;
    BusyFlag m_busy;
    v5362::Amplifier m_amplifier;
    v5362::Span m_span;
    Status m_status = Status::None;
    bool m_loadComplete = false;

    QLineEdit* Txt_Schirm;
    QLabel* Lbl_Limitunten;
    QLabel* Lbl_Limitoben;
    QLabel* Lbl_3;
    QLineEdit* Txt_Gw1;
    QLineEdit* Txt_Gw2;
    QLineEdit* Txt_Hy1;
    QLineEdit* Txt_Hy2;
    QCheckBox* Chk_RelGW1;
    QCheckBox* Chk_RelGW2;
    QLineEdit* Txt_Eingang_unten;
    QLineEdit* Txt_Eingang_oben;
    QPushButton* But_Programm;
};
