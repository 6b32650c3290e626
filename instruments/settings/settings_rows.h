#pragma once

#include "common/qt_forward.h"
#include "common/settings_field.h"
#include "common/texts.h"
#include "instruments/settings/option_choice.h"
#include "instruments/settings/settings_fields.h"

#include <QList>
#include <functional>
#include <span>

class Controls;
class ProgramRun;

// The controls that the settings windows of the instrument families share,
// made through the window's Controls with the same names, captions and checks.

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

// The field's rule is the common manual temperature unless a family's
// instruments take another range.
TemperatureRow make_temperature_row(Controls* ui, SettingsField::Rule rule = temperature_rule());

// A frame of option buttons, one per choice; a click runs `clicked` with the
// choice's position. The options are appended to `options`.
QGroupBox* make_option_frame(Controls* ui, const QString& name, const TextPair& title,
                             std::span<const OptionChoice> choices, QList<QRadioButton*>& options,
                             const std::function<void(int)>& clicked);

// The buttons of a settings window; `limits` only where the window has them.
struct SettingsButtons {
    QPushButton* limits = nullptr;  // But_Grenzwerte
    QPushButton* program = nullptr; // But_Programmieren
    QPushButton* quit = nullptr;    // But_beenden

    QHBoxLayout* row() const;
};

// The names of the limit and exit buttons, which the families spell
// differently.
struct SettingsButtonNames {
    QString limits = QStringLiteral("But_Grenzwerte");
    QString quit = QStringLiteral("But_beenden");
};

SettingsButtons make_settings_buttons(Controls* ui, bool withLimits,
                                      const SettingsButtonNames& names = {});

// The programming run of a settings window: `writes` between "T8" and "T7",
// the button disabled meanwhile, "Neue Werte programmiert" only after a run
// in which every step succeeded.
void program_settings(QPushButton* button, const std::function<void(ProgramRun&)>& writes);
