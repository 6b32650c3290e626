/*
 * Checks typed numbers in three steps: parse_number turns text into a number, evaluate_number
 * holds it against a NumberRule, and a QLineEdit is then rewritten and its user told through
 * message boxes. The first two steps run on plain tables without a widget. The field tests share
 * one rule, change its bounds where needed, and queue the box answers before the text is checked.
 */
#include "common/entry_rules.h"

#include "common/shared.h"
#include "support/fixture.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using Outcome = NumberCheck::Outcome;

// One separator of either kind is read as the decimal point, and a second one makes the text no
// number. So "1,000.5" is refused rather than read as a thousand and a half. A leading blank
// passes, an inner one does not.
TEST(ParseNumber, TakesCommaAndPointAlikeAsTheDecimalSeparator) {
    const struct {
        const char* typed;
        std::optional<double> number;
    } cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" -0,25", -0.25},
        {",5", 0.5},
        {"5,", 5.0},
        {"+1,5e2", 150.0},
        {"1,2,3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"1,000.5", std::nullopt},
        {"1.000,5", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"abc", std::nullopt},
        {"1 5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_number(QString::fromUtf8(c.typed)), c.number) << c.typed;
}

TEST(EvaluateNumber, OutcomesValuesAndShownTexts) {
    NumberRule r;
    r.low = 0;
    r.high = 22;
    r.fallback = 20;
    r.decimals = 2;
    // Both bounds belong to the interval: 22 is accepted, 22.01 is moved to 22. Text that is no
    // number, the empty one included, takes the fallback of 20. The value of "1.005" stays
    // unrounded while its text is "1.01"; the nearest double lies just under 1.005, so cutting or
    // rounding the binary value would show "1.00".
    const struct {
        const char* typed;
        Outcome outcome;
        double value;
        const char* shown;
    } cases[] = {
        {"12.5", Outcome::Accepted, 12.5, "12.50"}, {"22", Outcome::Accepted, 22, "22.00"},
        {"0", Outcome::Accepted, 0, "0.00"},        {"22.01", Outcome::Above, 22, "22.00"},
        {"-1", Outcome::Below, 0, "0.00"},          {"abc", Outcome::NotANumber, 20, "20.00"},
        {"", Outcome::NotANumber, 20, "20.00"},     {"1.005", Outcome::Accepted, 1.005, "1.01"},
    };
    for (const auto& c : cases) {
        const NumberCheck got = evaluate_number(QString::fromUtf8(c.typed), r);
        EXPECT_EQ(got.outcome, c.outcome) << c.typed;
        EXPECT_DOUBLE_EQ(got.value, c.value) << c.typed;
        EXPECT_EQ(got.text, QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(EvaluateNumber, SubstitutesAndHalfEvenShowWhatIsWritten) {
    NumberRule r;
    r.low = -10;
    r.high = 10;
    // With below and above set, a number outside takes these instead of the bound it missed: -11
    // becomes 0, not -10, and 11 becomes 5, not 10.
    r.below = 0;
    r.above = 5;
    r.decimals = 1;
    r.halfEven = true;
    EXPECT_DOUBLE_EQ(evaluate_number("-11", r).value, 0);
    EXPECT_DOUBLE_EQ(evaluate_number("11", r).value, 5);
    // 1.25 is stored as 12 tenths (half to even); the field shows that.
    const NumberCheck c = evaluate_number("1.25", r);
    EXPECT_EQ(c.parts, 12);
    EXPECT_EQ(c.text, QStringLiteral("1.2"));
    // 1.25 is exact in binary, so 12.5 tenths is a true tie. Without half to even it goes up to 13
    // tenths.
    r.halfEven = false;
    EXPECT_EQ(evaluate_number("1.25", r).text, QStringLiteral("1.3"));
}

TEST(EvaluateNumber, BothBoundsTestedOnTheTypedNumberWhenAsked) {
    // A span too small for its smallest step: low above high.
    NumberRule r;
    r.low = 1;
    r.high = 0.5;
    const struct {
        const char* typed;
        Outcome plain;
        Outcome both;
        double value; // with both bounds tested
    } cases[] = {
        {"0.7", Outcome::Below, Outcome::BelowAndAbove, 0.5},
        {"0.2", Outcome::Below, Outcome::Below, 1},
        {"2", Outcome::Above, Outcome::Above, 0.5},
    };
    // LowerElseUpper stops at the first bound missed: 0.7 is under 1, so the upper bound of 0.5 is
    // not reported. LowerThenUpper holds the typed number against both, and the upper one decides
    // the value, 0.5. The moved value is not tested again: 0.2 becomes 1, which is over 0.5, yet
    // the outcome stays Below.
    for (const auto& c : cases) {
        r.order = NumberRule::BoundOrder::LowerElseUpper;
        EXPECT_EQ(evaluate_number(c.typed, r).outcome, c.plain) << c.typed;
        r.order = NumberRule::BoundOrder::LowerThenUpper;
        const NumberCheck got = evaluate_number(c.typed, r);
        EXPECT_EQ(got.outcome, c.both) << c.typed;
        EXPECT_DOUBLE_EQ(got.value, c.value) << c.typed;
    }
    // In a sound interval the flag changes nothing.
    r.low = 0;
    // The rule still has LowerThenUpper from the last turn of the loop. With low under high no
    // number can miss both bounds, so the combined outcome cannot arise.
    r.high = 10;
    EXPECT_EQ(evaluate_number("11", r).outcome, Outcome::Above);
    EXPECT_EQ(evaluate_number("-1", r).outcome, Outcome::Below);
    EXPECT_EQ(evaluate_number("5", r).outcome, Outcome::Accepted);
}

TEST(EvaluateNumber, UpperBoundFirstThenTheLowerOneHasTheLastWord) {
    // A lower bound taken from another field may lie above the upper one.
    NumberRule r;
    r.low = 21;
    r.high = 20;
    r.decimals = 2;
    r.order = NumberRule::BoundOrder::UpperThenLower;
    // Here the lower bound is tested on the moved value: 30 is over 20 and becomes 20, which is
    // under 21 and becomes 21. The typed 30 alone would not be below anything.
    const NumberCheck over = evaluate_number("30", r);
    EXPECT_EQ(over.outcome, Outcome::AboveAndBelow);
    EXPECT_DOUBLE_EQ(over.value, 21);
    EXPECT_EQ(evaluate_number("20.5", r).outcome, Outcome::AboveAndBelow);
    // 20 equals the upper bound and so is not above it; only the lower bound moves it, and the
    // outcome names that single move.
    const NumberCheck atHigh = evaluate_number("20", r);
    EXPECT_EQ(atHigh.outcome, Outcome::Below);
    EXPECT_DOUBLE_EQ(atHigh.value, 21);
    // In a sound interval the order changes nothing.
    r.low = 0;
    EXPECT_EQ(evaluate_number("30", r).outcome, Outcome::Above);
    EXPECT_EQ(evaluate_number("-1", r).outcome, Outcome::Below);
    EXPECT_EQ(evaluate_number("7", r).outcome, Outcome::Accepted);
}

class NumberField : public DyroTest {
protected:
    // Each call builds a new rule, so a test can shift its bounds without touching another test.
    // No substitutes are set for below and above, which leaves the bounds themselves as the
    // corrected values.
    NumberRule rule() const {
        NumberRule r;
        r.low = 0;
        r.high = 130;
        r.fallback = 25;
        r.decimals = 1;
        r.invalidText = QStringLiteral("Nur Temperaturen zwischen 0.0 und 130.0 möglich!");
        r.invalidTitle = QStringLiteral("Ungültige Eingabe");
        r.aboveText = QStringLiteral("zu hoch");
        r.belowText = QStringLiteral("zu tief");
        r.adjustTitle = QStringLiteral("Wert wird angepasst");
        return r;
    }
};

TEST_F(NumberField, FocusOutChecksRewritesAndTells) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    QList<NumberCheck> seen;
    // The callback gets the result of each check, accepted ones too, which is why three entries
    // give three results but only two boxes.
    watch_number(field, rule(), [&](const NumberCheck& c) { seen << c; });

    // The answer has to be waiting before the text is entered, because the box comes up and is
    // answered while enter_text runs.
    boxes.answer(PromptAnswer::Ok);
    enter_text(field, QStringLiteral("140"));
    EXPECT_EQ(field->text(), QStringLiteral("130.0"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("zu hoch"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Wert wird angepasst"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);

    boxes.answer(PromptAnswer::Ok);
    // Text that is no number takes the fallback of 25 and the invalid title with a critical icon,
    // unlike the information box of a moved value.
    enter_text(field, QStringLiteral("warm"));
    EXPECT_EQ(field->text(), QStringLiteral("25.0"));
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Ungültige Eingabe"));
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);

    // 212.5 tenths is a tie again, and this rule leaves halfEven as it is by default: the field
    // shows 21.3, where half to even would give 21.2. No answer is queued, since no box is due.
    enter_text(field, QStringLiteral("21.25"));
    EXPECT_EQ(field->text(), QStringLiteral("21.3"));
    EXPECT_EQ(boxes.shown().size(), 2) << "an accepted value tells nothing";
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.at(2).outcome, Outcome::Accepted);
}

TEST_F(NumberField, BothBoundsShowBothBoxesInOrder) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    // With low at 1 and high at 0, the entry 0.5 misses both bounds. Each miss has a box of its
    // own, so two answers are queued, and the upper bound, tested last, leaves 0.0 in the field.
    NumberRule r = rule();
    r.low = 1;
    r.high = 0;
    r.order = NumberRule::BoundOrder::LowerThenUpper;
    watch_number(field, r);
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    enter_text(field, QStringLiteral("0.5"));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("zu tief"), QStringLiteral("zu hoch")}));
    EXPECT_EQ(field->text(), QStringLiteral("0.0"));
}

TEST_F(NumberField, CrossedBoundsTellBothMovesInTheirOrder) {
    QLineEdit field;
    NumberRule r = rule();
    // The upper bound stays at 130 from rule(), so 150 goes down to 130 and then up to 140.
    r.low = 140;
    r.order = NumberRule::BoundOrder::UpperThenLower;
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    field.setText(QStringLiteral("150"));
    // The check is called directly on a field without a window, so neither focus nor watch_number
    // takes part.
    check_number_field(&field, r);
    EXPECT_EQ(field.text(), QStringLiteral("140.0"));
    EXPECT_EQ(boxes.texts(), QStringList({"zu hoch", "zu tief"}));
}

} // namespace
