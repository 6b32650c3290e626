#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "common/texts.h"
#include "instruments/custom/v6195_model.h"
#include "link/port_mode.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <array>
#include <optional>

class Controls;
class StatusLamp;
class V6195Link;
class V6195Sequence;

// Set-up and factory calibration of the V6195 conductivity module (customer
// ZSK) over Modbus RTU. The window lends itself the serial port while it is
// open: the ASCII link's port is closed at load and opened again when the
// window closes. With the link open, tasks keep the measured values and the
// register group current; the buttons write single registers, run the
// calibration steps and write the calibration protocol as a report. A running
// button keeps the others out (the displays go on updating meanwhile), and
// the window does not close under it.
class Frm_6195_initialisieren : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6195_initialisieren(QWidget* owner);
    ~Frm_6195_initialisieren() override;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct RegisterButton {
        const char* button;
        const char* caption;
        const char* field;
        int reg;
        bool unlock;
        bool pauseAfterUnlock;
        const char* command; // written to the command register after the value, or nullptr
    };

    // build
    void build();
    // Rows from row 0 of the grid; the next free row.
    int build_link_frame(QGridLayout* grid);
    void build_identity(QGridLayout* grid, int firstRow);
    QLayout* build_references();
    QLayout* build_calibration();
    QLayout* build_protocol();
    QLineEdit* field(const QString& name, const QString& design);
    QPushButton* button(const QString& name, const TextPair& caption);

    // load and link
    void load();
    bool load_settings();
    void on_reference_left(v6195::Reference which);
    // The entry checks of the register fields and the manual 20 mS value.
    void watch_entries();
    // The field's text as a register value; the box when it is none.
    std::optional<quint16> register_value(const QLineEdit* field) const;
    void on_group(const std::array<qint16, 4>& values);
    void on_measured(float conductivity, float temperature);
    void on_group_failed();
    void on_measured_failed();
    void log_error(const QString& text);
    void log_protocol(const QString& line);

    // buttons
    void connect_button();
    void toggle_link();
    // Red lamp, the caption that opens the link: after a disconnect, and as
    // soon as the line is lost under an open link.
    void show_link_closed();
    // Reads the registers of the read-out from row `first` on; stops at the
    // first failure, leaving that field and the ones not read empty.
    void read_out(V6195Sequence& run, int first);
    // The register into its field; a failed read leaves the field empty.
    bool read_into(V6195Sequence& run, int reg, QLineEdit* target);
    void register_button(const RegisterButton& spec);
    void first_start();
    // The box text of a button's run that stopped.
    QString stopped(const char* button) const;

    // The requests of a calibration step: its writes, the pause for the
    // command, its result register into its field, and for a checked step
    // the range change and the pause before the check.
    struct StepRequests {
        QList<QPair<int, quint16>> writes;
        int resultRegister = 0;
        QLineEdit* result = nullptr;
        int rangeCode = 0; // 0: no check follows
        int settleMs = 0;
        int line = -1; // the protocol line of a checked step
    };

    // calibration steps and report (frm_6195_calibration.cpp)
    void run_step(const v6195::CalibrationStep& step);
    // Runs the requests; false after a failed one (told in its box), which
    // also takes the step's protocol line out.
    bool step_requests(const char* button, const StepRequests& requests);
    void manual_20mS();
    void temperature_point(int index);
    void make_report();
    bool check_tolerance(double expected, std::optional<double> measured, double tolerance);
    std::optional<double> reference_value(v6195::Reference which) const;
    void record_step_line(int line, const QString& referenceText, bool passed);

    QLineEdit* control(const char* name) const;

    Controls* ui;
    PortLoan m_loan;
    V6195Link* m_link;
    BusyFlag m_busy;
    bool m_editingRangeGroup = false;
    std::array<double, v6195::kReferenceCount> m_reference{};
    std::array<std::optional<bool>, 3> m_temperaturePassed{};
    QHash<QString, QLineEdit*> m_fields;

    QPushButton* But_Verbindung;
    StatusLamp* Shp_Verbindung;
    QLineEdit* Txt_SlaveAddress;
    QLineEdit* Txt_Leitwert;
    QLineEdit* Txt_Temperatur;
    QPlainTextEdit* Txt_Log;
    std::array<QLineEdit*, 4> Txt_Reg200{};
    QLineEdit* Txt_20mS_Max_Man;
    std::array<QLineEdit*, 3> Txt_Prot{};
};
