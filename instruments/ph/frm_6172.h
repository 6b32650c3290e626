#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/ph/controller_params.h"
#include "instruments/ph/controller_record.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <optional>

class Controls;

// The V6172 pH/mV controller: every parameter in its own control, in the
// limit-switch or the controller layout that the instrument's variant code
// chooses. Reads all parameters when it opens; programs them, saves them to a
// curve table file or loads one and programs it.
//
// A read-all that fails stops at that read and tells why; until a read-all
// completes the window neither programs nor saves, so no value of a read that
// never came goes into the instrument or a file.
class Frm_6172 : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6172(QWidget* owner);

    // The read-all; true when every read succeeded.
    bool Geraet_auslesen();

private:
    void build();
    QWidget* build_fields(const QList<QList<const char*>>& columns);
    QWidget* build_options();
    void open_load();

    void show_param(int number, qint32 value);
    void apply_layout();
    void apply_time_groups();
    void show_options();
    void set_read_complete(bool complete);

    // The window's values as programming and saving take them from the boxes,
    // the option bits and the sensor type; nothing when a box holds no number.
    std::optional<v6172::Values> window_values() const;
    // Yes when the last read-all identified a V6172, or the user wants to go on.
    bool confirm_identity() const;

    void read_clicked();
    void program();
    void load_file();
    void save_file();

    Controls* ui;
    BusyFlag m_busy;
    QHash<QString, QLineEdit*> m_fields;              // by control name
    QHash<QString, QLabel*> m_labels;                 // by field control name
    QList<QPair<v6172::Layout, QWidget*>> m_switched; // other controls of a layout
    QList<QRadioButton*> m_sensorOptions;

    QLineEdit* Txt_Schirm = nullptr;
    QLabel* Lbl_Serienummer_ausgelesen = nullptr;
    QPushButton* Cmd_programmieren = nullptr;
    QPushButton* Cmd_daten_speichern = nullptr;

    QString msg_value_adjusted;
    QString msg_transfer_prompt;
    QString msg_programmed;
    QString msg_loaded;

    v6172::Flags1 iflag_bits;
    v6172::Flags2 igw_bits;
    qint32 sensor_type = 0;
    qint32 variant_code = 11;
    std::optional<qint32> m_identity; // the identity word of the last read-all
    bool m_readComplete = false;
};
