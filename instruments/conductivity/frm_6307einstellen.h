#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/conductivity/meter_values.h"

#include <QDialog>

class Controls;

// The user settings of the V6307 conductivity meter and of the R6573 in its
// conductivity version: range and cell constant (a cell constant allows only
// some ranges), temperature compensation, probe factor and current output,
// read once at opening and programmed in one change; the limit contacts are
// set in the shared 32-bit limit dialog.
class Frm_6307Einstellen : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6307Einstellen(QWidget* owner);

private:
    void build();
    void load();
    void select_cell_constant(int code);
    int selected_range() const;
    double shown_output_max() const;
    void open_limits();
    void program();
    void quit();

    Controls* ui;
    BusyFlag m_busy;
    bool m_loadComplete = true;
    int m_cellConstant = 0;

    QGroupBox* Fra_Zellkonstante;
    QList<QRadioButton*> m_cellOptions;
    QGroupBox* Fra_Bereich;
    QList<QRadioButton*> m_rangeOptions;
    MeterValues m_values;
    SettingsButtons m_buttons;
};
