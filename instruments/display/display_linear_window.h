#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/display/display_values.h"
#include "instruments/display/range_fields_panel.h"
#include "instruments/display/range_model.h"
#include "link/word_read.h"

#include <QDialog>
#include <QSize>
#include <optional>

class Controls;
class PollTimer;
class ProgramRun;
struct LimitDialogContext;

// What tells the linear range windows of the display generations apart
// besides the hooks below.
struct DisplayLinearSpec {
    QString name;
    QSize sizeTwips;
    bool wide = false; // limits, hystereses and table points are 32-bit words
    QString limitDialog;
    QString outputDialog;
    QString temperatureDialog;
    QString readoutWindow; // reads the configuration a save stores
};

// The linear range window of a display instrument: reads the instrument's
// range and settings, programs a new linear range as two 33-point tables with
// read-back, polls the measured value, opens the shared limit, output and
// temperature dialogs and exchanges the whole configuration with table files.
// A generation's window derives from it, adds its own controls below the
// range fields and calls load() at the end of its constructor.
class DisplayLinearWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;

    const RangeEdit& range() const { return m_panel.range; }

protected:
    DisplayLinearWindow(QWidget* owner, DisplayLinearSpec spec);

    void load();

    // --- What a generation adds -------------------------------------------
    // Reads before the window is placed.
    virtual void opening_reads() {}
    // Steps of the device-data read that only a generation has.
    virtual void read_after_firmware() {}
    virtual void read_after_response_time() {}
    // After the device data are read at opening: the display bounds.
    virtual void prepare_range() = 0;
    // The measured value in display parts, without its decimal point;
    // nothing when a read failed.
    virtual std::optional<qint64> read_measured() = 0;
    // Words programming writes after the table went through.
    virtual bool write_after_table(ProgramRun& run) = 0;
    // After the temperature dialog programmed its curve.
    virtual void temperature_programmed() {}
    // The limit dialog's device type and whatever else it needs.
    virtual void fill_limit_context(LimitDialogContext& c) { (void)c; }
    // After fill_range_fields showed the range.
    virtual void range_fields_filled() {}

    // Where a failed read of the device data is told, when not in a box: the
    // status line. A failed read leaves the old value.
    ReadFailure status_line();
    void show_status(const QString& text) { m_panel.show_status(text); }

    Controls* ui;
    RangeFieldsPanel m_panel;
    BusyFlag m_busy;
    qint32 m_flags = 0; // copy of word 1
    TableEnds m_ends;

    QGridLayout* m_rangeGrid; // a generation's rows go below row 4
    QPushButton* But_Grenzwerte;

private:
    void build();
    void build_menu();
    void build_buttons();
    void lay_out();
    void connect_rules();
    void read_device_data();
    void fill_range_fields();

    // Controls' rules.
    void kind_chosen(InputKind kind);
    void temperature_chosen();
    void decimals_chosen(int decimals);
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

    DisplayLinearSpec m_spec;
    PollTimer* Tmr_Messwert = nullptr;
    bool m_temperatureGuard = false;

    QLabel* Lbl_TxRX;
    QLabel* Lbl_Firmware;
    QPushButton* But_Programmieren;
    QPushButton* But_EEPROM;
    QPushButton* But_Strom;
    QPushButton* But_Beenden;
    QAction* mnu_Tabelleoeffnen;
    QAction* mnu_Tabellespeichern;
};
