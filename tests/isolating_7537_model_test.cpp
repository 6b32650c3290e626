/*
 * Checks the range calculations of the V7537 without instrument or window: recognising a standard
 * range, choosing the range word for a special one, building the tables of 33 points and turning
 * stored words back into shown text. Several of the functions take a range generation, because the
 * V6203 shares them under different rules. Table points are relative to full scale, which is
 * 10000. plan_special_range returns its values in a plan, while the standard range path leaves
 * them in the shared state; both feed build_linear_tables.
 */
#include "common/linear_tables.h"
#include "common/shared.h"
#include "instruments/isolating/linear_conversion.h"
#include "instruments/isolating/range_model.h"

#include <gtest/gtest.h>

namespace {

class V7537Model : public ::testing::Test {
protected:
    void SetUp() override { reset_shared(); }
    // Bound when the fixture is constructed, before SetUp runs, so reset_shared() has to keep the
    // same object alive.
    TableState& t = shared().tables;
};

TEST_F(V7537Model, StandardRecognition) {
    struct Case {
        qint32 word, in0, in32, out0, out32;
        int in, out;
        bool nonStandard;
    };
    // The high hex digit of the word selects the input and the low one the output, and the end
    // points refine the choice. With input digit 3, 2000..10000 gives input 5 and 0..10000 gives
    // input 4; a start of 1000 still gives 5 but counts as non-standard. With output digit 1, an
    // end of 10000 gives output 2 and an end of 5000 gives output 1.
    const Case cases[] = {
        {0x31, 2000, 10000, 0, 10000, 5, 2, false}, {0x30, 1000, 10000, 0, 10000, 5, 0, true},
        {0x10, 0, 5000, 0, 10000, 1, 0, false},     {0x40, 0, 10000, 0, 10000, 0, 0, false},
        {0x40, 500, 10000, 0, 10000, 0, 0, true},   {0x41, 0, 10000, 0, 5000, 0, 1, false},
        {0x3E, 0, 10000, 0, 10000, 4, 0, false},
    };
    for (const Case& c : cases) {
        const StandardRecognition s = recognise_standard_range(c.word, c.in0, c.in32, c.out0,
                                                               c.out32, RangeGeneration::V7537);
        EXPECT_EQ(s.input, c.in) << c.word;
        EXPECT_EQ(s.output, c.out) << c.word;
        EXPECT_EQ(s.nonStandard, c.nonStandard) << c.word << "/" << c.in0;
    }
    // The V6203 takes every frequency range for a special one.
    EXPECT_TRUE(recognise_standard_range(0x40, 0, 10000, 0, 10000).nonStandard);
}

// The digits of the word are translated separately: 0x32 gives 5 for the 3 and 4 for the 2. Input
// digits 0 and 4 both give 1, so the input cannot be told from its record number without the word
// beside it.
TEST_F(V7537Model, RangeRecordOfAHardwareRange) {
    const struct {
        qint32 word;
        int in, out;
    } cases[] = {{0x00, 1, 1}, {0x11, 3, 3}, {0x22, 4, 4}, {0x32, 5, 4}, {0x42, 1, 4}};
    for (const auto& c : cases) {
        store_hardware_range_record(c.word);
        EXPECT_EQ(t.g_table_params[0], c.word);
        EXPECT_EQ(t.g_table_params[1], c.in) << c.word;
        EXPECT_EQ(t.g_table_params[2], c.out) << c.word;
    }
}

TEST_F(V7537Model, StandardTables) {
    shared().options.g_std_input_types = {false, false, false, false, false, true};
    shared().options.g_std_output_types = {false, false, true, false, false};
    shared().instrument.g_config_word = 0;
    // Both calls must come before build_linear_tables, which is given the range limits they leave
    // in the shared state.
    apply_input_standard_type();
    apply_output_standard_type();
    EXPECT_EQ(shared().instrument.g_config_word, 0x31);
    const IsolatingState& r = shared().isolating;
    build_linear_tables(r.g_in_start, r.g_in_end, r.g_out_start, r.g_out_end, r.g_in_full,
                        r.g_out_full);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(t.g_table_in[i], 2000 + 250 * i) << i;
    // 10000 / 32 is 312.5 and is stored as 313: the half is rounded up here.
    EXPECT_EQ(t.g_table_out[1], 313);
    EXPECT_EQ(t.g_table_out[32], 10000);
}

SpecialRangeEntry entry7537(SignalKind kind, double inStart, double inEnd, double outStart,
                            double outEnd, bool ma = false) {
    SpecialRangeEntry e{kind, inStart, inEnd, outStart, outEnd, ma, 0};
    e.generation = RangeGeneration::V7537;
    return e;
}

TEST_F(V7537Model, SpecialRangeChoice) {
    using K = SignalKind;
    using B = RangeBox;
    struct Case {
        SpecialRangeEntry e;
        qint32 word;
        QList<B> notices;
        std::optional<B> refusal;
    };
    // A refusal rejects the range, while a notice leaves it usable. The 0..10000 Hz row with
    // output -1.5 has both, so notices already collected survive a later refusal. In refused rows
    // the word is not compared. For 400000..1000 Hz the start point would be 400000 / 1000 * 10000
    // = 4000000, far beyond 16 bits.
    const Case cases[] = {
        {entry7537(K::Current, 4, 20, 0, 10), 0x31, {}, {}},
        {entry7537(K::Voltage, -10, 10, 0, 10), 0x11, {}, {}},
        {entry7537(K::Voltage, 0, 0.1, 0, 1), 0x00, {B::InputAccuracy}, {}},
        {entry7537(K::Voltage, 0, 10.5, 0, 1), 0x20, {B::InputAccuracy}, {}},
        {entry7537(K::Voltage, 0, 106, 0, 1), 0, {}, B::VoltageInputTooLarge},
        {entry7537(K::Current, -21, 5, 0, 1), 0, {}, B::CurrentInputTooHigh},
        {entry7537(K::Voltage, 0, 1, 0, 1.05), 0x01, {B::OutputAccuracy}, {}},
        {entry7537(K::Voltage, 0, 1, 0.5, -0.2), 0, {}, B::OneVoltOutputTooLow},
        {entry7537(K::Voltage, 0, 1, 0, 21, true), 0, {}, B::CurrentOutputTooHigh},
        {entry7537(K::Voltage, 0, 1, -3, 20, true), 0, {}, B::CurrentOutputTooLow},
        {entry7537(K::Frequency, 0, 5000, 0, 1), 0x40, {B::FrequencyAccuracy}, {}},
        {entry7537(K::Frequency, 100, 110, 0, 1), 0x40, {B::InputAccuracy}, {}},
        {entry7537(K::Frequency, -1, 100, 0, 1), 0, {}, B::FrequencyLimit},
        {entry7537(K::Frequency, 0, 0.5, 0, 1), 0, {}, B::FrequencyLimit},
        {entry7537(K::Frequency, 0, 10001, 0, 1), 0, {}, B::FrequencyLimit},
        {entry7537(K::Frequency, 0, 10000, -1.5, 5),
         0,
         {B::FrequencyAccuracy},
         B::TenVoltOutputTooLow},
        {entry7537(K::Voltage, 2, 2.000, 0, 1), 0, {}, B::ValuesImpossible},
        // Points that no 16-bit word holds.
        {entry7537(K::Frequency, 400000, 1000, 0, 1), 0, {}, B::ValuesImpossible},
        {entry7537(K::Temperature, 0, 100, 0, 1), 0, {}, B::ValuesImpossible},
    };
    for (const Case& c : cases) {
        const SpecialRangePlan p = plan_special_range(c.e);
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

TEST_F(V7537Model, SpecialRangeTables) {
    SpecialRangePlan p = plan_special_range(entry7537(SignalKind::Voltage, -10, 10, 0, 10));
    build_linear_tables(p.inStart, p.inEnd, p.outStart, p.outEnd, p.inFull, p.outFull);
    // -10 V to 10 V spans 20000 units, so each of the 32 steps is 625 and point 16 is 0.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(t.g_table_in[i], -10000 + 625 * i) << i;
    EXPECT_TRUE(p.words.isEmpty());

    // The end frequency goes into word 18 alone, halves to even.
    p = plan_special_range(entry7537(SignalKind::Frequency, 0, 5000, 0, 1));
    ASSERT_EQ(p.words.size(), 1);
    EXPECT_EQ(p.words[0].address, 18);
    EXPECT_EQ(p.words[0].value, 5000);
    // The end frequency itself is full scale, so the table below still runs from 0 to 10000; the
    // 5000 Hz are carried by word 18.
    EXPECT_EQ(p.inFull, 5000);
    build_linear_tables(p.inStart, p.inEnd, p.outStart, p.outEnd, p.inFull, p.outFull);
    EXPECT_EQ(t.g_table_in[0], 0);
    EXPECT_EQ(t.g_table_in[32], 10000);
    // 1000.5 becomes 1000, whereas the output table rounds 312.5 up to 313; the two roundings must
    // not be merged.
    p = plan_special_range(entry7537(SignalKind::Frequency, 0, 1000.5, 0, 1));
    EXPECT_EQ(p.words[0].value, 1000);
}

TEST_F(V7537Model, BoxTexts) {
    const RangeGeneration g = RangeGeneration::V7537;
    // The limits named in the texts match the rows of SpecialRangeChoice: -0.2 is refused against
    // -0.10V and -1.5 against -1.00V.
    EXPECT_EQ(range_box(RangeBox::OneVoltOutputTooLow, g).text.de,
              "Einer der Ausgangswerte ist zu tief! Minimum -0.10V ist zulässig.");
    EXPECT_EQ(range_box(RangeBox::OneVoltOutputTooLow, g).text.en,
              "One of the output parameters is to low! Minimum -0.10V is possible.");
    EXPECT_EQ(range_box(RangeBox::TenVoltOutputTooLow, g).text.de,
              "Einer der Ausgangswerte ist zu tief! Minimum -1.00V ist zulässig.");
    EXPECT_EQ(range_box(RangeBox::TenVoltOutputTooLow, g).title.de,
              "Ausgangsbereich unterschritten!");
    EXPECT_EQ(range_box(RangeBox::FrequencyLimit, g).text.de,
              "Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal 10000.0Hz "
              "Minimal 1Hz möglich.");
    const RangeBoxText accuracy = range_box(RangeBox::FrequencyAccuracy, g);
    EXPECT_EQ(accuracy.icon, PromptIcon::None);
    EXPECT_EQ(accuracy.title.de, "Reduzierte Gerätegenauigkeit!");
    EXPECT_EQ(accuracy.text.de,
              "Die gewählte Frequenz ist grösser als 1 kHz, bitte beachten sie den max. Fehler "
              "bei:\r\n\r\n1.0 kHz: 0.10%\r\n1.5 kHz: 0.15%\r\n2.5 kHz: 0.25%\r\n5.0 kHz: "
              "0.50%\r\n7.5 kHz: 0.75%\r\n10.0 kHz: 1.00%");
}

TEST_F(V7537Model, SpecialRangeLoad) {
    SpecialRangeWords w;
    w.generation = RangeGeneration::V7537;
    w.rangeWord = 0x40;
    // Frequency points are shares of this end frequency: 500 / 10000 * 2000 Hz is 100.0 Hz, and
    // 10000 gives the full 2000.0 Hz.
    w.freqRest = 2000;
    w.in0 = 500;
    w.in32 = 10000;
    w.out0 = 0;
    w.out32 = 10000;
    SpecialRangeShown s = recognise_special_range(w);
    EXPECT_EQ(s.kind, SignalKind::Frequency);
    EXPECT_EQ(s.inStart.value_or("-"), "100.0");
    EXPECT_EQ(s.inEnd.value_or("-"), "2000.0");
    EXPECT_EQ(s.outStart, "0.000");
    // No temperature input: the code shows as the 1 V range.
    w.rangeWord = 0x50;
    w.in0 = 0;
    s = recognise_special_range(w);
    EXPECT_EQ(s.kind, SignalKind::Voltage);
    EXPECT_EQ(s.inStart.value_or("-"), "0.000");
    // freqRest still holds 2000 but no longer counts: 10000 now means 1.000 V.
    EXPECT_EQ(s.inEnd.value_or("-"), "1.000");
}

} // namespace
