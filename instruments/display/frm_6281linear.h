#pragma once

#include "common/busy_flag.h"
#include "instruments/display/display_values.h"
#include "instruments/display/range_model.h"

#include <QDialog>

class Controls;
class PollTimer;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class StatusLamp;

// The linear range window of the V6281/R6573: reads the instrument's range
// and settings, programs a new linear range as two 33-point tables with
// read-back, polls the measured value, opens the shared limit, output and
// temperature dialogs and exchanges the whole configuration with table files.
class Frm_6281Linear : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;

    explicit Frm_6281Linear(QWidget* owner);

    const RangeEdit& range() const { return m_range; }

private:
    enum Field { UE, OE, UA, OA };

    void build();
    void load();
    void read_device_data();
    void fill_range_fields();

    // Controls' rules.
    void kind_chosen(InputKind kind);
    void temperature_chosen();
    void decimals_chosen(int decimals);
    void filter_moved(int position);
    void check_field(Field which);
    void check_unit();
    void set_filter_position(qint32 filter);
    void select_decimals(int decimals);
    void enable_range_controls(bool temperature);

    // Instrument actions.
    void program();
    void import_data();
    void open_limits();
    void open_output();
    void save_configuration();
    void load_configuration();
    void leave();
    void poll();
    bool key(char letter);

    void show_status(const QString& text);
    void show_caption();
    RangeValue& value(Field which);
    QLineEdit* field(Field which) const;

    Controls* ui;
    RangeRules m_rules;
    RangeEdit m_range;
    BusyFlag m_busy;
    PollTimer* Tmr_Messwert = nullptr;

    qint32 m_flags = 0;   // copy of word 1
    qint32 m_options = 0; // copy of word 39
    bool m_fiveDigit = false;
    TableEnds m_ends;
    UnitWords m_unit;
    bool m_temperatureGuard = false;

    QLineEdit* Txt_WertUE;
    QLineEdit* Txt_WertOE;
    QLineEdit* Txt_WertUA;
    QLineEdit* Txt_WertOA;
    QLineEdit* Txt_Bereichsanzeige;
    QLineEdit* Txt_Einheit;
    QLineEdit* Txt_Messwert;
    QLabel* Lbl_Anzeige;
    QLabel* Lbl_Firmware;
    QGroupBox* Fra_Einheit;
    QGroupBox* Fra_DP;
    QRadioButton* Opt_V;
    QRadioButton* Opt_mA;
    QRadioButton* Opt_temp;
    QRadioButton* Opt_Hz;
    QRadioButton* Opt_1P000;
    QRadioButton* Opt_10P00;
    QRadioButton* Opt_100P0;
    QRadioButton* Opt_1000;
    QScrollBar* Scr_Geschwind;
    StatusLamp* Shp_TX_RX;
    QPushButton* But_Programmieren;
    QPushButton* But_EEPROM;
    QPushButton* But_Grenzwerte;
    QPushButton* But_Strom;
    QPushButton* But_Beenden;
    QAction* mnu_Tabelleoeffnen;
    QAction* mnu_Tabellespeichern;
};
