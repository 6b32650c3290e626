#pragma once

#include "common/texts.h"

#include <QString>
#include <QtGlobal>

// The linear range model shared by the display range windows of every
// generation: an input range UE..OE (V, mA or Hz) is shown on the display as
// UA..OA (whole display parts). The hardware range is chosen from the input
// ends, impossible ranges are refused before anything is written, and a
// stored range is read back from the flags word and the table end points.
// What differs between generations is passed in as RangeRules.

enum class InputKind { Voltage = 0, Current = 1, Temperature = 2, Frequency = 3 };

// One of the four range values: the number, the text the caption shows for it
// and whether the field holds a checked value.
struct RangeValue {
    double value = 0;
    QString text;
    bool valid = false;

    static RangeValue of(double value, const QString& text) { return {value, text, true}; }
};

// The range being edited in a range window.
struct RangeEdit {
    RangeValue inMin;  // UE
    RangeValue inMax;  // OE
    RangeValue outMin; // UA, display parts
    RangeValue outMax; // OA, display parts
    int decimals = 0;  // 0 to 4: where the display puts its point
    InputKind kind = InputKind::Voltage;
    QString caption; // the one-line range text

    bool all_valid() const { return inMin.valid && inMax.valid && outMin.valid && outMax.valid; }
    // The four values by their number: 0 UE, 1 OE, 2 UA, 3 OA (the order of
    // RangeFieldTexts).
    RangeValue& at(int which) {
        RangeValue* const values[] = {&inMin, &inMax, &outMin, &outMax};
        return *values[which];
    }
};

// The range a kind option loads when the user switches to it.
struct KindDefault {
    double inMin;
    QString inMinText;
    double inMax;
    QString inMaxText;
    qint32 outMin;
    qint32 outMax;
};

// What a generation allows.
struct RangeRules {
    // Display ends in parts, as the display fields accept them.
    qint32 displayLow = -10000;
    qint32 displayHigh = 10000;
    // Input table points (1/100 % of full scale) the instrument can hold.
    qint32 inPointLow = -32768;
    qint32 inPointHigh = 32767;

    KindDefault voltage{0, QStringLiteral("0.00"), 10, QStringLiteral("10.00"), 0, 1000};
    KindDefault current{4, QStringLiteral("4.00"), 20, QStringLiteral("20.00"), 0, 1000};
    KindDefault frequency{0, QStringLiteral("0.0"), 1000, QStringLiteral("1000.0"), 0, 1000};

    // Reading a range back: the decimals its input fields show, and whether
    // the temperature and frequency codes are read back with their ends
    // (otherwise their range shows 0..1 onto 0..10000, as an unknown code's
    // does, while the code still chooses the kind).
    int readBackDecimals = 3;
    bool readsBackEveryKind = true;

    const KindDefault& defaults(InputKind kind) const;
};

// Loads the kind's default range into the four values (all valid).
void load_kind_default(RangeEdit& edit, const KindDefault& d);
// The user chose a kind: another kind than the range's own loads its default
// range. Returns whether the four values changed.
bool choose_kind(RangeEdit& edit, InputKind kind, const RangeRules& rules);

// --- Checks of the four range fields ------------------------------------------

// The outcome of a range field's check when it loses the focus.
struct RangeFieldCheck {
    enum class Outcome { Accepted, NotANumber, Adjusted };
    Outcome outcome = Outcome::Accepted;
    double value = 0; // 0 for a text that is no number
    QString text;     // what the field shows ("0" for a text that is no number)
};

// An input end: a number below 0 becomes 0; shown with two decimals.
RangeFieldCheck check_input_end(const QString& typed);
// A display end: cut to the whole number below it, then held within the
// display bounds; shown as a whole number.
RangeFieldCheck check_display_end(const QString& typed, const RangeRules& rules);

// The boxes of the field checks, in the order UE, OE, UA, OA.
struct RangeFieldTexts {
    TextPair invalid[4];
    TextPair adjusted[4];
};
const RangeFieldTexts& range_field_texts();

// --- Range check and hardware range -----------------------------------------

enum class RangeRefusal {
    None,
    ValuesImpossible, // an empty field, equal ends, or a display end out of bounds
    VoltageTooLow1V,
    VoltageTooHigh,
    CurrentTooHigh,
    CurrentTooLow,
    FrequencyOutOfLimits, // also a full scale of 0 or points beyond the table words
};

// The hardware range chosen for an accepted range.
struct RangeChoice {
    RangeRefusal refusal = RangeRefusal::None;
    int kindCode = 0;           // bits 4 to 7 of the flags word
    double inFull = 0;          // hardware full scale in the unit of UE/OE
    int frequencyFullScale = 0; // Int(OE) + 1 for a frequency range
    bool reducedAccuracy = false;

    bool accepted() const { return refusal == RangeRefusal::None; }
};

// The first check of every range: no empty field, UE differs from OE and UA
// from OA, and the display ends lie within the display bounds.
bool range_values_possible(const RangeEdit& edit, const RangeRules& rules);

// The hardware range of a voltage, current or frequency range, or why it is
// refused. Points that would not fit the instrument's table words (a falling
// frequency range) are refused before anything is written.
RangeChoice choose_range(const RangeEdit& edit, const RangeRules& rules);

struct RangeMessage {
    TextPair text;
    TextPair title;
};
RangeMessage range_refusal_message(RangeRefusal refusal);
RangeMessage reduced_accuracy_message();

// --- The 33-point tables -------------------------------------------------------

// The values handed to build_linear_tables for an accepted range: display ends
// scaled so that the display points come out in display parts.
struct RangeEndpoints {
    double inStart = 0;
    double inEnd = 0;
    double outStart = 0;
    double outEnd = 0;
    double inFull = 1;
    double outFull = 10;
};
RangeEndpoints range_endpoints(const RangeEdit& edit, const RangeChoice& choice);

// --- Texts ---------------------------------------------------------------------

// p display parts with d decimals, as the display shows them ("0.200", "-5.0").
QString display_text(qint64 parts, int decimals);

// Rebuilds the caption and the shown texts ("0.20V bis 1.00V entspricht 0.200
// bis 1.000"). Changes nothing when an input text is not a number; empties
// the caption for the temperature kind; languages without texts keep the old
// caption. Returns whether the values were numbers.
bool build_range_text(RangeEdit& edit, int language);

// --- Reading a range back --------------------------------------------------------

// The first and last points of the two tables (words 62, 94, 95 and 127).
struct TableEnds {
    qint32 in0 = 0;
    qint32 in32 = 10000;
    qint32 out0 = 0;
    qint32 out32 = 10000;
};

InputKind kind_of_flags(int flags);

// The range that the flags word and the table ends describe. Input values are
// in the kind's unit (frequency with three decimals); the temperature kind
// leaves the input values empty and invalid; an unknown kind code reads as the
// current range 0..1 onto 0..10000. The caption is not built. `rules` say how
// the generation reads a range back.
RangeEdit read_back_range(int flags, const TableEnds& ends, int frequencyFullScale,
                          const RangeRules& rules = {});

// How an input field shows a value read back ("0.200"; "0.20" with 2 decimals).
QString input_field_text(double value, int decimals = 3);
