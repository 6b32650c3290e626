#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/conductivity/meter_values.h"

#include <QDialog>

class Controls;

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
    void open_limits();
    void program();

    Controls* ui;
    BusyFlag m_busy;
    bool m_loadComplete = true;

    QGroupBox* Fra_Bereich;
    QList<QRadioButton*> m_rangeOptions;
    MeterValues m_values;
    QGroupBox* Fra_Stromausgang;
    QRadioButton* Opt_0_20mA;
    QRadioButton* Opt_4_20mA;
    SettingsButtons m_buttons;
};
