/*
 * Checks the conversions behind the display instruments and the record that carries their
 * configuration. Two 16-bit halves become a number, numbers become text, unit texts are packed
 * into two words, and stray values are bounded. The readout plans fix the order in which the words
 * of each instrument are read. The configuration goes from fields to elements and back, or to an
 * ordered list of word writes. The firmware version decides which word some values use, and the
 * width of the words decides which values a file may hold.
 */
#include "common/firmware_version.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/display_values.h"
#include "instruments/display/readout_plan.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayValues, MeasuredValueFromTwoSignedHalves) {
    // The first argument is the high half and keeps its sign, the second is the low half taken as
    // unsigned: 1 * 65536 + 65535 = 131071. Adding the low half with its sign would give 65535
    // here.
    EXPECT_EQ(measured_value(1, -1), 131071);
    EXPECT_EQ(measured_value(5678, 1234), 372114642);
    EXPECT_EQ(measured_value(0, -32768), 32768);
    EXPECT_EQ(measured_value(-1, -1), -1);
    EXPECT_EQ(measured_value(-2, 0), -131072);
}

TEST(DisplayValues, MeasuredTextByDecimals) {
    EXPECT_EQ(measured_text(372114642, 2), QStringLiteral("3721146.42"));
    EXPECT_EQ(measured_text(1234, 0), QStringLiteral("1234"));
    EXPECT_EQ(measured_text(1234, 1), QStringLiteral("123.4"));
    // Zeros are filled in when there are fewer digits than decimals, and the minus sign stays in
    // front of them.
    EXPECT_EQ(measured_text(5, 3), QStringLiteral("0.005"));
    EXPECT_EQ(measured_text(-5, 1), QStringLiteral("-0.5"));
    // Three decimals still work; 4 and -1 give an empty text rather than an unscaled number.
    EXPECT_EQ(measured_text(1234, 4), QString());
    EXPECT_EQ(measured_text(1234, -1), QString());
}

TEST(DisplayValues, FirmwareNibbles) {
    // The lowest two nibbles are the digits after the point and the one above them is printed as a
    // decimal number, so 0x107 reads 1.07 and 0xA00 reads 10.00.
    EXPECT_EQ(firmware_version_text(0x107), QStringLiteral("1.07"));
    EXPECT_EQ(firmware_version_text(0x210), QStringLiteral("2.10"));
    EXPECT_EQ(firmware_version_text(0x931), QStringLiteral("9.31"));
    EXPECT_EQ(firmware_version_text(0xA00), QStringLiteral("10.00"));
}

TEST(DisplayValues, UnitTextInTwoWords) {
    const UnitWords degrees = unit_words(QStringLiteral("°C"));
    // Four characters fill one word, the first in the top byte: 0xB0 for the degree sign, 0x43 for
    // C, then blanks (0x20) up to eight characters in all.
    EXPECT_EQ(static_cast<quint32>(degrees.first), 0xB0432020u);
    EXPECT_LT(degrees.first, 0) << "a first character of 128 or more is negative";
    EXPECT_EQ(static_cast<quint32>(degrees.second), 0x20202020u);
    EXPECT_EQ(unit_text(degrees), QStringLiteral("°C      "));

    const UnitWords ten = unit_words(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(unit_text(ten), QStringLiteral("ABCDEFGH"));
    // The field text keeps the length that was typed, but characters nine and ten, which do not
    // fit into the two words, become blanks.
    EXPECT_EQ(unit_field_text(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGH  "));
    EXPECT_EQ(unit_field_text(QStringLiteral("bar")), QStringLiteral("bar"));

    // A control character counts as a blank.
    EXPECT_EQ(static_cast<quint32>(unit_words(QStringLiteral("a\tb")).first), 0x61206220u);
    // An unprogrammed text (demo words 0) shows nothing.
    EXPECT_EQ(unit_text({0, 0}), QString());
    // Bytes 0x6D and 0x33 are m and 3; the zero bytes after them add no characters, unlike blanks,
    // which are kept.
    EXPECT_EQ(unit_text({0x6D330000, 0}), QStringLiteral("m3"));
}

TEST(DisplayValues, FilterPositionAndBounds) {
    // A power of two gives its exponent as the position, so 64 gives 6. The values 0, 3, 128 and
    // -4 fall back to position 2, the one of filter 4, while 48 gives 6.
    const struct {
        qint32 filter;
        int position;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {64, 6}, {3, 2}, {48, 6}, {0, 2}, {128, 2}, {-4, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(filter_position(c.filter), c.position) << c.filter;
    EXPECT_EQ(filter_of_position(0), 1);
    EXPECT_EQ(filter_of_position(6), 64);
    // A power value outside its range is replaced by 4, not by the nearest limit, so 65 does not
    // become 64. A bus address is clamped to 1 to 127 instead.
    EXPECT_EQ(bounded_power_value(0), 4);
    EXPECT_EQ(bounded_power_value(65), 4);
    EXPECT_EQ(bounded_power_value(64), 64);
    EXPECT_EQ(bounded_bus_address(0), 1);
    EXPECT_EQ(bounded_bus_address(200), 127);
}

TEST(DisplayReadoutPlans, OrderWidthsDemoValuesAndProgress) {
    const ReadoutPlan& p = readout_plan_6281();
    QList<int> words;
    QList<int> wide;
    for (const ReadoutStep& s : p.steps) {
        words << s.word;
        if (s.wide)
            wide << s.word;
    }
    // The lists are compared in order, so a step that is moved fails here just like one that is
    // dropped.
    EXPECT_EQ(words, (QList<int>{1, 16, 17, 21, 22, 10, 11, 12, 13, 24, 28, 27, 29, 19, 20, 23}));
    EXPECT_EQ(wide, (QList<int>{10, 11, 12, 13}));
    EXPECT_TRUE(p.wideTable);
    // The last step holds a progress of 32, and 32 + 66 = 98; the shorter V5173 plan ends at 26,
    // which gives 92.
    EXPECT_EQ(p.steps.last().progress + 66, 98);

    const ReadoutPlan& q = readout_plan_5281();
    for (const ReadoutStep& s : q.steps)
        EXPECT_FALSE(s.wide) << s.word;
    EXPECT_FALSE(q.wideTable);
    EXPECT_EQ(q.steps.size(), p.steps.size());

    const ReadoutPlan& v = readout_plan_5173();
    QList<int> old;
    for (const ReadoutStep& s : v.steps)
        old << s.word;
    EXPECT_EQ(old, (QList<int>{1, 16, 17, 10, 11, 12, 13, 22, 23, 20, 24, 25}));
    EXPECT_EQ(v.steps.last().progress + 66, 92);

    // The response time moves into word 28 on firmware 0x107.
    const ReadoutStep& response = p.steps.at(12);
    // Index 12 is the step for word 29 in the order checked above; before firmware 0x107 it keeps
    // that word.
    EXPECT_EQ(readout_word(response, 0x106), 29);
    EXPECT_EQ(readout_word(response, 0x107), 28);
    EXPECT_EQ(readout_word(v.steps.at(10), 0x107), 24) << "the V5173 has its own word";
}

TEST(DisplayReadoutPlans, Bounds) {
    EXPECT_EQ(readout_bounded(ReadoutBound::BusAddress, 0), 1);
    EXPECT_EQ(readout_bounded(ReadoutBound::BusAddress, 200), 127);
    EXPECT_EQ(readout_bounded(ReadoutBound::Power, 0), 4);
    EXPECT_EQ(readout_bounded(ReadoutBound::Power, 128), 4);
    // The full scale is clamped like the bus address, to 1 to 1000, whereas None lets even a
    // negative value through.
    EXPECT_EQ(readout_bounded(ReadoutBound::FullScale, 0), 1);
    EXPECT_EQ(readout_bounded(ReadoutBound::FullScale, 5000), 1000);
    EXPECT_EQ(readout_bounded(ReadoutBound::None, -7), -7);
}

TEST(DisplayConfigurationRecord, ElementsRoundTrip) {
    DisplayConfiguration c;
    // 0x8123 is 33059, more than a signed 16-bit number holds, so the round trip shows that the
    // flags do not turn negative.
    c.flags = 0x8123;
    c.zero = -12;
    c.gain = 10000;
    c.outputDisplayStart = -2000;
    c.outputDisplayEnd = 9999;
    c.limit1 = 50000;
    c.limit2 = -70000;
    c.hysteresis1 = 5;
    c.hysteresis2 = 6;
    c.filter = 8;
    c.busAddress = 12;
    c.responseTime = 16;
    c.frequencyFullScale = 1001;
    c.outputMin100 = 400;
    c.outputMax100 = 2000;
    const auto e = configuration_elements(c);
    EXPECT_EQ(e[0], 0x8123);
    EXPECT_EQ(e[1], -12);
    EXPECT_EQ(e[2], 10000);
    EXPECT_EQ(e[12], 1001);
    EXPECT_EQ(e[14], 2000);
    const ConfigurationRead back = configuration_from_elements(e, 101);
    ASSERT_TRUE(back.configuration);
    EXPECT_EQ(*back.configuration, c);
}

TEST(DisplayConfigurationRecord, RefusesMissingOrOutOfBoundElements) {
    DisplayConfiguration c;
    // The default configuration is valid as it stands, so each refusal below comes from the count
    // or from the one element changed.
    std::array<qint32, kConfigurationElements> e = configuration_elements(c);
    EXPECT_TRUE(configuration_from_elements(e, 15).configuration);
    const ConfigurationRead missing = configuration_from_elements(e, 0);
    EXPECT_FALSE(missing.configuration);
    EXPECT_TRUE(missing.error.de.contains(QStringLiteral("keine vollständigen")));
    EXPECT_FALSE(configuration_from_elements(e, 14).configuration);

    // Here a value out of bounds is refused, not corrected: 200 in element 10 is rejected instead
    // of becoming 127. Element 5, a limit, takes -70000, while element 2 refuses 70000 and element
    // 0 takes flags up to 65535.
    const struct {
        int element;
        qint32 value;
        bool ok;
    } cases[] = {
        {0, 65535, true}, {0, 65536, false}, {0, -32769, false}, {2, 70000, false},
        {2, 32767, true}, {3, -32768, true}, {5, -70000, true},  {9, 0, false},
        {9, 64, true},    {9, 100, false},   {10, 0, false},     {10, 127, true},
        {10, 200, false}, {11, 128, false},  {12, 40000, false}, {14, -32768, true},
    };
    for (const auto& k : cases) {
        // Each case starts from the valid elements again, so one bad value cannot cause the
        // refusal of the next case.
        auto bad = e;
        bad[k.element] = k.value;
        const ConfigurationRead r = configuration_from_elements(bad, 101);
        EXPECT_EQ(r.configuration.has_value(), k.ok) << k.element << " = " << k.value;
        if (!k.ok) {
            EXPECT_TRUE(r.error.en.contains(QString::number(k.value))) << r.error.en.toStdString();
        }
    }
}

TEST(DisplayConfigurationRecord, WriteOrderAndTheResponseWordOfFirmware107) {
    DisplayConfiguration c;
    // Each field gets its own number from 1 to 15, so the list of values shows which field lands
    // in which word: zero, 2, goes to word 17 and gain, 3, to word 16.
    c.flags = 1;
    c.zero = 2;
    c.gain = 3;
    c.outputDisplayStart = 4;
    c.outputDisplayEnd = 5;
    c.limit1 = 6;
    c.limit2 = 7;
    c.hysteresis1 = 8;
    c.hysteresis2 = 9;
    c.filter = 10;
    c.busAddress = 11;
    c.responseTime = 12;
    c.frequencyFullScale = 13;
    c.outputMin100 = 14;
    c.outputMax100 = 15;
    const QList<ConfigurationWrite> w = configuration_writes(c, 0x106);
    QList<int> words;
    QList<qint32> values;
    QList<int> wide;
    for (const ConfigurationWrite& x : w) {
        words << x.word;
        values << x.value;
        if (x.wide)
            wide << x.word;
    }
    EXPECT_EQ(words, (QList<int>{1, 17, 16, 19, 20, 10, 11, 12, 13, 27, 28, 29, 23, 21, 22}));
    EXPECT_EQ(values, (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(wide, (QList<int>{10, 11, 12, 13}));

    const QList<ConfigurationWrite> old = configuration_writes(c, 0x107);
    // Word 28 takes the bus address, 11, on 0x106 but the response time, 12, on 0x107, so there 12
    // is written to both 28 and 29.
    EXPECT_EQ(old.at(10), (ConfigurationWrite{28, 12, false})) << "no bus address on 0x107";
    EXPECT_EQ(old.at(11), (ConfigurationWrite{29, 12, false}));
}

TEST(DisplayConfigurationRecord, SixteenBitWordsHoldTheLimitsAndPointsOfTheV5281) {
    DisplayConfiguration c;
    c.limit1 = 6;
    for (const ConfigurationWrite& x : configuration_writes(c, 0x210, false))
        EXPECT_FALSE(x.wide) << x.word;

    TableState t;
    const auto base = configuration_elements(c);
    std::copy(base.begin(), base.end(), t.g_table_params.begin());
    // Each case changes at most one parameter element or one table point. The signed 16-bit range
    // decides the narrow result: 32767 and -32768 pass, 32768 and -32769 are refused, while the
    // wide form takes them all.
    const struct {
        int element; // -1: none changed
        qint32 value;
        int inPoint; // -1: none changed
        int outPoint;
        qint32 point;
        bool wideOk;
        bool narrowOk;
        const char* named; // in the refusal
    } cases[] = {
        {-1, 0, -1, -1, 0, true, true, ""},
        {5, -70000, -1, -1, 0, true, false, "-70000"},
        {8, 32767, -1, -1, 0, true, true, ""},
        {7, 32768, -1, -1, 0, true, false, "32768"},
        {-1, 0, 3, -1, 40000, true, false, "input point 3 of the file (40000)"},
        {-1, 0, -1, 32, -32769, true, false, "display point 32 of the file (-32769)"},
        {-1, 0, 0, -1, -32768, true, true, ""},
    };
    for (const auto& k : cases) {
        TableState f = t;
        if (k.element >= 0)
            f.g_table_params[k.element] = k.value;
        if (k.inPoint >= 0)
            f.g_table_in[k.inPoint] = k.point;
        if (k.outPoint >= 0)
            f.g_table_out[k.outPoint] = k.point;
        EXPECT_EQ(configuration_from_table(f, 101, true).configuration.has_value(), k.wideOk)
            << k.named;
        const ConfigurationRead narrow = configuration_from_table(f, 101, false);
        EXPECT_EQ(narrow.configuration.has_value(), k.narrowOk) << k.named;
        if (!k.narrowOk) {
            EXPECT_TRUE(narrow.error.en.contains(QString::fromUtf8(k.named)))
                << narrow.error.en.toStdString();
            EXPECT_TRUE(narrow.error.de.endsWith(QStringLiteral("Es wurde nichts übertragen.")));
        }
    }
    // A file without its parameter block is refused before its points are looked at.
    EXPECT_FALSE(configuration_from_table(t, 0, false).configuration);
}

} // namespace
