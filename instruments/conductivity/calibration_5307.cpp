/*
 * Holds the tables and conversions that the calibration window works from: which words hold the AD
 * values, what is written as defaults, and how the K factor turns into a word and back. The
 * functions keep no state and do not talk to the instrument.
 */
#include "instruments/conductivity/calibration_5307.h"

#include "common/numbers.h"

#include <cmath>

// The probe bit counts only for a V5768: with configuration 0x0105 it gets base 38, while a V5307
// with the same word gets 9.
int ad_base_word(qint32 identity, qint32 config) {
    return identity == conductivity_words_5307::kType5768 &&
                   (config >> conductivity_words_5307::kInductiveBit) & 1
               ? conductivity_words_5307::kInductiveBase
               : conductivity_words_5307::kConductiveBase;
}

// 0x0013 becomes 0x0110 for the inductive probe and 0x0010 when switched back, so the range bits
// cleared on the way are not restored.
qint32 probe_config(qint32 config, bool inductive) {
    if (inductive)
        return (config | (1 << conductivity_words_5307::kInductiveBit)) & ~0xF;
    return config & ~(1 << conductivity_words_5307::kInductiveBit);
}

bool needs_factory_defaults(qint32 probeFactor) {
    return probeFactor < 500 || probeFactor > 1500;
}

const QList<QPair<int, qint32>>& factory_defaults() {
    static const QList<QPair<int, qint32>> defaults{
        {2, 250}, {5, 1000}, {6, 225}, {3, 0}, {4, 0}, {38, 400}, {39, 2000}, {35, 2200}, {37, 0},
    };
    return defaults;
}

std::optional<qint32> k_factor_word(double factor) {
    // NaN passes both comparisons, as each is false for it, so it needs the test of its own.
    if (!std::isfinite(factor) || factor < kKFactorLow || factor > kKFactorHigh)
        return std::nullopt;
    return static_cast<qint32>(scale_to_int(factor, 6));
}

QString k_factor_text(qint32 word) {
    return format_parts(word, 6);
}

// Taken literally, -1 would show as a factor of -0.000001.
qint32 k_factor_at_opening(qint32 word) {
    return word == -1 ? kKFactorPt100 : word;
}

const QList<RangeCapture5307>& range_captures_5307() {
    static const QList<RangeCapture5307> steps{
        {"But_20uS", "Txt_20uS", "Txt_20uS100", "A1", 10, 22, 39, "20uS", "2mS", 15664},
        {"But_200uS", "Txt_200uS", "Txt_200uS100", "A2", 12, 24, 41, "200uS", "20mS", 15456},
        {"But_2mS", "Txt_2mS", "Txt_2mS100", "A3", 14, 26, 43, "2mS", "200mS", 15765},
        {"But_20mS", "Txt_20mS", "Txt_20mS100", "A4", 16, 28, 45, "20mS", "2S", 15342},
    };
    return steps;
}

int conductive_minimum_word(int box) {
    return conductivity_words_5307::kConductiveBase + 2 * box;
}

// Box 13 gives 38 + 2 * (13 - 12) = 40.
int inductive_minimum_word(int box) {
    return conductivity_words_5307::kInductiveBase + 2 * (box - kFirstInductiveMinimumBox);
}

const QList<OutputRow5307>& output_rows_5307() {
    // In the order shown: the two point pairs of the conductivity output,
    // then the temperature output.
    static const QList<OutputRow5307> rows{
        {0, "A7", "A8", 1500, 2000, "3.5 mA", "18.5mA"},
        {2, "A7", "A8", 1400, 950, "1.5 mA", "9.5 mA"},
        {1, "A9", "AA", 1500, 2000, "Eichen Minimum", "Eichen Maximum"},
    };
    return rows;
}
