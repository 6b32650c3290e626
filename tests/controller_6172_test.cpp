/*
 * Holds the parameter and entry rules of namespace v6172 to fixed numbers, without opening a
 * window. The same settings appear in three forms: typed text, scaled integers kept by parameter
 * number in Values, and the element block of a record. Text passes through entry_rule and
 * evaluate_number, a Values map goes through values_to_record and back, and record_refusal decides
 * whether a block is accepted. Each test builds its own data and leaves nothing behind for the
 * next.
 */
#include "common/entry_rules.h"
#include "instruments/ph/controller_fields.h"
#include "instruments/ph/controller_params.h"
#include "instruments/ph/controller_record.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace controller_6172_tests {

using namespace v6172;

namespace {

// The minimum sits in the upper 16 bits and the maximum in the lower ones: -500 is 0xFE0C and 800
// is 0x0320, which makes 0xFE0C0320. Unpacking has to extend the sign of the upper half, or -500
// would come back as 65036.
TEST(Controller6172, PackingPutsTheMinimumHighAndTheMaximumLow) {
    const struct {
        qint32 min, max;
        quint32 packed;
    } cases[] = {{-500, 800, 0xFE0C0320u},
                 {200, 1200, 0x00C804B0u},
                 {4000, 20000, 0x0FA04E20u},
                 {-1000, 1000, 0xFC1803E8u},
                 {0, 1400, 0x00000578u}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<quint32>(pack_range(c.min, c.max)), c.packed) << c.min;
        const Range r = unpack_range(static_cast<qint32>(c.packed));
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
    }
    // A small plain number is a range too: its upper half is 0, so 11 reads as 0 to 11.
    const Range demo = unpack_range(11);
    EXPECT_EQ(demo.min, 0);
    EXPECT_EQ(demo.max, 11);
}

TEST(Controller6172, VariantChoosesTheLayout) {
    for (const qint32 v : {0, 2, 3, 5, 7, 9, 11, 13})
        EXPECT_TRUE(is_limit_layout(v)) << v;
    for (const qint32 v : {1, 4, 6, 8, 10, 12, 14, 15, -1, 100})
        EXPECT_FALSE(is_limit_layout(v)) << v;
    // Variant 11 has the limit layout, so both controller layouts turn it down. For variant 1 the
    // flag true selects ControllerMv and shuts out ControllerPh.
    EXPECT_FALSE(shown_in(Layout::ControllerPh, 11, false));
    EXPECT_FALSE(shown_in(Layout::ControllerMv, 11, true));
    EXPECT_TRUE(shown_in(Layout::ControllerMv, 1, true));
    EXPECT_FALSE(shown_in(Layout::ControllerPh, 1, true));
    EXPECT_TRUE(shown_in(Layout::Limit, 13, true));
    EXPECT_FALSE(shown_in(Layout::Limit, 14, true));
}

TEST(Controller6172, FlagWordsKeepUndrivenBitsAndDropBitsAbove18) {
    // Parameter 2 read as a negative word: bit 15 set, bits 3-7, 12, 13 kept.
    const qint32 word2 = static_cast<qint16>(0xB0F8);
    // The cast to qint16 makes the word 0xFFFFB0F8. Writing must give 0xB0F8 again, without the
    // bits that came from the sign extension.
    const Flags1 one = read_iflags(word2);
    EXPECT_TRUE(one.test(15));
    EXPECT_EQ(write_iflags(one), 0xB0F8);
    // Bit 20 is lost while bits 3 and 17 come back. A word with all bits set keeps bits 0 to 18,
    // which is 0x7FFFF.
    const qint32 word3 = (1 << 3) | (1 << 20) | (1 << 17);
    EXPECT_EQ(write_igwbereich(read_igwbereich(word3)), (1 << 3) | (1 << 17));
    EXPECT_EQ(write_igwbereich(read_igwbereich(-1)), 0x7FFFF);
}

// The text is scaled by its decimals and then rounded, an exact half going to the even neighbour:
// 0.125 with 2 decimals is 12.5 and gives 12, 0.375 is 37.5 and gives 38. The ties use fractions
// that binary floating point holds exactly, so they are true halves.
TEST(Controller6172, TextBecomesTheScaledIntegerHalvesToEven) {
    const struct {
        const char* text;
        int decimals;
        qint32 value;
    } cases[] = {{"0.125", 2, 12},    {"0.375", 2, 38},   {"20.25", 1, 202}, {"20.75", 1, 208},
                 {"4.0625", 3, 4062}, {"4.125", 3, 4125}, {"2.5", 0, 2},     {"3.5", 0, 4},
                 {"-2.5", 0, -2},     {"7,25", 2, 725},   {"-500", 0, -500}};
    for (const auto& c : cases)
        EXPECT_EQ(text_value(QString::fromUtf8(c.text), c.decimals), c.value) << c.text;
    // No value comes back for a text that is no number, nor for a number too large for qint32.
    EXPECT_FALSE(text_value(QStringLiteral("abc"), 0));
    EXPECT_FALSE(text_value(QStringLiteral("99999999999"), 0));
}

TEST(Controller6172, OrdersCoverTheWrittenParametersOnceEach) {
    std::set<int> written;
    // Parameters 0, 1, 53 and 54 belong to neither write order. Any other entry added to params()
    // must also be added to both orders, or the comparison below fails.
    for (const Param& p : params())
        if (p.number != 0 && p.number != 1 && p.number != 53 && p.number != 54)
            written.insert(p.number);
    for (const auto order : {program_order(), file_load_order()}) {
        const std::set<int> seen(order.begin(), order.end());
        EXPECT_EQ(seen, written);
        // The set hides duplicates, so it is the size that shows a parameter listed twice.
        EXPECT_EQ(order.size(), written.size());
    }
    EXPECT_EQ(read_all_order().front(), 0);
    EXPECT_EQ(read_all_order()[1], 53);
    EXPECT_EQ(read_all_order().back(), 3);
    for (const int n : {3, 27, 28, 29, 30, 31, 32, 35, 51, 74, 75, 76, 83, 84})
        EXPECT_TRUE(param(n)->wide) << n;
    // The list above names 14 parameters; the count makes sure that no further one is wide.
    EXPECT_EQ(
        std::count_if(params().begin(), params().end(), [](const Param& p) { return p.wide; }), 14);
}

// The entry rules of the 52 fields, by their edge cases.
TEST(Controller6172, EntryRules) {
    EXPECT_EQ(fields().size(), 52u);
    const struct {
        const char* field;
        const char* typed;
        // What the field shows after the check. A refused entry is replaced by the bound it
        // crossed, an empty one by a value of the field's own, such as 25.0.
        const char* shown;
        bool box;
    } cases[] = {
        {"Txt_pH_max", "", "0.00", true},
        {"Txt_alarm12_hysterese", "", "5", true},
        {"Txt_digitalfilter", "", "10", true},
        {"Txt_tempman", "", "25.0", true},
        {"Txt_rel1einschaltver", "", "0", true},
        {"Txt_pH_max", "7,25", "7.25", false},
        {"Txt_pH_max", "14", "14.00", false},
        {"Txt_pH_max", "14.001", "14.00", true},
        {"Txt_alarm1_pH", "14.004", "14.00", true},
        {"Txt_pH_min", "-0.01", "0.00", true},
        {"Txt_rel1phsollwert", "6.999", "7.00", false},
        {"Txt_rel1_ph_xpband", "7.01", "7.00", true},
        {"Txt_rel1_xtan", "20", "20.00", false},
        {"Txt_rel2_xtaus_mV", "20.5", "20.00", true},
        {"Txt_rel1_minvent", "10.01", "10.00", true},
        {"Txt_out_max", "20", "20.000", false},
        {"Txt_out_max", "20.01", "20.000", true},
        {"Txt_out_max", "4.125", "4.125", false},
        {"Txt_out_min", "-2", "0.000", true},
        {"Txt_tempman", "12,5", "12.5", false},
        {"Txt_tempman", "120.04", "120.0", true},
        {"Txt_tempman", "119.96", "120.0", false},
        {"Txt_mV_min", "1000.5", "1000", false},
        {"Txt_mV_min", "1000.6", "1000", true},
        {"Txt_mV_min", "-1000.5", "-1000", false},
        {"Txt_mV_min", "-1001", "-1000", true},
        {"Txt_rel3mvsollwert", "1000.5", "1000", false},
        {"Txt_rel1einschaltver", "2.5", "2", false},
        {"Txt_rel1einschaltver", "3.5", "4", false},
        {"Txt_rel1einschaltver", "2,6", "3", false},
        {"Txt_rel4ausschaltver", "-0.6", "0", true},
        {"Txt_rel2einschaltver", "3601", "3600", true},
        {"Txt_alarm1verzögerung", "3600.4", "3600", false},
        {"Txt_rel12_hysterese", "4.5", "5", true},
        {"Txt_rel34_hysterese", "5.5", "6", false},
        {"Txt_alarm12_hysterese", "200.5", "200", false},
        {"Txt_alarm12_hysterese", "250", "200", true},
        {"Txt_alarmzeit", "10800", "10800", false},
        {"Txt_alarmzeit", "10801", "10800", true},
        {"Txt_rel1mvsollwert", "999999999999", "1000", true},
        {"Txt_rel3einschaltver", "999999999999", "3600", true},
        {"Txt_rel34_hysterese", "999999999999", "200", true},
        {"Txt_pH_max", "999999999999", "14.00", true},
        {"Txt_rel2_mv_xpband", "-1500", "-1500", false},
        {"Txt_rel1_mv_xpband", "-1500", "-1000", true},
        {"Txt_rel2_mv_xpband", "-99999999999", "-2147483648", true},
        {"Txt_rel1_ph_sollwert", "7.00", "7.00", false},
    };
    // Whole-number fields are rounded before their bounds are tested, fields with decimals
    // afterwards. So 1000.5 in Txt_mV_min becomes the even 1000 and is taken, while 14.001 in
    // Txt_pH_max is refused although it would show as 14.00. Numbers beyond qint32 end at the
    // bound; without a lower bound, relay 2's Xp band in mV stops at -2147483648.
    for (const auto& c : cases) {
        const Field* f = field(QString::fromUtf8(c.field));
        ASSERT_NE(f, nullptr) << c.field;
        const NumberCheck check =
            evaluate_number(QString::fromUtf8(c.typed), entry_rule(*f, "adjust", "title"));
        EXPECT_EQ(check.text, QString::fromUtf8(c.shown)) << c.field << " " << c.typed;
        EXPECT_EQ(check.outcome != NumberCheck::Outcome::Accepted, c.box)
            << c.field << " " << c.typed;
    }
}

TEST(Controller6172, RecordMapsElementsToParameters) {
    Values values;
    // Three times its number makes each value distinct, so an element filled from the wrong
    // parameter is noticed. Element 0 must hold 57, from parameter 19.
    for (const Param& p : params())
        values[p.number] = p.number * 3;
    // Each packed word fills two elements, minimum first: 74 goes to 35 and 36, 75 to 37 and 38,
    // 76 to 49 and 50.
    values[74] = pack_range(-500, 800);
    values[75] = pack_range(200, 1200);
    values[76] = pack_range(4000, 20000);
    std::array<qint32, 101> block{};
    block[55] = 77;
    values_to_record(values, block);
    EXPECT_EQ(block[0], 19 * 3);
    EXPECT_EQ(block[4], 66 * 3);
    EXPECT_EQ(block[7], 2 * 3);
    EXPECT_EQ(block[8], 3 * 3);
    EXPECT_EQ(block[35], -500);
    EXPECT_EQ(block[36], 800);
    EXPECT_EQ(block[37], 200);
    EXPECT_EQ(block[38], 1200);
    EXPECT_EQ(block[49], 4000);
    EXPECT_EQ(block[50], 20000);
    EXPECT_EQ(block[54], 72 * 3);
    EXPECT_EQ(block[55], 77) << "the elements past the record stay";
    const Values back = record_to_values(block);
    // A parameter lost on the way back fails here as well, because at() throws for a missing key.
    for (const int n : program_order())
        EXPECT_EQ(back.at(n), values.at(n)) << n;
}

TEST(Controller6172, RecordRefusesShortOrOutOfBoundBlocks) {
    Values values;
    // Starts from a block that passes, with each field at its lowest value, or at 0 where that is
    // negative. The ranges and flag words follow, parameters 2 and 3 with all of their 16 and 19
    // bits set.
    for (const Field& f : fields())
        values[f.param] = static_cast<qint32>(scaled_low(f) < 0 ? 0 : scaled_low(f));
    values[74] = pack_range(-1000, 1000);
    values[75] = pack_range(0, 1400);
    values[76] = pack_range(4000, 20000);
    values[2] = 0xFFFF;
    values[3] = 0x7FFFF;
    values[66] = 7;
    std::array<qint32, 101> block{};
    values_to_record(values, block);
    EXPECT_FALSE(record_refusal(block, 101));
    // The count passed in decides, not the array's size: 55 elements are just enough, 54 are
    // refused.
    EXPECT_FALSE(record_refusal(block, 55));
    EXPECT_TRUE(record_refusal(block, 54)->contains(QStringLiteral("54")));
    EXPECT_TRUE(record_refusal(block, 0)->contains(QStringLiteral("0")));

    const struct {
        int element;
        qint32 value;
        const char* named;
    } bad[] = {{7, 0x10000, "7"},        {8, 0x80000, "8"}, {4, 0x10000, "Sensortyp"},
               {17, 4, "Hysterese"},     {36, 1001, "Max"}, {49, 20001, "Ausgangsbereich"},
               {6, 101, "Digitalfilter"}};
    for (const auto& b : bad) {
        // A fresh copy keeps one bad element at a time, so the refusal has to name that one.
        // Elements 7 and 8 go just one above the good block's 0xFFFF and 0x7FFFF.
        auto copy = block;
        copy[static_cast<size_t>(b.element)] = b.value;
        const std::optional<QString> why = record_refusal(copy, 101);
        ASSERT_TRUE(why) << b.element;
        EXPECT_TRUE(why->contains(QString::fromUtf8(b.named))) << why->toStdString();
    }
    // Relay 2's Xp band in mV has no lower bound.
    auto copy = block;
    copy[46] = -1500;
    EXPECT_FALSE(record_refusal(copy, 101));
}

} // namespace

} // namespace controller_6172_tests
