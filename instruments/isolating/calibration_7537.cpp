/*
 * Holds the V7537 output calibration tables and turns a pair of output readings into a correction.
 * The output arrays share one index from 0 to 5, two points for each output range, while the
 * full-scale capture arrays have their own index from 0 to 3. An output reading is limited by the
 * rule of its point, and the two readings of a range then go together into pair_codes_7537.
 */
#include "instruments/isolating/calibration_7537.h"

#include "instruments/calibration/output_row.h"

// The order is fixed: the zero point of a range directly before its full-scale point, because
// pair_codes_7537 finds both by index. Captions and labels follow the same order.
const std::array<OutputPoint7537, 6> kOutputPoints7537{{
    {"A0V1", "B0", 1900, 0.1, -0.1, 1.1, "0.00", "0.50", 10, 335, 342},
    {"A1V1", "B4", 6000, 0.9, -0.1, 1.1, "0.50", "1.10", 13, 3970, 15634},
    {"A0V10", "B1", 1900, 1.0, -1.0, 11.0, "0.00", "5.00", 11, 333, 321},
    {"A10V10", "B5", 6000, 9.1, -1.0, 11.0, "5.00", "11.00", 14, 3950, 15432},
    {"A0mA20", "B2", 1900, 2.0, -2.0, 22.0, "0.00", "10.00", 12, 321, 342},
    {"A20mA20", "B6", 6100, 17.0, -0.5, 21.0, "15.00", "21.00", 15, 3932, 15422},
}};

const std::array<double, 3> kPairFullScale7537{1.0, 10.0, 20.0};

// `pair` must be 0, 1 or 2, as the array accesses are not range checked. Pair 2 takes the set
// points of rows 4 and 5 and corrects towards 0.0 and 20.0, the ends of the current range.
OutputCorrection pair_codes_7537(int pair, double zeroReading, double fullReading) {
    const OutputSetPoints points{kOutputPoints7537[2 * pair].nominal,
                                 kOutputPoints7537[2 * pair + 1].nominal};
    return output_correction(points, zeroReading, fullReading, 0.0, kPairFullScale7537[pair]);
}

const std::array<const char*, 6> kOutputCaptions7537{
    "Eichen 0V (0...1V)",   "Eichen 1V (0...1V)",    "Eichen 0V (0...10V)",
    "Eichen 10V (0...10V)", "Eichen 0mA (0...20mA)", "Eichen 20mA (0...20mA)",
};

const std::array<TextPair, 6> kOutputLabels7537{{
    {"Ausgang = 0V (0 ... 1V)", "Output = 0V (0 ... 1V)"},
    {"Ausgang = 1V (0 ... 1V)", "Output = 1V (0 ... 1V)"},
    {"Ausgang = 0V (0 ... 10V)", "Output = 0V (0 ... 10V)"},
    {"Ausgang = 10V (0 ... 10V)", "Output = 10V (0 ... 10V)"},
    {"Ausgang = 0mA (0 ... 20mA)", "Output = 0mA (0 ... 20mA)"},
    {"Ausgang = 20mA (0 ... 20mA)", "Output = 20mA (0 ... 20mA)"},
}};

TextPair output_step_tip(int point) {
    // The last two points are the current output's.
    return point < 4 ? TextPair{"Knopf drücken, die am Ausgang anstehende Spannung in den Kasten "
                                "rechts eintragen. Dann weiter mit TAB."}
                     : TextPair{"Knopf drücken, die am Ausgang anstehenden Strom in den Kasten "
                                "rechts eintragen. Dann weiter mit TAB."};
}

// Also used by the V6203 capture list, which matches these steps with the tips and its send counts
// by index; reordering one means reordering the others.
const std::array<CaptureStep, 4> kFullScaleCaptures7537{{
    {"But_1V1", "&5  1V  (0 ... 1V)", "Txt_1V1", "A5", 6, 15443, 15543},
    {"But_10V10", "&6  10V  (0 ... 10V)", "Txt_10V10", "A6", 7, 15234, 15423},
    {"But_100V100", "&7  100V  (0 ... 100V)", "Txt_100V100", "A7", 8, 15412, 15525},
    {"But_20mA20", "&8  20mA  (0 ... 20mA)", "Txt_20mA20", "A8", 9, 15623, 15535},
}};

const std::array<const char*, 4> kFullScaleTips7537{
    "Der V4596 speichert die am Eingang angelegte Spannung als Maximum für den Eingang 0 ... "
    "1V. Sie muss 1.0V betragen.",
    "Der V4596 speichert die am Eingang angelegte Spannung als Maximum für den Eingang 0 ... "
    "10V. Sie muss 10.0V betragen.",
    "Der V4596 speichert die am Eingang angelegte Spannung als Maximum für den Eingang 0 ... "
    "100V. Sie muss 100.0V betragen.",
    "Der V4596 speichert den am Eingang angelegten Strom als Maximum für den Eingang 0 ... "
    "20mA. Er muss 20.0mA betragen.",
};

// The limits in the message come from the point's own texts, windowLow and windowHigh, and are not
// formatted from the numeric `low` and `high` given to the rule.
NumberRule output_reading_rule(const OutputPoint7537& point) {
    NumberRule rule = calibration_rule(
        point.low, point.high, point.substitute,
        QStringLiteral("Es sind nur Werte zwischen %1 und %2 möglich!")
            .arg(QString::fromLatin1(point.windowLow), QString::fromLatin1(point.windowHigh)));
    // Set after calibration_rule has built the rule, so that the 3 replaces whatever number of
    // decimals it chose.
    rule.decimals = 3;
    return rule;
}
