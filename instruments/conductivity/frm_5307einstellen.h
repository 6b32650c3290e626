#pragma once

#include "common/busy_flag.h"
#include "instruments/conductivity/settings_rows.h"

#include <QDialog>
#include <array>

class Controls;
class QGroupBox;
class QLabel;
class QRadioButton;

// The user settings of the V5307/V5376 conductivity meter: range with cell
// constant, temperature compensation, probe factor and current output, read
// once at opening and programmed in one change; the limit contacts are set in
// the shared limit dialog.
class Frm_5307Einstellen : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5307Einstellen(QWidget* owner);

private:
    void build();
    void load();
    void show_output_layout();
    void select_range(int index);
    void pt100_clicked();
    void open_limits();
    void program();

    Controls* ui;
    BusyFlag m_busy;
    bool m_loadComplete = true;

    QGroupBox* Fra_Bereich;
    std::array<QRadioButton*, 11> m_rangeOptions{};
    TemperatureRow m_temperature;
    FieldRow m_slope;
    FieldRow m_probeFactor;
    QGroupBox* Fra_Stromausgang;
    QRadioButton* Opt_0_20mA;
    QRadioButton* Opt_4_20mA;
    CurrentOutputRows m_output;
    QLabel* Lbl_Firmware;
    SettingsButtons m_buttons;
};
