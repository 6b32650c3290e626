#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "common/texts.h"
#include "instruments/display/linear_5173.h"
#include "instruments/display/range_fields_panel.h"
#include "instruments/display/range_model.h"

#include <QDialog>

class Controls;
class PollTimer;
class ProgramRun;

// The linear range window of the V5173: reads the instrument's range and
// display settings, programs a new linear range (with decimal point, display
// mode, filter and an optional five-digit display) as two 33-point tables with
// read-back, polls the measured value, opens the limit-contact dialog and
// exchanges the whole configuration with table files.
class Frm_5173Linear : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5173Linear(QWidget* owner);

    // How often the measured value is polled.
    static constexpr int kPollMs = 3500;

    const RangeEdit& range() const { return m_panel.range; }

private:
    // Which texts the display fields' invalid-entry boxes show: the first set
    // until the five-digit box is used, then those of the mode chosen.
    enum class DisplayTexts { Opening, FourDigit, FiveDigit };

    void build();
    void build_menu();
    void build_five_digit_box();
    void fit_decimals_captions();
    void build_mode_frame();
    void build_buttons();
    void lay_out();
    void connect_rules();
    void load();
    // The range that g_config_word and the table ends describe, in the
    // fields, options and caption.
    void show_range(const TableEnds& ends);

    // Controls' rules.
    void kind_chosen(InputKind kind);
    void enter_kind_state(InputKind kind);
    void decimals_chosen(int decimals);
    void select_decimals(int decimals);
    void select_mode(DisplayMode mode);
    void five_digit_clicked();
    void set_five_digit(bool on);
    void check_field(RangeField which);
    TextPair invalid_display_text(RangeField which) const;

    // Instrument actions.
    void program();
    // A step of programming and of loading a configuration: the flags word
    // ("T4") with its read-back. Returns whether the run goes on; a failure
    // has been told.
    bool write_flags(ProgramRun& run, qint32 flags);
    void poll();
    void open_limits();
    void save_configuration();
    void load_configuration();
    void leave();

    void show_status(const QString& text) { m_panel.show_status(text); }

    Controls* ui;
    RangeFieldsPanel m_panel;
    BusyFlag m_busy;
    PollTimer* Tmr_Messwert = nullptr;

    bool m_fiveDigit = false;
    DisplayTexts m_displayTexts = DisplayTexts::Opening;
    DisplayMode m_mode = DisplayMode::Actual;

    QGroupBox* Fra_Anz;
    QRadioButton* Opt_Ist;
    QRadioButton* Opt_Min;
    QRadioButton* Opt_Max;
    QCheckBox* Chk_5digit;
    QPushButton* But_Programmieren;
    QPushButton* But_Grenzwerte;
    QPushButton* But_Beenden;
    QAction* Mnu_Tabelleoeffnen;
    QAction* Mnu_Tabellespeichern;
};
