/*
 * Exercises the number rules behind the V5537 range entries without opening a window. Stored words
 * become text through a full scale picked by a setting, and typed fields go as strings into check
 * functions that return both texts and say whether a range message is due; the input check also
 * returns the setting and its step. The question about a too small span goes through a callback,
 * so SpanAnswer can give the reply and count how often it was asked. The cases share no state:
 * each row builds its own answer object.
 */
#include "instruments/transducer/v5537_calibration.h"
#include "instruments/transducer/v5537_range_rules.h"
#include "instruments/transducer/v5537_words.h"

#include <QSet>
#include <gtest/gtest.h>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace transducer_range_rules_tests {
namespace {

using namespace v5537;

// The span box's answer, and whether it was asked at all.
struct SpanAnswer {
    // Returned by the callback: true accepts the adjusted span, false takes the standard values.
    bool ok = true;
    int asked = 0;
    // The lambda captures this, so the SpanAnswer must stay in place and outlive the check that
    // calls the function.
    std::function<bool()> fn() {
        return [this] {
            ++asked;
            return ok;
        };
    }
};

TEST(V5537Words, FieldsAndWordsConvertBySetting) {
    // A word counts ten-thousandths of the full scale, which is 20 for setting 0, 1 for setting 1
    // and 10 for setting 2. Word 2222 at setting 1 is 0.2222 and shows as 0.22.
    const struct {
        int setting;
        qint32 word;
        const char* text;
    } cases[] = {
        {0, 2000, "4.00"},  {0, 10000, "20.00"}, {1, 111, "0.01"},    {1, 2222, "0.22"},
        {1, 10000, "1.00"}, {2, 2222, "2.22"},   {2, 10000, "10.00"}, {0, 0, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(range_text(c.word, *full_scale(c.setting)), c.text) << c.setting;
    }
    // Halves go to even: 0.00005 V of 1 V is 0.5 parts.
    EXPECT_EQ(range_word(0.00005, 1), 0);
    // 1.5 parts go to the even 2, while the 0.5 parts above go to 0; rounding halves up would turn
    // that 0 into 1.
    EXPECT_EQ(range_word(0.00015, 1), 2);
    EXPECT_EQ(range_word(0.01, 1), 100);
    EXPECT_EQ(range_word(4.3, 20), 2150);
    EXPECT_EQ(range_word(10, 10), 10000);
    // Settings outside 0 to 2 have no full scale, so a caller must test the optional before
    // dereferencing it.
    EXPECT_FALSE(full_scale(3));
    EXPECT_FALSE(full_scale(-1));
}

TEST(V5537Words, OpeningKeepsWordsWithinTheirBounds) {
    EXPECT_EQ(loaded_range_word(-1), 0);
    EXPECT_EQ(loaded_range_word(12000), 10000);
    EXPECT_EQ(loaded_range_word(5000), 5000);
    // The lower bound of a stored frequency is -1, not 0, so a stored -1 survives loading. Typed
    // text is stricter: frequency_part refuses "-1".
    EXPECT_EQ(loaded_frequency(-1), -1);
    EXPECT_EQ(loaded_frequency(-300), -1);
    EXPECT_EQ(loaded_frequency(9000), 8000);
    EXPECT_EQ(loaded_frequency(2000), 2000);
}

TEST(V5537Words, TheMapHasOneRowPerWordAndTheStepsTheirWords) {
    EXPECT_EQ(std::size(kWords), 18u);
    EXPECT_EQ(word_entry(kInputSetting).high, 2);
    // The order of the steps counts, not just their membership: the demo values 11, 22, 33 and 44
    // follow the position in the list.
    const QList<CalibrationStep> zero = steps_of("But_Zero");
    ASSERT_EQ(zero.size(), 4);
    const int zeroWords[] = {9, 5, 7, 1};
    const char* zeroCommands[] = {"A0", "A2", "A4", "A6"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zero[i].word, zeroWords[i]);
        EXPECT_STREQ(zero[i].command, zeroCommands[i]);
        EXPECT_EQ(zero[i].demoValue, 11 * (i + 1));
    }
    // Every capture command stores exactly one word, none twice.
    QSet<int> words;
    for (const CalibrationStep& s : calibration_steps())
        words.insert(s.word);
    // Word 0 and words 11 to 17 are absent, so a capture step for one of them would fail here.
    EXPECT_EQ(words, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// One percent of 20 is 0.20, and 4.00 to 4.10 spans just 0.10. The field under check moves away
// from the other one: the end to 4.10 + 0.20 = 4.30, the start to 4.00 - 0.20 = 3.80. Declining
// sets both fields, whichever was checked.
TEST(V5537InputCheck, ASpanBelowOnePercentIsWidenedOrReset) {
    const struct {
        RangeEnd field;
        bool ok;
        const char* start;
        const char* end;
    } cases[] = {
        {RangeEnd::End, true, "4.00", "4.30"},
        {RangeEnd::Start, true, "3.80", "4.10"},
        {RangeEnd::End, false, "0.00", "20.00"},
        {RangeEnd::Start, false, "0.00", "20.00"},
    };
    for (const auto& c : cases) {
        SpanAnswer answer{c.ok};
        const InputCheck r = check_input_field(c.field, "4.00", "4.10", 0, 20, answer.fn());
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(r.startText, c.start) << c.ok;
        EXPECT_EQ(r.endText, c.end) << c.ok;
        EXPECT_FALSE(r.rangeBox);
        EXPECT_EQ(r.setting, 0);
    }
    // A start at 0 cannot move down: it moves up by a step instead.
    SpanAnswer ok;
    EXPECT_EQ(check_input_field(RangeEnd::Start, "0", "0.1", 0, 20, ok.fn()).startText, "0.20");
    // At the top, 20 + 0.20 would pass the full scale, so the end goes down to 19.80.
    EXPECT_EQ(check_input_field(RangeEnd::End, "19.9", "20", 0, 20, ok.fn()).endText, "19.80");
    // Exactly one step is no span error.
    SpanAnswer none;
    // The comparison is strict, and the binary rounding of 4.20 - 4.00 or 0.51 - 0.5 must not
    // bring up the question.
    check_input_field(RangeEnd::End, "4.00", "4.20", 0, 20, none.fn());
    check_input_field(RangeEnd::End, "0.5", "0.51", 1, 1, none.fn());
    EXPECT_EQ(none.asked, 0);
}

// The threshold depends on the field under check: a typed end is compared with 1, a standing end
// with 1.01. That is why an end of 1 gives setting 2 in the second row but setting 1 in the third.
TEST(V5537InputCheck, AVoltageSettingFollowsTheFields) {
    const struct {
        RangeEnd field;
        int setting;
        const char* start;
        const char* end;
        int expected;
    } cases[] = {
        {RangeEnd::End, 2, "0", "0.5", 1},    // below 1 V: the 1 V range
        {RangeEnd::End, 1, "0", "1", 2},      // an exact 1 typed: the 10 V range
        {RangeEnd::Start, 2, "0", "1.00", 1}, // the end showing 1.00 is below 1.01
        {RangeEnd::Start, 1, "0", "1.02", 2}, // the other field beyond 1.01
        {RangeEnd::End, 0, "0", "0.5", 0},    // a current setting stays
    };
    for (const auto& c : cases) {
        SpanAnswer answer;
        const double limit = *full_scale(c.setting);
        const InputCheck r =
            check_input_field(c.field, c.start, c.end, c.setting, limit, answer.fn());
        EXPECT_EQ(r.setting, c.expected) << c.start << " " << c.end;
        // The step belongs to the setting returned, not to the one passed in with its limit.
        EXPECT_DOUBLE_EQ(r.step, one_percent_step(c.expected));
    }
}

// A start falls back to 0.00 and an end to 20.00, with the message flagged. 12.345 is in range, so
// it is just formatted to two decimals, without a message.
TEST(V5537InputCheck, OutOfRangeOrNoNumberTakesTheSubstitute) {
    const struct {
        RangeEnd field;
        const char* typed;
        const char* start;
        const char* end;
    } cases[] = {
        {RangeEnd::End, "25", "0.00", "20.00"},     {RangeEnd::Start, "-1", "0.00", "20.00"},
        {RangeEnd::Start, "abc", "0.00", "20.00"},  {RangeEnd::End, "", "0.00", "20.00"},
        {RangeEnd::End, "12.345", "0.00", "12.35"},
    };
    for (const auto& c : cases) {
        SpanAnswer answer;
        const QString typed = QString::fromUtf8(c.typed);
        const bool start = c.field == RangeEnd::Start;
        const InputCheck r = check_input_field(c.field, start ? typed : "0", start ? "20" : typed,
                                               0, 20, answer.fn());
        // The other field stays as it was typed.
        EXPECT_EQ(r.startText, start ? QString(c.start) : QString("0")) << c.typed;
        EXPECT_EQ(r.endText, start ? QString("20") : QString(c.end)) << c.typed;
        EXPECT_EQ(r.rangeBox, QString(c.typed) != "12.345") << c.typed;
        // Each result leaves a span far above 0.20, so the span question does not come up.
        EXPECT_EQ(answer.asked, 0) << c.typed;
    }
    EXPECT_EQ(range_message(20), "Es sind nur Werte zwischen 0 und 20 möglich!");
    EXPECT_EQ(range_message(1), "Es sind nur Werte zwischen 0 und 1 möglich!");
    EXPECT_EQ(range_message(8000), "Es sind nur Werte zwischen 0 und 8000 möglich!");
}

// The step is 10 and the bounds are 0 and 8000. For 5 to 8, 5 - 10 falls below 0, so the start
// goes up to 15; 8000 + 10 passes the top, so the end goes down to 7990. Declining gives 0 and
// 2000, whereas an end out of range or unreadable becomes 8000.
TEST(V5537FrequencyCheck, SpansBoundsAndRounding) {
    const struct {
        RangeEnd field;
        const char* start;
        const char* end;
        bool ok;
        const char* startAfter;
        const char* endAfter;
        int asked;
        bool rangeBox;
    } cases[] = {
        {RangeEnd::Start, "5", "8", true, "15", "8", 1, false},
        {RangeEnd::End, "7995", "8000", true, "7995", "7990", 1, false},
        {RangeEnd::End, "100", "105", true, "100", "115", 1, false},
        {RangeEnd::Start, "100", "105", false, "0", "2000", 1, false},
        {RangeEnd::End, "0", "9000", true, "0", "8000", 0, true},
        {RangeEnd::Start, "9000", "2000", true, "0", "2000", 0, true},
        {RangeEnd::Start, "100.6", "2000", true, "101", "2000", 0, false},
        {RangeEnd::Start, "-1", "2000", true, "0", "2000", 0, true},
        {RangeEnd::End, "0", "x", true, "0", "8000", 0, true},
    };
    for (const auto& c : cases) {
        SpanAnswer answer{c.ok};
        const FrequencyCheck r = check_frequency_field(c.field, c.start, c.end, 2000, answer.fn());
        EXPECT_EQ(r.startText, c.startAfter) << c.start << " " << c.end;
        EXPECT_EQ(r.endText, c.endAfter) << c.start << " " << c.end;
        EXPECT_EQ(answer.asked, c.asked) << c.start << " " << c.end;
        EXPECT_EQ(r.rangeBox, c.rangeBox) << c.start << " " << c.end;
    }
    EXPECT_EQ(frequency_part("101"), 101);
    // Text out of bounds or empty yields no value, not a clamped one.
    EXPECT_FALSE(frequency_part("-1"));
    EXPECT_FALSE(frequency_part("8001"));
    EXPECT_FALSE(frequency_part(""));
}

TEST(V5537Programming, TheAccuracyWarningBelowNinePointNinePercent) {
    // The third argument is one percent of the full scale: 1 / 0.2 is 5 percent and 0.09 / 0.01 is
    // 9, both warned about, while 2 / 0.2 and 0.1 / 0.01 reach 10 and pass.
    EXPECT_TRUE(accuracy_warning_due(0, 1, 0.2));     // 0 to 1 mA
    EXPECT_FALSE(accuracy_warning_due(0, 2, 0.2));    // 0 to 2 mA
    EXPECT_TRUE(accuracy_warning_due(0, 0.09, 0.01)); // 0 to 0.09 V
    EXPECT_FALSE(accuracy_warning_due(0, 0.1, 0.01));
}

TEST(V5537Programming, MessagesJoinTheirLinesWithCrLf) {
    const v5537::RangeMessage span = input_span_message();
    EXPECT_EQ(span.text.de, "Die Differenz zwischen Null und Maximum ist kleiner als 1%\r\n"
                            "Sie haben folgende Optionen\r\n\r\n"
                            "OK:      Es wird 1% zum effektiv nötigen Messwert hinzugezählt\r\n\r\n"
                            "Abbruch: Mit Standardwerte weitermachen");
    EXPECT_EQ(span.title.en, "Error: Difference between Zero and Max. too small");
    // Splitting counts blank lines too: the German span text above would give six parts, two of
    // them empty.
    EXPECT_EQ(frequency_span_message().text.en.split("\r\n").size(), 6);
    const v5537::RangeMessage accuracy = accuracy_message();
    EXPECT_EQ(accuracy.title.de, "Achtung: Messgenauigkeit!");
    EXPECT_EQ(accuracy.text.de.split("\r\n").size(), 7);
    EXPECT_TRUE(accuracy.text.en.endsWith("\r\n\r\nAbbruch: Adjust a new input signal"));
}

} // namespace
} // namespace transducer_range_rules_tests
