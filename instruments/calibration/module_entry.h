#pragma once

#include "common/entry_rules.h"
#include "common/qt_forward.h"

#include <QString>
#include <functional>
#include <optional>

class EntryField;
class StepHighlight;

// The entry checks of the module calibration windows (load cell, sensor
// modules, the customer tools), on calibration_rule. Three kinds:
//  - Reading, a value read from a meter ("0.###0" for a current): a number
//    beyond a bound becomes that bound, told under "Wertanpassen" ("Der Wert
//    ist zu hoch, er wird angepasst" / "... zu klein ..."); the box is
//    rewritten in the pattern.
//  - Meter, a reading the window never computes with unless it was typed: a
//    number as a Reading, but a text that is no number (an empty box too) is
//    no reading at all: the box keeps what was typed, so that it never shows
//    a value the window does not hold.
//  - Field, a value the window sends: a number beyond a bound, an empty box
//    or a text becomes the substitute; a valid entry keeps its text as typed.
// In all, a text that is no number is told under "Falscheingabe" (error icon)
// with "Es sind nur Werte zwischen <lowText> und <highText> möglich!"; for a
// Reading, the substitute then stands, shown in the pattern.
struct ModuleEntry {
    enum class Kind { Reading, Meter, Field };
    Kind kind = Kind::Field;
    double low = 0;
    double high = 0;
    double substitute = 0;
    QString lowText;  // the bounds as the message names them ("0.00")
    QString highText; // ("20.00")
    QString pattern;  // format_pattern of a value the check puts in the box
};

// A current-output reading from the mA meter (the 20 mA and 4 mA steps), a
// Meter: 0 to 25 mA, a non-number is no reading (its value, never shown, is
// 4.5), and the message names the bounds as "0.00" and "20.00" (the meter may
// read a little beyond 20 mA). `pattern` differs by step.
ModuleEntry meter_current_entry(const QString& pattern);

// A meter reading from `low` to `high`; a text that is no number becomes
// `substitute`, and the message names the bounds as `lowText` and
// `highText`.
ModuleEntry meter_reading_entry(double low, double high, double substitute, const char* lowText,
                                const char* highText, const char* pattern);

// "Es sind nur Werte zwischen <low> und <high> möglich!"
QString only_values_text(const QString& lowText, const QString& highText);

// The rule of the entry, for the outcome and its boxes.
NumberRule module_rule(const ModuleEntry& entry);
// The box the entry's check shows for a text that is no number.
void tell_no_number(const ModuleEntry& entry);

struct ModuleCheck {
    bool typedNumber = false; // a number was typed (it may have been moved to a bound)
    bool accepted = false;    // the number stands as typed
    double value = 0;         // what stands now: typed, bound or substitute

    // The value as a meter reading: none where no number was typed.
    std::optional<double> reading() const {
        return typedNumber ? std::optional<double>(value) : std::nullopt;
    }
};

// The check without widgets: the outcome and the text the box then shows
// (the typed text where it is kept).
ModuleCheck evaluate_module_entry(const QString& text, const ModuleEntry& entry,
                                  QString* shown = nullptr);

// Checks the box now: rewrites it as the check says, then shows the box of
// the outcome.
ModuleCheck check_module_entry(QLineEdit* box, const ModuleEntry& entry);

// Checks the box when it loses the focus or Enter is pressed in it after an
// edit (EntryField); `after` gets the outcome.
EntryField* watch_module_entry(QLineEdit* box, ModuleEntry entry,
                               std::function<void(const ModuleCheck&)> after = {});

// A meter reading (a Reading, or a Meter where given) that leads the user on:
// a typed number (moved to a bound or not) marks `next` in `steps`; a text
// leaves the guidance where it is.
EntryField* watch_module_reading(QLineEdit* box, ModuleEntry entry, StepHighlight& steps,
                                 QWidget* next, std::function<void(const ModuleCheck&)> take);
