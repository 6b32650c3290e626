#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/conductivity/v5521_calibration.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class ProgramRun;

// Calibrates and configures the V5521 conductivity transmitter at 19200 baud:
// trims the 4 and 20 mA points of its output, captures the raw input at the
// minimum and maximum conductivity, recalibrates the maximum in a reference
// water, and stores the configuration byte and the parameter words. The
// highlighted control shows the technician the next step. It has no end
// buttons; its frame closes it.
class Frm_5521Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    // The pause between the steps of a capture and between the reads.
    static constexpr int kPauseMs = 200;

    explicit Frm_5521Initialisieren(QWidget* owner);

private:
    void build() override;
    void build_controls();
    void build_layout();
    QVBoxLayout* build_step_column();
    QVBoxLayout* build_option_column();
    QVBoxLayout* build_water_column();
    void grid_row(QGridLayout* grid, QWidget* first, QWidget* field, const char* unit);
    QLabel* caption(const char* name, const char* words);
    void connect_controls();
    void load() override;

    // The steps (user entry points; each guarded by the busy flag).
    void drive_20mA();
    void drive_4mA();
    void capture_minimum();
    void capture_maximum();
    void measure();
    void water_calibration();
    void read_back();
    void initialise();
    void manual_frequency_clicked();

    // Drives the output with "A3" or "A2" and hands over to the reading's box.
    void drive_output(const QString& command, qint32 code, QLineEdit* reading,
                      const QString& start);
    // Stores the range and configuration, captures the input ("A0"/"A1") and
    // shows the raw value read from `address`. False when a step failed.
    bool capture_input(bool maximum);
    void check_reading(QLineEdit* field, int decimals, std::optional<double>& reading,
                       bool& substitute, QPushButton* next);
    void take_maximum_conductivity();
    void check_reference();
    void refresh_firmware();
    void show_configuration();

    void pause();
    void pause_if(const ProgramRun& run);

    void choose(QAbstractButton* option);
    void clear_frequency_200();
    void mark(QWidget* control);
    void clear_marks();
    void set_sending_enabled(bool enabled);

    // Window state.
    qint32 m_config = 0;
    qint32 m_firmwareWord = 0; // as read from word 13
    qint32 m_firmware = 0;     // as worked with (0x22B while the frequency is set by hand)
    v5521::FirmwareVersion m_version;
    std::optional<double> m_reading20;
    std::optional<double> m_reading4;
    bool m_substitute20 = false; // the box shows the substitute of a wrong entry
    bool m_substitute4 = false;
    qint64 m_maxConductivity = 500;
    qint64 m_reference = 0;
    qint32 m_rawMaximum = 0;
    bool m_portUsable = true;

    QHash<QAbstractButton*, std::function<void()>> m_optionActions;
    QList<QWidget*> m_markable;

    // Output trim and input capture.
    QPushButton* But_20mA;
    QPushButton* But_4mA;
    QPushButton* But_ENull;
    QPushButton* But_GEingang;
    QPushButton* But_Messen;
    QLineEdit* Txt_20mA;
    QLineEdit* Txt_4mA;
    QLineEdit* Txt_Eingang_Min;
    QLineEdit* Txt_Eingang_Max;

    // Parameters.
    QLabel* Lbl_MaxLeitwert;
    QLineEdit* Txt_LeitwertMaximum;
    QLineEdit* Txt_Steilheit;
    QLineEdit* Txt_Alarmverzoegerung;
    QLineEdit* Txt_Grenzwert;
    QLineEdit* Txt_Hysterese;
    QLineEdit* Txt_Messsignal;
    QLineEdit* Txt_Temperatur;

    // Configuration byte.
    QGroupBox* Fra_Ausgang;
    QRadioButton* Opt_4bis20mA;
    QRadioButton* Opt_0bis20mA;
    QGroupBox* Fra_TempKomp;
    QRadioButton* Opt_mitTK;
    QRadioButton* Opt_OhneTK;
    QGroupBox* Fra_Frequenz120;
    QRadioButton* Opt_125Hz;
    QRadioButton* Opt_500Hz;
    QRadioButton* Opt_2kHz;
    QGroupBox* Fra_Frequenz200;
    QRadioButton* Opt_1kHz;
    QRadioButton* Opt_2_5kHz;
    QRadioButton* Opt_5kHz;
    QRadioButton* Opt_31_25kHz;
    QButtonGroup* m_frequencies;
    QCheckBox* Chk_Standartfreq;
    QGroupBox* Fra_AbV240;
    QLabel* Lbl_AbV240;
    QGroupBox* Fra_Standartfrequenzen;
    QGroupBox* Fra_Grenzwert;
    QRadioButton* Opt_gwnor;
    QRadioButton* Opt_gwinv;
    QCheckBox* Chk_gwspez;
    QLabel* Lbl_gwspez;

    // Water calibration.
    QGroupBox* Fra_Wasser;
    QLineEdit* Txt_Lw_Refferenz;
    QLabel* Lbl_Lw_max;
    QLabel* Lbl_Tolleranz;
    QLabel* Lbl_AD_max;
    QPushButton* But_GWasser;

    QPushButton* But_DatenLesen;
    QPushButton* But_Init;
    QLabel* Lbl_Firmware;
};
