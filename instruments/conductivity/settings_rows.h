#pragma once

#include "common/settings_field.h"
#include "common/texts.h"

class Controls;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The rows of controls that the conductivity settings windows share, made
// through the window's Controls with the same names, captions and checks.

// A label and its entry field with the field's check.
struct FieldRow {
    QLabel* label = nullptr;
    QLineEdit* text = nullptr;
    SettingsField* field = nullptr;

    // Puts the label and the field into columns 0 and 1 of a grid row.
    void add_to(QGridLayout* grid, int row) const;
};

// Lbl_Temperatur, Txt_Temperatur and the Pt100 box Chk_Pt100.
struct TemperatureRow : FieldRow {
    QCheckBox* pt100 = nullptr;
};

TemperatureRow make_temperature_row(Controls* ui);
FieldRow make_slope_row(Controls* ui);        // Lbl_Steilheit, Txt_Steilheit
FieldRow make_probe_factor_row(Controls* ui); // Lbl_Cell, Txt_Sondenfaktor
// A field with its label, both named, with the given rule.
FieldRow make_field_row(Controls* ui, const QString& label, const TextPair& caption,
                        const QString& field, SettingsField::Rule rule);

// The current output of the V5307 and V6307: Fra_Stromausgangneu with
// Txt_Imin and Txt_Imax (labels Lbl_Imin, Lbl_Imax), and the current limit
// Txt_ILimit below Lbl_Limitieren, with its unit label Lbl_Einheit.
struct CurrentOutputRows {
    QGroupBox* frame = nullptr;
    FieldRow min;
    FieldRow max;
    QLabel* limitCaption = nullptr;
    FieldRow limit; // its label is the unit

    // The frame at `row`, the limit's caption and the limit in the two rows
    // below it; three columns.
    void add_to(QGridLayout* grid, int row) const;
};

// `limitLow` is the current limit's lower bound.
CurrentOutputRows make_current_output_rows(Controls* ui, SettingsField::Bound limitLow);

// The buttons of a settings window; `limits` only where the window has them.
struct SettingsButtons {
    QPushButton* limits = nullptr;  // But_Grenzwerte
    QPushButton* program = nullptr; // But_Programmieren
    QPushButton* quit = nullptr;    // But_beenden

    QHBoxLayout* row() const;
};

SettingsButtons make_settings_buttons(Controls* ui, bool withLimits);
// The box after a programming run.
TextPair new_values_programmed();
