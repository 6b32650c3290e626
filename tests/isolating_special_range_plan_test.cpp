/*
 * Runs a table of accepted entries through plan_special_range and compares each plan field by
 * field with its row. An entry carries the kind, the four ends, the output unit, the sensor and
 * the generation; the plan returns everything derived from them. Refused entries do not belong in
 * this table, because the loop stops at the first refusal.
 */
#include "instruments/isolating/linear_conversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Everything a planned special range hands on to the run: the full scales and
// ends the tables are built from, the range word and the extra words, for each
// kind of input and output and both generations.
TEST(IsolatingSpecialRangePlan, FullScalesEndsAndWords) {
    using K = SignalKind;
    using B = RangeBox;
    using G = RangeGeneration;
    struct Case {
        const char* name;
        SpecialRangeEntry e;
        qint32 word;
        double inFull, inStart, inEnd;
        double outFull, outStart, outEnd;
        QList<WordValue> words;
        QList<B> notices;
        // Empty means that the entered end was kept; a value is the end that replaced it.
        std::optional<double> clamped;
    };
    // Builds an entry with the common settings as defaults: voltage output, sensor 0 and
    // generation V6203. A row names the later arguments only when it departs from them.
    const auto at = [](K kind, double a, double b, double c, double d, bool ma = false,
                       qint32 sensor = 0, G g = G::V6203) {
        SpecialRangeEntry e{kind, a, b, c, d, ma, sensor};
        e.generation = g;
        return e;
    };
    // The full scale is that of the class, not the entered end: 0 to 105 V keeps 100. For
    // frequency it is the end itself, after clamping. A falling output is classed by its larger
    // end, so 10 to 0 gets full scale 10 while the ends keep their order. V6203 splits 2500 into
    // 500 at address 18 and 2 at address 19, whereas V7537 puts 5000 whole into address 18.
    const Case cases[] = {
        {"1 V in, 1 V out", at(K::Voltage, 0, 1, 0, 1), 0x00, 1, 0, 1, 1, 0, 1, {}, {}, {}},
        {"10 V in, 10 V out",
         at(K::Voltage, -10, 10, 0, 10),
         0x11,
         10,
         -10,
         10,
         10,
         0,
         10,
         {},
         {},
         {}},
        {"100 V in, mA out",
         at(K::Voltage, 0, 105, 4, 20, true),
         0x22,
         100,
         0,
         105,
         20,
         4,
         20,
         {},
         {},
         {}},
        {"current in", at(K::Current, 4, 20, 0, 1), 0x30, 20, 4, 20, 1, 0, 1, {}, {}, {}},
        {"small current in",
         at(K::Current, 0, 3, 0, 1),
         0x30,
         20,
         0,
         3,
         1,
         0,
         1,
         {},
         {B::InputAccuracy},
         {}},
        {"1 V out below zero",
         at(K::Voltage, 0, 1, -0.05, 1),
         0x00,
         1,
         0,
         1,
         1,
         -0.05,
         1,
         {},
         {},
         {}},
        {"falling output picks the larger end",
         at(K::Voltage, 0, 1, 10, 0),
         0x01,
         1,
         0,
         1,
         10,
         10,
         0,
         {},
         {},
         {}},
        {"frequency in thousands and rest",
         at(K::Frequency, 0, 2500, 0, 10),
         0x41,
         2500,
         0,
         2500,
         10,
         0,
         10,
         {{18, 500}, {19, 2}},
         {},
         {}},
        {"frequency clamped",
         at(K::Frequency, 0, 120000, 0, 1),
         0x40,
         100000,
         0,
         100000,
         1,
         0,
         1,
         {{18, 0}, {19, 100}},
         {B::FrequencyClamp},
         100000},
        {"frequency end in one word",
         at(K::Frequency, 10, 5000, 0, 1, false, 0, G::V7537),
         0x40,
         5000,
         10,
         5000,
         1,
         0,
         1,
         {{18, 5000}},
         {B::FrequencyAccuracy},
         {}},
        {"wide temperature",
         at(K::Temperature, -50, 150, 0, 10),
         0x51,
         10,
         0,
         10,
         10,
         0,
         10,
         {{23, 1000}, {24, 5000}},
         {},
         {}},
        {"narrow temperature",
         at(K::Temperature, -50, 150, 4, 20, true, 2),
         0x52,
         10,
         0,
         10,
         20,
         4,
         20,
         {{23, 0}, {24, 10000}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpecialRangePlan p = plan_special_range(c.e);
        // A refused plan has no usable values, so the assertion ends the whole test here and later
        // rows are not run.
        ASSERT_FALSE(p.refusal);
        EXPECT_EQ(p.rangeWord, c.word);
        EXPECT_DOUBLE_EQ(p.inFull, c.inFull);
        EXPECT_DOUBLE_EQ(p.inStart, c.inStart);
        EXPECT_DOUBLE_EQ(p.inEnd, c.inEnd);
        EXPECT_DOUBLE_EQ(p.outFull, c.outFull);
        EXPECT_DOUBLE_EQ(p.outStart, c.outStart);
        EXPECT_DOUBLE_EQ(p.outEnd, c.outEnd);
        // The sizes must match before the loop indexes both lists by the same i.
        ASSERT_EQ(p.words.size(), c.words.size());
        for (qsizetype i = 0; i < p.words.size(); ++i) {
            EXPECT_EQ(p.words[i].address, c.words[i].address) << i;
            EXPECT_EQ(p.words[i].value, c.words[i].value) << i;
        }
        EXPECT_EQ(p.notices, c.notices);
        EXPECT_EQ(p.clampedInputEnd, c.clamped);
    }
}

} // namespace
