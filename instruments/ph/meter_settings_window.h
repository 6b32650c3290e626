#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/ph/meter_values.h"
#include "instruments/settings/settings_rows.h"

#include <QDialog>

class Controls;
class LoadReads;
class ProgramRun;
class StatusLamp;

// What the settings windows of the two pH/rH meter generations share: the
// measuring mode, the manual temperature with its Pt100 box, the measured
// value with its transfer lamp, the limit contacts in the shared limit dialog
// and one programming run between "T8" and "T7".
//
// A generation makes its own controls in its constructor, lays them out,
// places the window and loads it. The buttons of a window whose load could
// not read a word that programming writes stay off: programming or the limit
// dialog would write back what the link left for that word.
class MeterSettingsWindow : public QDialog {
    Q_OBJECT
protected:
    MeterSettingsWindow(QWidget* owner, const QString& name, const TextPair& title);

    // The limit words and mode as they stand now.
    virtual MeterLimits limits() const = 0;
    // The writes of a programming run, in the generation's order.
    virtual void write_values(ProgramRun& run) = 0;
    // The limit button after a load, where the generation allows it.
    virtual bool offers_limits() const { return true; }

    // Ends the load: the buttons follow whether it completed.
    void finish_load(const LoadReads& reads);

    // Fra_Bereich with Opt_mV and Opt_pH; the window wires their clicks.
    QGroupBox* make_mode_frame();
    // Lbl_Aktuelle_Anzeige above Txt_Messwert, the lamp Shp_TX_RX with its
    // label Lbl_TxRX.
    QLayout* measured_value_column();
    // The buttons in a row.
    QLayout* button_row() const;

    Controls* ui;
    BusyFlag m_busy;
    QRadioButton* Opt_mV = nullptr;
    QRadioButton* Opt_pH = nullptr;
    TemperatureRow m_temperature;
    QLineEdit* Txt_Messwert = nullptr;
    StatusLamp* Shp_TX_RX = nullptr;
    SettingsButtons m_buttons;

private:
    void open_limits();
    void program();

    bool m_loadComplete = false;
};
