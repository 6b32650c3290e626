#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/transducer/v5537_range_rules.h"

#include <QDialog>
#include <optional>

class Controls;

// The linear range of the V5537: the input span in mA or V and, for each
// position of switch 5, the output frequencies at its start and end. It
// writes only what it shows, within the bounds of each field: programming
// waits for a unit while the instrument's setting is unknown, and a field
// outside its bounds gets its check, not the instrument.
class Frm_5537Bereich : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5537Bereich(QWidget* owner);

    void reject() override;

private:
    struct FrequencyRow {
        QLineEdit* start;
        QLineEdit* end;
        qint32 rowDefault;
    };

    QGroupBox* build_entry_fields();
    QLabel* to_label(int index);
    QGridLayout* build_input_grid(QLabel* title, QGroupBox* units);
    QGridLayout* build_output_grid(QLabel* title, QLabel* lowest);
    QHBoxLayout* build_end_buttons();
    void watch_entries();
    void load();
    void show_setting(int setting, qint32 start, qint32 end);
    void choose_unit(int setting);
    void check_input(v5537::RangeEnd end);
    void check_frequency(const FrequencyRow& row, v5537::RangeEnd end);
    // Runs the check of every field whose text would not be written as
    // shown; true when there was none.
    bool fields_writable();
    void program();
    void enable_programming();

    Controls* ui;
    BusyFlag m_busy;
    QLineEdit* Txt_WertUE;
    QLineEdit* Txt_WertOE;
    QRadioButton* Opt_mA;
    QRadioButton* Opt_V;
    FrequencyRow m_rows[2];
    QPushButton* But_Programmieren;

    // The instrument's input setting as read or chosen; the entry limit and
    // the step only while it is one the window knows.
    int m_setting = -1;
    std::optional<double> m_limit;
    double m_step = 0;
    bool m_loadComplete = false;
};
