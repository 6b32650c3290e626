#pragma once

#include "common/prompts.h"
#include "common/texts.h"
#include "instruments/isolating/range_model.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The free linear range of the isolating amplifiers: how an entered range
// becomes the range word, the ends handed to build_linear_tables and the
// frequency or temperature words, and how the load turns the stored words
// back into the entered range. No widgets and no link: the special-range
// window shows the boxes and writes what the plan says.
//
// The V7537 differs from the V6203/V7203 in its frequency input (end frequency
// 1 to 10000 Hz in word 18 alone, a notice above 1 kHz), in knowing no
// temperature input and in the wording of a few boxes; its entries and words
// name RangeGeneration::V7537.

enum class SignalKind { Voltage = 1, Current = 2, Frequency = 3, Temperature = 4 };

// The boxes of a programming run; the accuracy notices and the frequency clamp
// let the run go on, every other box ends it.
enum class RangeBox {
    ValuesImpossible,
    VoltageInputTooLarge,
    CurrentInputTooHigh,
    FrequencyLimit,
    FrequencyClamp,
    FrequencyAccuracy, // V7537: an end frequency above 1 kHz
    TemperatureOrder,
    TemperatureRangeWide,   // Pt100 / Pt1000
    TemperatureRangeNarrow, // Ni1000
    // A sensor type with no temperature range (3, Ni1000LG, and above): no
    // entry of the user's could make the range possible.
    TemperatureSensorWithoutRange,
    InputAccuracy,
    OutputAccuracy,
    CurrentOutputTooHigh,
    CurrentOutputTooLow,
    OneVoltOutputTooLow,
    TenVoltOutputTooLow,
    VoltageOutputTooHigh,
    TransferFailed,
};

struct RangeBoxText {
    TextPair text;
    TextPair title;
    PromptIcon icon = PromptIcon::Critical;
};
RangeBoxText range_box(RangeBox box, RangeGeneration generation = RangeGeneration::V6203);

// The four ends as entered (nothing for an empty field), the kinds and the
// sensor type of word 25.
struct SpecialRangeEntry {
    SignalKind kind = SignalKind::Voltage;
    std::optional<double> inStart, inEnd, outStart, outEnd;
    bool outputIsMa = false;
    qint32 sensorType = 0;
    RangeGeneration generation = RangeGeneration::V6203;
};

struct WordValue {
    int address = 0;
    qint32 value = 0;
};

// What a run programs, or the box that refuses the range. The notices come in
// the order they are shown and are shown even when a later check refuses.
struct SpecialRangePlan {
    QList<RangeBox> notices;
    std::optional<RangeBox> refusal;
    qint32 rangeWord = 0;
    double inFull = 0, inStart = 0, inEnd = 0;
    double outFull = 0, outStart = 0, outEnd = 0;
    QList<WordValue> words;                // 18 and 19, or 23 and 24
    std::optional<double> clampedInputEnd; // a frequency end above 100000 Hz
};

// Every check comes before anything is written: a refused range changes no
// word. Beyond the instrument's own limits it refuses an end frequency below
// 1 Hz (on a V7537 also above 10000 Hz, which its message names as the
// limit), support points that a 16-bit word cannot hold, and temperature for
// a sensor type without a scaling (3, Ni1000LG, and above; its own box, before
// any check of the entered values) or on a V7537.
SpecialRangePlan plan_special_range(const SpecialRangeEntry& entry);

// The words the special-range load reads, by their number.
struct SpecialRangeWords {
    qint32 rangeWord = 0;
    qint32 in0 = 0, in32 = 0;   // words 62 and 94
    qint32 out0 = 0, out32 = 0; // words 95 and 127
    qint32 freqRest = 0;        // word 18
    qint32 freqThousands = 0;   // word 19
    qint32 tempStart = 0;       // word 23
    qint32 tempEnd = 0;         // word 24
    qint32 sensorType = 0;      // word 25
    // A V7537 keeps its end frequency in word 18 alone (freqRest) and knows
    // no temperature input: its codes above 0x40 show as the 1 V range.
    RangeGeneration generation = RangeGeneration::V6203;
};

struct SpecialRangeShown {
    SignalKind kind = SignalKind::Voltage;
    // Nothing for a temperature of a sensor without a scaling: the fields keep
    // their texts.
    std::optional<QString> inStart, inEnd;
    QString outStart, outEnd;
    bool outputIsMa = false;
};

SpecialRangeShown recognise_special_range(const SpecialRangeWords& words);

// The text of an entered value: one decimal above 20, two above 1, three
// otherwise (every negative number too).
QString format_range_value(double value);
