/*
 * Checks how range settings of the isolating instrument become numbers, and how stored numbers are
 * read back. Standard types set full scales, ends and a config word in shared(), and limit_tables
 * reshapes the in and out tables there. plan_special_range turns freely entered ends into a range
 * word, scaled ends and extra words, or names a refusal; the recognise functions go back from
 * words to types or display text. The high hex digit of a range word is the input class and the
 * low one the output class, so 0x31 is a 20 mA input with a 10 V output.
 */
#include "instruments/isolating/linear_conversion.h"
#include "instruments/isolating/range_model.h"

#include "common/linear_tables.h"
#include "common/numbers.h"
#include "common/shared.h"

#include <gtest/gtest.h>

namespace {

class IsolatingRangeModel : public ::testing::Test {
protected:
    // The references below are bound when the test object is built, before SetUp runs, and are
    // read after later resets too. They rely on reset_shared keeping the same objects in place.
    void SetUp() override { reset_shared(); }
    TableState& t = shared().tables;
    IsolatingState& r = shared().isolating;
};

TEST_F(IsolatingRangeModel, StandardTypesSetEndsAndRangeBits) {
    struct Case {
        int in, out;
        qint32 word;
        double inFull, inStart, inEnd, outFull, outStart, outEnd;
    };
    const Case cases[] = {
        {0, 0, 0x00, 1, 0, 1, 1, 0, 1},     {1, 4, 0x12, 10, 0, 5, 20, 4, 20},
        {2, 1, 0x11, 10, 0, 10, 10, 0, 5},  {3, 2, 0x21, 100, 0, 100, 10, 0, 10},
        {4, 3, 0x32, 20, 0, 20, 20, 0, 20}, {5, 2, 0x31, 20, 4, 20, 10, 0, 10},
    };
    for (const Case& c : cases) {
        // The types add their bits to the config word, so every row needs a fresh one: row 1/4
        // gives 0x10 from the input and 0x02 from the output, together 0x12.
        reset_shared();
        shared().options.g_std_input_types = {};
        shared().options.g_std_input_types[c.in] = true;
        shared().options.g_std_output_types = {};
        shared().options.g_std_output_types[c.out] = true;
        apply_input_standard_type();
        apply_output_standard_type();
        EXPECT_EQ(shared().instrument.g_config_word, c.word) << c.in << "/" << c.out;
        EXPECT_EQ(r.g_in_full, c.inFull);
        EXPECT_EQ(r.g_in_start, c.inStart);
        EXPECT_EQ(r.g_in_end, c.inEnd);
        EXPECT_EQ(r.g_out_full, c.outFull);
        EXPECT_EQ(r.g_out_start, c.outStart);
        EXPECT_EQ(r.g_out_end, c.outEnd);
    }
}

TEST_F(IsolatingRangeModel, SeveralFlagsAddBitsAndTheLastDecides) {
    // Flags 1 and 3 bring 0x10 and 0x20, which make 0x30, while the ends come from type 3 alone.
    // With no output flag set, the output end keeps the 7 put there beforehand.
    shared().options.g_std_input_types = {false, true, false, true, false, false};
    shared().instrument.g_config_word = 0;
    apply_input_standard_type();
    EXPECT_EQ(shared().instrument.g_config_word, 0x30);
    EXPECT_EQ(r.g_in_end, 100);
    shared().options.g_std_output_types = {};
    r.g_out_end = 7;
    apply_output_standard_type();
    EXPECT_EQ(r.g_out_end, 7);
}

TEST_F(IsolatingRangeModel, LimitTablesRepeatsTheEnds) {
    // The arguments are both input ends, both output ends, then the two full scales. The output
    // therefore falls from 10 to 0, which is why its table starts at 10000.
    build_linear_tables(0, 10, 10, 0, 10, 10);
    limit_tables();
    EXPECT_EQ(t.g_table_in[0], 0);
    EXPECT_EQ(t.g_table_in[1], 0);
    // Entries 1 to 31 share the span in 30 steps: entry i is (i - 1) * 10000 / 30, so entry 2 is
    // 333, entry 16 is 5000 and entry 30 is 9667. Entries 0 and 32 repeat their neighbours.
    EXPECT_EQ(t.g_table_in[2], 333);
    EXPECT_EQ(t.g_table_in[16], 5000);
    EXPECT_EQ(t.g_table_in[30], 9667);
    EXPECT_EQ(t.g_table_in[31], 10000);
    EXPECT_EQ(t.g_table_in[32], 10000);
    EXPECT_EQ(t.g_table_out[0], 10000);
    EXPECT_EQ(t.g_table_out[1], 10000);
    EXPECT_EQ(t.g_table_out[2], 9667);
    EXPECT_EQ(t.g_table_out[31], 0);
    // Steps of one half go to the even neighbour.
    t.g_table_in[0] = 0;
    // Only the two outer entries are changed, because limit_tables works from them. The step is 15
    // / 30 = 0.5, so entry 2 at 0.5 becomes 0, entry 4 at 1.5 becomes 2 and entry 6 at 2.5 becomes
    // 2.
    t.g_table_in[32] = 15;
    limit_tables();
    EXPECT_EQ(t.g_table_in[2], 0);
    EXPECT_EQ(t.g_table_in[3], 1);
    EXPECT_EQ(t.g_table_in[4], 2);
    EXPECT_EQ(t.g_table_in[6], 2);
}

TEST_F(IsolatingRangeModel, RangeCodeRecordFollowsTheCurrentTypes) {
    shared().instrument.g_config_word = 0x31;
    // The record counts types from one: input flag 5 is stored as 6 and output flag 1 as 2.
    shared().options.g_std_input_types = {false, false, false, false, false, true};
    shared().options.g_std_output_types = {false, true, false, false, false};
    store_range_code_record();
    EXPECT_EQ(t.g_table_params[0], 0x31);
    EXPECT_EQ(t.g_table_params[1], 6);
    EXPECT_EQ(t.g_table_params[2], 2);
}

TEST_F(IsolatingRangeModel, StandardRecognition) {
    struct Case {
        qint32 word, in0, in32, out0, out32;
        int in, out;
        bool nonStandard;
    };
    // Table ends are ten-thousandths of the full scale, so 2000 in a 20 mA class means 4 mA and
    // selects type 5 for the input or type 4 for the output. A type is still reported when the
    // ends fit none exactly: 100 to 5000 gives input 1, marked non-standard. 61 is 0x3D, whose
    // input digit is known and whose output digit is not, so the output falls back to 0.
    const Case cases[] = {
        {0x00, 0, 10000, 0, 10000, 0, 0, false},    {0x31, 2000, 10000, 0, 10000, 5, 2, false},
        {0x10, 100, 5000, 0, 10000, 1, 0, true},    {0x11, 0, 5000, 0, 5000, 1, 1, false},
        {0x32, 0, 10000, 2000, 10000, 4, 4, false}, {0x20, 0, 10000, 0, 10000, 3, 0, false},
        {0x40, 0, 10000, 0, 10000, 0, 0, true},     {0x50, 0, 10000, 0, 10000, 0, 0, true},
        {61, 0, 10000, 0, 10000, 4, 0, true},       {0x00, 0, 0, 0, 0, 0, 0, true},
        {0x32, 0, 10000, 0, 9000, 4, 3, true},
    };
    for (const Case& c : cases) {
        const StandardRecognition s =
            recognise_standard_range(c.word, c.in0, c.in32, c.out0, c.out32);
        EXPECT_EQ(s.input, c.in) << c.word;
        EXPECT_EQ(s.output, c.out) << c.word;
        EXPECT_EQ(s.nonStandard, c.nonStandard) << c.word;
    }
}

SpecialRangeEntry entry(SignalKind kind, double inStart, double inEnd, double outStart,
                        double outEnd, bool ma = false, qint32 sensor = 0) {
    return {kind, inStart, inEnd, outStart, outEnd, ma, sensor};
}

TEST_F(IsolatingRangeModel, SpecialRangeClassesAndBoxes) {
    using K = SignalKind;
    using B = RangeBox;
    // The word is compared only in rows without a refusal. Refused rows carry 0 as a filler and
    // must have no extra words, but their notices are compared as well.
    struct Case {
        SpecialRangeEntry e;
        qint32 word;
        QList<B> notices;
        std::optional<B> refusal;
    };
    // The classes have some headroom: -0.05 V still fits the 1 V output, and 105 V is accepted
    // where 105.5 V is refused. An input end of 1.05 V moves up to the 10 V class. Notices
    // collected before a refusal stay in the plan, as the clamped 120000 Hz with a -1.5 V output
    // start shows. The sensor matters for temperature only, so a voltage entry with sensor 3 is
    // planned as usual.
    const Case cases[] = {
        {entry(K::Voltage, 0, 1, 0, 1), 0x00, {}, {}},
        {entry(K::Voltage, 0, 1.05, 0, 1), 0x10, {B::InputAccuracy}, {}},
        {entry(K::Voltage, 0.1, 0.15, 0, 1), 0x00, {B::InputAccuracy}, {}},
        {entry(K::Voltage, 0, 105.5, 0, 1), 0, {}, B::VoltageInputTooLarge},
        {entry(K::Current, -21, 20, 0, 1), 0, {}, B::CurrentInputTooHigh},
        {entry(K::Current, 4, 20, 0, 10), 0x31, {}, {}},
        {entry(K::Voltage, 0, 10, -0.5, 0.3), 0x11, {B::OutputAccuracy}, {}},
        {entry(K::Voltage, 0, 10, -0.5, 1), 0, {}, B::OneVoltOutputTooLow},
        {entry(K::Voltage, 0, 10, -0.05, 1), 0x10, {}, {}},
        {entry(K::Voltage, 0, 10, 0, 10.6), 0, {}, B::VoltageOutputTooHigh},
        {entry(K::Voltage, 0, 10, -3, 20, true), 0, {}, B::CurrentOutputTooLow},
        {entry(K::Voltage, 0, 10, 4, 21, true), 0, {}, B::CurrentOutputTooHigh},
        {entry(K::Voltage, 0, 10, -1.5, 5), 0, {}, B::TenVoltOutputTooLow},
        {entry(K::Frequency, -1, 1000, 0, 1), 0, {}, B::FrequencyLimit},
        {entry(K::Frequency, 1000, 1010, 4, 20, true), 0x42, {B::InputAccuracy}, {}},
        {entry(K::Frequency, 0, 0.5, 0, 1), 0, {}, B::FrequencyLimit},
        {entry(K::Frequency, 0, 120000, -1.5, 5), 0, {B::FrequencyClamp}, B::TenVoltOutputTooLow},
        {entry(K::Frequency, 400000, 1000, 0, 1), 0, {}, B::ValuesImpossible},
        {entry(K::Temperature, 10, 10, 0, 1), 0, {}, B::ValuesImpossible},
        {entry(K::Temperature, 20, 10, 0, 1), 0, {}, B::TemperatureOrder},
        {entry(K::Temperature, -100.1, 10, 0, 1), 0, {}, B::TemperatureRangeWide},
        {entry(K::Temperature, -50, 151, 0, 1, false, 2), 0, {}, B::TemperatureRangeNarrow},
        // A sensor without a temperature range says so before any other
        // check of the values.
        {entry(K::Temperature, 0, 100, 0, 1, false, 3), 0, {}, B::TemperatureSensorWithoutRange},
        {entry(K::Temperature, 0, 100, 0, 1, false, 7), 0, {}, B::TemperatureSensorWithoutRange},
        {entry(K::Temperature, 20, 10, 0, 1, false, 3), 0, {}, B::TemperatureSensorWithoutRange},
        {entry(K::Temperature, 10, 10, 0, 1, false, 3), 0, {}, B::TemperatureSensorWithoutRange},
        {entry(K::Voltage, 0, 10, 0, 10, false, 3), 0x11, {}, {}},
        {entry(K::Temperature, 0, 100, 0, 1, false, -1), 0x50, {}, {}},
    };
    for (const Case& c : cases) {
        const SpecialRangePlan p = plan_special_range(c.e);
        // The name reads all four ends unchecked, so each row must have them set; an empty end has
        // its own test below.
        const QString name = QString("%1..%2 -> %3..%4")
                                 .arg(*c.e.inStart)
                                 .arg(*c.e.inEnd)
                                 .arg(*c.e.outStart)
                                 .arg(*c.e.outEnd);
        EXPECT_EQ(p.refusal, c.refusal) << name.toStdString();
        EXPECT_EQ(p.notices, c.notices) << name.toStdString();
        if (!c.refusal)
            EXPECT_EQ(p.rangeWord, c.word) << name.toStdString();
        else
            EXPECT_TRUE(p.words.isEmpty()) << name.toStdString();
    }
}

TEST_F(IsolatingRangeModel, SpecialRangeEmptyValueIsImpossible) {
    SpecialRangeEntry e = entry(SignalKind::Voltage, 0, 1, 0, 1);
    e.outEnd.reset();
    EXPECT_EQ(plan_special_range(e).refusal, RangeBox::ValuesImpossible);
}

TEST_F(IsolatingRangeModel, SpecialRangeTablesAndWords) {
    // 105 V is above the full scale of its 100 V class, so the last table entry is 105 / 100 *
    // 10000 = 10500 and must not be cut to 10000.
    SpecialRangePlan p = plan_special_range(entry(SignalKind::Voltage, 0, 105, 0, 1));
    build_linear_tables(p.inStart, p.inEnd, p.outStart, p.outEnd, p.inFull, p.outFull);
    EXPECT_EQ(t.g_table_in[32], 10500);

    struct Freq {
        double end;
        qint32 thousands, rest;
    };
    // The end is split so that thousands * 1000 + rest gives it back. Thousands are rounded with
    // halves going to the even number: 1500 is 2 and -500, 2500 is 2 and 500, 3500 is 4 and -500.
    for (const Freq f : {Freq{1500, 2, -500}, Freq{2500, 2, 500}, Freq{3500, 4, -500}}) {
        p = plan_special_range(entry(SignalKind::Frequency, 0, f.end, 4, 20, true));
        ASSERT_FALSE(p.refusal);
        EXPECT_EQ(p.rangeWord, 0x42);
        const QList<WordValue> words = p.words;
        ASSERT_EQ(words.size(), 2);
        EXPECT_EQ(words[0].address, 18);
        EXPECT_EQ(words[0].value, f.rest) << f.end;
        EXPECT_EQ(words[1].address, 19);
        EXPECT_EQ(words[1].value, f.thousands) << f.end;
        EXPECT_TRUE(p.notices.isEmpty());
    }

    // 120000 is lowered to 100000 before anything is derived from it, so the words, the full scale
    // and the end handed back for display agree.
    p = plan_special_range(entry(SignalKind::Frequency, 0, 120000, 4, 20, true));
    EXPECT_EQ(p.notices, QList<RangeBox>{RangeBox::FrequencyClamp});
    ASSERT_TRUE(p.clampedInputEnd);
    EXPECT_EQ(format_fixed(*p.clampedInputEnd, 1), "100000.0");
    EXPECT_EQ(p.words[0].value, 0);
    EXPECT_EQ(p.words[1].value, 100);
    EXPECT_EQ(p.inFull, 100000);
    EXPECT_EQ(range_box(RangeBox::FrequencyClamp).title.de, "Reduzierte Gerätegenauigkeit!");

    // Sensor 0 spans -100 to 400 degrees, 20 counts per degree: -50 gives 1000 and 150 gives 5000.
    // Sensor 2 spans -50 to 150, so the same entry fills 0 to 10000. The degrees go into the words
    // only; the tables run over a plain 0 to 10.
    p = plan_special_range(entry(SignalKind::Temperature, -50, 150, 0, 1));
    EXPECT_EQ(p.rangeWord, 0x50);
    ASSERT_EQ(p.words.size(), 2);
    EXPECT_EQ(p.words[0].address, 23);
    EXPECT_EQ(p.words[0].value, 1000);
    EXPECT_EQ(p.words[1].address, 24);
    EXPECT_EQ(p.words[1].value, 5000);
    EXPECT_EQ(p.inStart, 0);
    EXPECT_EQ(p.inEnd, 10);
    EXPECT_EQ(p.inFull, 10);
    p = plan_special_range(entry(SignalKind::Temperature, -50, 150, 0, 1, false, 2));
    EXPECT_EQ(p.words[0].value, 0);
    EXPECT_EQ(p.words[1].value, 10000);
}

TEST_F(IsolatingRangeModel, SpecialRangeBoxTexts) {
    EXPECT_EQ(range_box(RangeBox::VoltageInputTooLarge).text.de,
              "Der eingegebene Eingangsbereich ist zu gross!");
    EXPECT_EQ(range_box(RangeBox::CurrentInputTooHigh).text.de,
              "Einer der Eingangswerte ist zu gross! Maximum 20.50mA ist zulässig.");
    EXPECT_EQ(range_box(RangeBox::OneVoltOutputTooLow).text.de,
              "Einer der Eingangswerte ist zu tief! Minimum -0.1V ist zulässig.");
    EXPECT_EQ(range_box(RangeBox::InputAccuracy).icon, PromptIcon::Information);
    EXPECT_EQ(range_box(RangeBox::FrequencyClamp).icon, PromptIcon::None);
}

TEST_F(IsolatingRangeModel, SpecialRangeRecognition) {
    struct Case {
        SpecialRangeWords w;
        SignalKind kind;
        QString inStart, inEnd, outStart, outEnd;
        bool ma;
    };
    // The fields are the range word, the input ends, the output ends, frequency rest and
    // thousands, the two temperature scaling words and the sensor. The first row gives 2 * 1000 -
    // 500 = 1500.0, although its input table end is 0. 0x73 has two unknown digits and is read as
    // 1 V in and 1 V out, so 1000 shows as 0.100.
    const Case cases[] = {
        {{0x42, 0, 0, 2000, 10000, -500, 2, 0, 0, 0},
         SignalKind::Frequency,
         "0.0",
         "1500.0",
         "4.00",
         "20.00",
         true},
        {{0x50, 0, 0, 0, 10000, 0, 0, 1000, 5000, 0},
         SignalKind::Temperature,
         "-50.0",
         "150.0",
         "0.000",
         "1.000",
         false},
        {{0x50, 0, 0, 0, 10000, 0, 0, 0, 10000, 2},
         SignalKind::Temperature,
         "-50.0",
         "150.0",
         "0.000",
         "1.000",
         false},
        {{0x73, 1000, 9000, 0, 10000, 0, 0, 0, 0, 0},
         SignalKind::Voltage,
         "0.100",
         "0.900",
         "0.000",
         "1.000",
         false},
        {{0x11, 0, 5000, -500, 10000, 0, 0, 0, 0, 0},
         SignalKind::Voltage,
         "0.00",
         "5.00",
         "-0.50",
         "10.00",
         false},
        {{0x20, 0, 10500, 0, 10000, 0, 0, 0, 0, 0},
         SignalKind::Voltage,
         "0.0",
         "105.0",
         "0.000",
         "1.000",
         false},
        {{0x32, 2000, 10000, 0, 10000, 0, 0, 0, 0, 0},
         SignalKind::Current,
         "4.00",
         "20.00",
         "0.00",
         "20.00",
         true},
    };
    for (const Case& c : cases) {
        const SpecialRangeShown s = recognise_special_range(c.w);
        EXPECT_EQ(s.kind, c.kind) << c.w.rangeWord;
        // The dash stands for a missing text and equals no expected value, so an absent field
        // fails the row.
        EXPECT_EQ(s.inStart.value_or("-"), c.inStart) << c.w.rangeWord;
        EXPECT_EQ(s.inEnd.value_or("-"), c.inEnd) << c.w.rangeWord;
        EXPECT_EQ(s.outStart, c.outStart) << c.w.rangeWord;
        EXPECT_EQ(s.outEnd, c.outEnd) << c.w.rangeWord;
        EXPECT_EQ(s.outputIsMa, c.ma) << c.w.rangeWord;
    }
    // A sensor without a scaling leaves the input fields as they were.
    const SpecialRangeShown lg = recognise_special_range({0x50, 0, 0, 0, 10000, 0, 0, 5, 6, 3});
    // The kind still comes from the range word, whatever the sensor; only the two input texts stay
    // empty.
    EXPECT_EQ(lg.kind, SignalKind::Temperature);
    EXPECT_FALSE(lg.inStart);
    EXPECT_FALSE(lg.inEnd);
}

// The signed value picks the decimals, not its magnitude: 25 gets one, 5 gets two, and 0.5 gets
// three, as does -30. The limits belong to the finer side, so 20 still has two decimals and 1
// still has three.
TEST_F(IsolatingRangeModel, RangeValueText) {
    EXPECT_EQ(format_range_value(25), "25.0");
    EXPECT_EQ(format_range_value(5), "5.00");
    EXPECT_EQ(format_range_value(0.5), "0.500");
    EXPECT_EQ(format_range_value(-30), "-30.000");
    EXPECT_EQ(format_range_value(20), "20.00");
    EXPECT_EQ(format_range_value(1), "1.000");
}

} // namespace
