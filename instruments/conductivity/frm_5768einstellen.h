#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/settings/settings_rows.h"

#include <QDialog>
#include <array>

class Controls;
class LoadReads;

// The settings of the V5768 conductivity meter in both firmware generations:
// the old one keeps range and cell constant as one code in word 1, the new
// one a range index, a K-factor code, a coefficient per range, two current
// outputs with start, end and limit, and an optional limit board with two
// relays. Read once at opening, showing only the controls of the
// instrument's generation, and programmed in one change.
class Frm_5768Einstellen : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5768Einstellen(QWidget* owner);

private:
    void build();
    void build_old_generation();
    void build_new_generation();
    void build_range_frames();
    void build_slope_frame();
    void build_current_output_frames();
    void build_limit_board_frame();
    void build_limit_frame();
    void load();
    void load_old_range(LoadReads& reads);
    void load_new_range(LoadReads& reads);
    void show_generation();
    void write_inductive_kfactor();

    void select_range_code(int index);
    void select_kfactor(int code);
    void apply_kfactor_enables(int code);
    void limit_board_clicked();
    void enable_limit_contacts(bool enabled);
    void program();

    Controls* ui;
    BusyFlag m_busy;
    bool m_newGeneration = false;
    bool m_loadComplete = true;
    int m_rangeIndex = 0;
    int m_kFactor = 0;

    // Old generation.
    QGroupBox* Fra_Bereich_kond;
    QGroupBox* Fra_Bereich_ind;
    QList<QRadioButton*> m_rangeCodeOptions;
    QGroupBox* Fra_I_Leitwert;
    QGroupBox* Fra_I_Temperatur;
    QRadioButton* Opt_4_20mA;
    QRadioButton* Opt_0_20mA;
    QRadioButton* Opt_0_20mA_Temp;
    QRadioButton* Opt_4_20mA_Temp;
    FieldRow m_slope;

    // New generation.
    QGroupBox* Fra_Bereich_konduktiv;
    QGroupBox* Fra_Bereich_induktiv;
    QList<QRadioButton*> m_conductiveOptions;
    QList<QRadioButton*> m_inductiveOptions;
    QGroupBox* Fra_Kfak;
    QList<QRadioButton*> m_kFactorOptions;
    QGroupBox* Fra_Steilheit;
    std::array<FieldRow, 7> m_rangeSlopes;
    QGroupBox* Fra_Stromausgang_LW_neu;
    QGroupBox* Fra_Stromausgang_Temp_neu;
    FieldRow m_conductivityMin;
    FieldRow m_conductivityMax;
    FieldRow m_conductivityLimit;
    FieldRow m_temperatureMin;
    FieldRow m_temperatureMax;
    FieldRow m_temperatureLimit;
    QGroupBox* Fra_GWModul;
    QCheckBox* Chk_gwprint;
    QLabel* Lbl_gwprint;
    QGroupBox* Fra_Grenzwert;
    FieldRow m_limit1;
    FieldRow m_hysteresis1;
    FieldRow m_limit2;
    FieldRow m_hysteresis2;
    QCheckBox* Chk_Relais1inv;
    QCheckBox* Chk_Relais2inv;
    QLabel* Lbl_Achtung;
    QLabel* Lbl_Firmware;

    // Both.
    TemperatureRow m_temperature;
    FieldRow m_probeFactor;
    SettingsButtons m_buttons;
};
