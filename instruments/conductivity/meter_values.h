#pragma once

#include "common/qt_forward.h"
#include "common/settings_field.h"
#include "instruments/settings/settings_rows.h"

class Controls;
class LoadReads;
class ProgramRun;

// What the conductivity meters' settings windows have beyond the shared
// settings rows: the temperature coefficient and the probe factor, the values
// the V5307 and V6307 keep alike and their limit contacts.

// Temperature coefficient, %/°C: 0.00 to 8.00, default 2.25, "0.#0", word x 100.
SettingsField::Rule slope_rule();
// Probe factor: 0.500 to 1.500, default 1.000, "0.##0", word x 1000.
SettingsField::Rule probe_factor_rule();

FieldRow make_slope_row(Controls* ui);        // Lbl_Steilheit, Txt_Steilheit
FieldRow make_probe_factor_row(Controls* ui); // Lbl_Cell, Txt_Sondenfaktor

// The values of the V5307 and V6307: the manual temperature with the Pt100
// box, the slope, the probe factor and the current output, Fra_Stromausgangneu
// with Txt_Imin and Txt_Imax (labels Lbl_Imin, Lbl_Imax), and the current
// limit Txt_ILimit below Lbl_Limitieren with its unit label Lbl_Einheit; the
// two meters keep them in words of their own.
struct MeterValues {
    struct Words {
        int temperature;
        int slope;
        int probeFactor;
        int limit;
        int minimum;
        int maximum;
    };

    TemperatureRow temperature;
    FieldRow slope;
    FieldRow probeFactor;
    QGroupBox* output = nullptr;
    FieldRow minimum;
    FieldRow maximum;
    QLabel* limitCaption = nullptr;
    FieldRow limit; // its label is the unit
    QLabel* firmware = nullptr;

    // The values in a grid of three columns; `sharesOutputPlace`, where given,
    // stands at the output frame's place (one of the two shows).
    QGridLayout* layout(QWidget* sharesOutputPlace = nullptr) const;
    // Reads the words in this order, each limited as the meters keep it.
    void load(LoadReads& reads, const Words& words) const;
    // Writes the words in this order.
    void program(ProgramRun& run, const Words& words) const;
};

// `limitLow` is the current limit's lower bound.
MeterValues make_meter_values(Controls* ui, SettingsField::Bound limitLow);

// The limit contacts as the V5307 and V6307 hand them to their limit dialog
// once the opener has given the dialog's words (flags in word 1): display
// counts from 0 to 2000, the two limits read from their words. A failed read
// is told and keeps the value the context holds, never one another word left.
void read_contact_limits();
