/*
 * Checks the V6195 calculations and report texts as plain functions, without a window or a serial
 * line. The tests follow the data's path: register words become floats and entries, the step table
 * supplies factors and tolerances for reference counts and checks, and verdicts end up in numbered
 * report lines. Each test builds its own input and shares no changing state with the others, so
 * their order does not matter. The step numbers tie the parts together: a step's line in the table
 * is the index at which its text stands in the report.
 */
#include "common/numbers.h"
#include "instruments/custom/v6195_model.h"
#include "instruments/custom/v6195_report.h"
#include "link/modbus_master.h"
#include "support/app_fixture.h"

#include <QLocale>
#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace v6195_model_tests {

using namespace v6195;

// The first word holds sign, exponent and upper mantissa of an IEEE 754 single. 0x41A0 0x0000 has
// exponent 131 and mantissa 1.25, thus 1.25 * 2^4 = 20.
TEST(V6195Model, FloatsComeUpperHalfFirst) {
    EXPECT_FLOAT_EQ(register_float(0x41A0, 0x0000), 20.0f);
    EXPECT_FLOAT_EQ(register_float(0x41C8, 0x0000), 25.0f);
    EXPECT_FLOAT_EQ(register_float(0x4348, 0x0000), 200.0f);
    // The one case with a filled lower half: without 0xC000 the result would be 996 instead of
    // 999.
    EXPECT_FLOAT_EQ(register_float(0x4479, 0xC000), 999.0f);
    EXPECT_EQ(format_pattern(register_float(0x41A0, 0x0000), QStringLiteral("0.#0")),
              QStringLiteral("20.00"));
}

// The first character fills the high byte and the second the low byte: 'A' is 0x41 and '0' is
// 0x30, so "A0" becomes 0x4130.
TEST(V6195Model, CommandWordsCarryTheFirstCharacterHigh) {
    EXPECT_EQ(command_word("A0"), 0x4130);
    EXPECT_EQ(command_word("A6"), 0x4136);
    EXPECT_EQ(command_word("A9"), 0x4139);
    EXPECT_EQ(command_word("AA"), 0x4141);
    EXPECT_EQ(command_word("AE"), 0x4145);
    EXPECT_EQ(command_word("AI"), 0x4149);
}

// An entry may be meant as signed or unsigned, so the accepted span runs from -32768 to 65535, and
// "-1" and "65535" give the same word 0xFFFF. Outer blanks and a zero fraction are accepted; a
// real fraction, a decimal comma, hex notation and empty text are not.
TEST(V6195Model, RegisterEntriesAreWholeNumbersOfSixteenBits) {
    const struct {
        const char* text;
        // Empty means the entry is refused, which keeps a refusal apart from the valid word 0.
        std::optional<quint16> word;
    } cases[] = {
        {"0", 0},          {"-1", 0xFFFF},    {"-32768", 0x8000}, {"32767", 0x7FFF},
        {"40000", 0x9C40}, {"65535", 0xFFFF}, {" 17236 ", 17236}, {"12.0", 12},
        {"65536", {}},     {"-32769", {}},    {"12.5", {}},       {"1,5", {}},
        {"", {}},          {"abc", {}},       {"0x10", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(register_entry(QString::fromLatin1(c.text)), c.word) << c.text;
}

TEST(V6195Model, TheLogKeepsItsLast32768Characters) {
    // The joined text has 32760 + 29 = 32789 characters, so a limit of 32768 drops the oldest 21
    // and leaves the new line whole.
    const QString log(32760, QLatin1Char('x'));
    const QString line(20, QLatin1Char('y')); // with CR LF and "Error: " 29 more
    const QString out = with_error_line(log, line);
    EXPECT_EQ(out.size(), kLogLimit);
    EXPECT_EQ(out, (log + QStringLiteral("\r\nError: ") + line).right(kLogLimit));
    EXPECT_TRUE(out.endsWith(QStringLiteral("\r\nError: ") + line));

    EXPECT_EQ(with_error_line(QStringLiteral("a"), QStringLiteral("Task 2 has timed out.")),
              QStringLiteral("a\r\nError: Task 2 has timed out."));
    // Protocol lines have no limit and no prefix.
    const QString full(kLogLimit, QLatin1Char('z'));
    // The log is already at the limit here and still grows by six characters, CR LF and "line",
    // with nothing cut at the front.
    EXPECT_EQ(with_protocol_line(full, QStringLiteral("line")), full + QStringLiteral("\r\nline"));
}

// Task and code are worded independently: a task other than 1 or 2 becomes "Unknown task", and the
// line error, being neither a timeout nor a read error, becomes "unknown error".
TEST(V6195Model, FailuresAreToldByTaskAndCode) {
    const struct {
        int task;
        int code;
        const char* text;
    } cases[] = {
        {2, ModbusMaster::kTimeout, "Task 2 has timed out."},
        {1, ModbusMaster::kTimeout, "Task 1 has timed out."},
        {2, ModbusMaster::kReadError, "Task 2 read error."},
        {0, ModbusMaster::kTimeout, "Unknown task has timed out."},
        {3, ModbusMaster::kReadError, "Unknown task read error."},
        {1, ModbusMaster::kLineError, "Task 1 unknown error."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure_text(c.task, c.code), QString::fromLatin1(c.text));
}

// A count is the reference times the step's factor, rounded, and must fit a signed 16-bit word.
// For A6 the factor 100 turns 150.125 into 15012.5 and then 15012, while 150.135 goes to 15014,
// the even neighbour in both cases. 327.67 just fits as 32767; 400 would need 40000 and yields no
// count.
TEST(V6195Model, ReferenceCountsRoundHalvesToEven) {
    const CalibrationStep& a6 = step_by_command("A6");
    const CalibrationStep& a7 = step_by_command("A7");
    const CalibrationStep& ab = step_by_command("AB");
    const CalibrationStep& ac = step_by_command("AC");
    const CalibrationStep& ad = step_by_command("AD");
    // The loop below chooses the correction by this flag. Without it, 20 at AB would count as 2000
    // instead of 16.949 * 100 = 1695, so the test stops here at once.
    ASSERT_TRUE(ab.corrected);
    EXPECT_NEAR(corrected_10_percent(20), 16.949, 0.0005);
    const struct {
        const CalibrationStep& step;
        double reference;
        std::optional<qint16> count;
    } cases[] = {
        {ab, 20, 1695},       {ab, 15, 1266},      {ab, 25, 2128},  {a6, 200, 20000},
        {ac, 200, 2000},      {a7, 2.5, 25000},    {ad, 2.5, 2500}, {a6, 150.125, 15012},
        {a6, 150.135, 15014}, {a6, 327.67, 32767}, {a6, 400, {}},   {a7, 4, {}},
        {ab, 0, {}}, // 0/0: no count
    };
    for (const auto& c : cases) {
        // The correction comes before the scaling, because reference_count only multiplies and
        // rounds the value it is given.
        const double value = c.step.corrected ? corrected_10_percent(c.reference) : c.reference;
        EXPECT_EQ(reference_count(value, c.step.countFactor), c.count)
            << c.step.command << " " << c.reference;
    }
}

// The tolerance is an absolute distance, not a percentage: 197.99 lies 2.01 away from 200 and
// fails, although 2 percent of 200 would allow 4.
TEST(V6195Model, ToleranceIncludesBothLimits) {
    EXPECT_TRUE(within_tolerance(200, 198.00, 2));
    EXPECT_FALSE(within_tolerance(200, 197.99, 2));
    EXPECT_TRUE(within_tolerance(200, 202.00, 2));
    EXPECT_TRUE(within_tolerance(2000, 2000.00, 20));
    EXPECT_TRUE(within_tolerance(40, 40.5, 0.5));
    EXPECT_FALSE(within_tolerance(40, 40.51, 0.5));
    EXPECT_TRUE(within_tolerance(40, 39.5, 0.5));
}

TEST(V6195Model, StepsFollowTheirTable) {
    // These arrays run parallel to the step table. A step added there needs an entry in each of
    // them, since kStepCount bounds the loop that indexes them.
    const char* const order[] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6",
                                 "A7", "A8", "A9", "AB", "AC", "AD", "AE"};
    // The registers cannot be derived from the commands by a fixed offset: from A9 to AB the
    // command skips one value, but the register skips two, from 113 to 116.
    const int results[] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116, 117, 118, 119};
    // Zero marks a step without a check. The 100 % points come first in the table and take the
    // even lines, the 10 % points the odd ones, so the report shows 10 % before 100 % within each
    // range.
    const int lines[] = {0, 0, 0, 0, 0, 0, 16, 18, 20, 22, 15, 17, 19, 21};
    const int ranges[] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 1, 2, 3, 4};
    // Both points of a range share one tolerance, which grows tenfold from range to range.
    const double tolerances[] = {0, 0, 0, 0, 0, 0, 2, 20, 200, 2000, 2, 20, 200, 2000};
    for (int i = 0; i < kStepCount; ++i) {
        const CalibrationStep& s = steps()[i];
        EXPECT_STREQ(s.command, order[i]);
        EXPECT_EQ(s.resultRegister, results[i]) << s.command;
        // The line number is compared only for checked steps; what an unchecked step holds there
        // is left open.
        EXPECT_EQ(s.checked() ? s.line : 0, lines[i]) << s.command;
        EXPECT_EQ(s.rangeCode, ranges[i]) << s.command;
        EXPECT_EQ(s.tolerance, tolerances[i]) << s.command;
        // The first six steps, A0 to A5, have no reference to count; from A6 on each step has one.
        EXPECT_EQ(s.countReference.has_value(), i >= 6) << s.command;
    }
}

TEST(V6195Report, StepLinesSayWhatTheCheckFound) {
    const struct {
        int line;
        const char* reference;
        const char* measured;
        bool passed;
        const char* text;
    } cases[] = {
        {16, "200", "199.80", true,
         " Conductivity, range 200uS @ 100%, reference value: 200uS, measured value: 199.80uS OK"},
        {16, "200", "197.99", false,
         " Conductivity, range 200uS @ 100%, reference value: 200uS, measured value: 197.99uS "
         "NOT OK"},
        {15, "20", "20.10", true,
         " Conductivity, range 200uS @ 10%, reference value: 20uS, measured value: 20.10uS OK"},
        {18, "2", "2000.00", true,
         " Conductivity, range 2mS @ 100%, reference value: 2mS, measured value: 2.000mS OK"},
        {19, "2", "1995.5", true,
         " Conductivity, range 20mS @ 10%, reference value: 2mS, measured value: 1.996mS OK"},
        {20, "20", "19950.00", false,
         " Conductivity, range 20mS @ 100%, reference value: 20mS, measured value: 19.95mS NOT OK"},
        {22, "200", "199960", true,
         " Conductivity, range 200mS @ 100%, reference value: 200mS, measured value: 200.0mS OK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(protocol_line(c.line, QString::fromLatin1(c.reference),
                                QString::fromLatin1(c.measured), c.passed),
                  QString::fromLatin1(c.text));
}

// The verdict has three states: passed, failed and not checked. The last one prints neither OK nor
// NOT OK.
TEST(V6195Report, TemperatureLinesCarryAVerdictOnlyAfterACheck) {
    EXPECT_EQ(temperature_line(0, QStringLiteral("0.20"), true),
              QStringLiteral(" Temperature 0 Deg C: 0.20 OK"));
    EXPECT_EQ(temperature_line(40, QStringLiteral("40.51"), false),
              QStringLiteral(" Temperature 40 Deg C: 40.51 NOT OK"));
    EXPECT_EQ(temperature_line(80, QStringLiteral("80.0"), std::nullopt),
              QStringLiteral(" Temperature 80 Deg C: 80.0"));
}

TEST(V6195Report, FillsItsLinesAndKeepsTheSteps) {
    ProtocolLines lines;
    lines[16] = QStringLiteral("step 16");
    lines[25] = QStringLiteral("stale");
    ReportHeader h;
    h.when = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    h.type = QStringLiteral("3");
    h.serial = QStringLiteral("123");
    h.hardware = QStringLiteral("10002");
    h.firmware = QStringLiteral("10100");
    h.reg201 = QStringLiteral("-1");
    h.reg202 = QStringLiteral("8");
    h.reg203 = QStringLiteral("2");
    h.temperature[0] = QStringLiteral("0.10");
    h.temperaturePassed[0] = true;
    h.temperature[1] = QStringLiteral("40.60");
    h.temperaturePassed[1] = false;
    fill_report(lines, h);
    // Date and time are expected in the system's short format, so the test holds on machines with
    // different regional settings.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(lines[0], QString(74, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral(" Measurement Protocol, ZSK Condictivity Transmitter"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral(" Date: ") +
                            locale.toString(h.when.date(), QLocale::ShortFormat) +
                            QStringLiteral(", Time: ") +
                            locale.toString(h.when.time(), QLocale::ShortFormat));
    EXPECT_EQ(lines[4], QStringLiteral(" Type: 3"));
    EXPECT_EQ(lines[5], QStringLiteral(" Serial No: 123"));
    EXPECT_EQ(lines[6], QStringLiteral(" Hardware Version: 10002"));
    EXPECT_EQ(lines[7], QStringLiteral(" Firmware Version: 10100"));
    EXPECT_EQ(lines[8], QStringLiteral(" Register 201: -1"));
    EXPECT_EQ(lines[9], QStringLiteral(" Register 202: 8"));
    EXPECT_EQ(lines[10], QStringLiteral(" Register 203: 2"));
    EXPECT_EQ(lines[11], QString(74, QLatin1Char('-')));
    EXPECT_EQ(lines[12], QStringLiteral(" Temperature 0 Deg C: 0.10 OK"));
    EXPECT_EQ(lines[13], QStringLiteral(" Temperature 40 Deg C: 40.60 NOT OK"));
    // The third temperature was never set, so its line ends after the label, with no value and no
    // verdict.
    EXPECT_EQ(lines[14], QStringLiteral(" Temperature 80 Deg C: "));
    EXPECT_EQ(lines[16], QStringLiteral("step 16"));
    EXPECT_EQ(lines[25], QString());
    EXPECT_EQ(lines[30], QStringLiteral("EOF"));
    // One zero is put in front whatever the length. Padding to four digits would leave 1234
    // unchanged, which the second case rules out.
    EXPECT_EQ(report_file_name(QStringLiteral("123")), QStringLiteral("V6195_0123.TXT"));
    EXPECT_EQ(report_file_name(QStringLiteral("1234")), QStringLiteral("V6195_01234.TXT"));
}

} // namespace v6195_model_tests
