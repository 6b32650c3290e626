#pragma once

#include "common/settings_field.h"
#include "common/texts.h"
#include "instruments/conductivity/option_choice.h"

#include <QList>
#include <functional>
#include <span>

class Controls;
class LoadReads;
class ProgramRun;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The controls that the conductivity settings windows share, made through the
// window's Controls with the same names, captions and checks.

// A label and its entry field with the field's check.
struct FieldRow {
    QLabel* label = nullptr;
    QLineEdit* text = nullptr;
    SettingsField* field = nullptr;

    // Puts the label and the field into columns 0 and 1 of a grid row.
    void add_to(QGridLayout* grid, int row) const;
};

// A field with its label, both named, with the given rule.
FieldRow make_field_row(Controls* ui, const QString& label, const TextPair& caption,
                        const QString& field, SettingsField::Rule rule);
FieldRow make_slope_row(Controls* ui);        // Lbl_Steilheit, Txt_Steilheit
FieldRow make_probe_factor_row(Controls* ui); // Lbl_Cell, Txt_Sondenfaktor

// Lbl_Temperatur, Txt_Temperatur and the Pt100 box Chk_Pt100.
struct TemperatureRow : FieldRow {
    QCheckBox* pt100 = nullptr;

    // The temperature source as a load finds it: the box ticked for the
    // Pt100 (its click action runs on a change) and the field open for a
    // manual temperature only.
    void show_source(Controls* ui, bool manual) const;
    // The click action of the box: the field follows it, and so does the
    // manual-temperature `bit` of `word` where one is given.
    void follow_box(qint32* word = nullptr, qint32 bit = 0) const;
};

TemperatureRow make_temperature_row(Controls* ui);

// A frame of option buttons, one per choice; a click runs `clicked` with the
// choice's position. The options are appended to `options`.
QGroupBox* make_option_frame(Controls* ui, const QString& name, const TextPair& title,
                             std::span<const OptionChoice> choices, QList<QRadioButton*>& options,
                             const std::function<void(int)>& clicked);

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

// The buttons of a settings window; `limits` only where the window has them.
struct SettingsButtons {
    QPushButton* limits = nullptr;  // But_Grenzwerte
    QPushButton* program = nullptr; // But_Programmieren
    QPushButton* quit = nullptr;    // But_beenden

    QHBoxLayout* row() const;
};

SettingsButtons make_settings_buttons(Controls* ui, bool withLimits);

// The limit contacts as the V5307 and V6307 hand them to their limit dialog:
// display counts from 0 to 2000, the flags in word 1, the two limits read
// from their words. A failed read is told and keeps the value the context
// holds, never one another word left.
void read_contact_limits(int addr1, int addr2);

// The programming run of a settings window: `writes` between "T8" and "T7",
// the button disabled meanwhile, "Neue Werte programmiert" only after a run
// in which every step succeeded.
void program_settings(QPushButton* button, const std::function<void(ProgramRun&)>& writes);
