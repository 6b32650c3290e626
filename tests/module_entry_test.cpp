/*
 * Tests how a typed calibration value is judged, limited and shown, and how long the module waits
 * last. The plain tests give evaluate_module_entry a text and a ModuleEntry, then compare the
 * returned ModuleCheck and the shown text. The widget tests put such entries behind a QLineEdit,
 * where check_module_entry raises boxes and watch_module_reading acts once the focus leaves; the
 * answer to a box is scripted before the step that raises it. The wait tests set the link's timing
 * and measure real elapsed time, so their limits leave some slack.
 */
#include "instruments/calibration/module_entry.h"

#include "common/back_color.h"
#include "common/shared.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/calibration/step_highlight.h"
#include "support/link_fixture.h"
#include "support/widgets.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The number in high is the limit, not highText: 20.1 is accepted, and 30 comes back as 25.
ModuleEntry current() {
    ModuleEntry e;
    e.kind = ModuleEntry::Kind::Reading;
    e.low = 0;
    e.high = 25;
    e.substitute = 4.5;
    e.lowText = QStringLiteral("0.00");
    e.highText = QStringLiteral("20.00");
    // Four decimals are shown with this pattern, so the substitute 4.5 appears as 4.5000.
    e.pattern = QStringLiteral("0.###0");
    return e;
}

// Leaves kind at its default, which treats a number out of range differently from a Reading: 4096
// is replaced by the substitute 3800 instead of being moved to the limit 4095.
ModuleEntry raw4095() {
    ModuleEntry e;
    e.low = 0;
    e.high = 4095;
    e.substitute = 3800;
    e.lowText = QStringLiteral("0");
    e.highText = QStringLiteral("4095");
    e.pattern = QStringLiteral("####0");
    return e;
}

TEST(ModuleEntry, ReadingsAreBoundedAndShownInThePattern) {
    // For a reading, typedNumber and accepted are separate answers: 30 is a number but not
    // accepted and moves to 25, while abc is neither and takes the substitute 4.5.
    const struct {
        const char* typed;
        bool number;
        bool accepted;
        double value;
        const char* shown;
    } cases[] = {
        {"20.1", true, true, 20.1, "20.1000"}, {"30", true, false, 25, "25.0000"},
        {"-1", true, false, 0, "0.0000"},      {"abc", false, false, 4.5, "4.5000"},
        {"", false, false, 4.5, "4.5000"},     {"20.", true, true, 20, "20.0000"},
    };
    for (const auto& c : cases) {
        QString shown;
        const ModuleCheck got =
            evaluate_module_entry(QString::fromUtf8(c.typed), current(), &shown);
        EXPECT_EQ(got.typedNumber, c.number) << c.typed;
        EXPECT_EQ(got.accepted, c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(got.value, c.value) << c.typed;
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(ModuleEntry, AReadingTakesTheDecimalCommaAsWellAsThePoint) {
    QString shown;
    ModuleCheck got = evaluate_module_entry(QStringLiteral("4,02"), current(), &shown);
    EXPECT_TRUE(got.typedNumber);
    EXPECT_DOUBLE_EQ(got.value, 4.02);
    // The comma is an input form only; the shown text carries the point again.
    EXPECT_EQ(shown, QStringLiteral("4.0200"));
    got = evaluate_module_entry(QStringLiteral("4.02"), current(), &shown);
    EXPECT_DOUBLE_EQ(got.value, 4.02);
    EXPECT_EQ(shown, QStringLiteral("4.0200"));
}

TEST(ModuleEntry, AMeterReadingThatIsNoNumberKeepsWhatWasTyped) {
    const ModuleEntry meter = meter_current_entry(QStringLiteral("0.##0"));
    // Unlike with current(), a text that is no number stays in the field, even an empty one.
    // Numbers are still limited, so 30 becomes 25.000 and -1 becomes 0.000.
    const struct {
        const char* typed;
        bool number;
        const char* shown;
    } cases[] = {
        {"abc", false, "abc"},  {"", false, ""},       {"4,1", true, "4.100"},
        {"30", true, "25.000"}, {"-1", true, "0.000"},
    };
    for (const auto& c : cases) {
        QString shown;
        const ModuleCheck got = evaluate_module_entry(QString::fromUtf8(c.typed), meter, &shown);
        EXPECT_EQ(got.typedNumber, c.number) << c.typed;
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(ModuleEntry, FieldsKeepAValidTextAndSubstituteEverythingElse) {
    // A valid text stays exactly as typed: 0012.0 gives the value 12 but is not rewritten in the
    // pattern, whereas a reading turns "20." into 20.0000.
    const struct {
        const char* typed;
        bool accepted;
        double value;
        const char* shown;
    } cases[] = {
        {"12", true, 12, "12"},        {"4095", true, 4095, "4095"}, {"0012.0", true, 12, "0012.0"},
        {"4096", false, 3800, "3800"}, {"-1", false, 3800, "3800"},  {"abc", false, 3800, "3800"},
        {"", false, 3800, "3800"},
    };
    for (const auto& c : cases) {
        QString shown;
        const ModuleCheck got =
            evaluate_module_entry(QString::fromUtf8(c.typed), raw4095(), &shown);
        EXPECT_EQ(got.accepted, c.accepted) << c.typed;
        // For this kind typedNumber goes with accepted, so 4096 reports false although it is a
        // number.
        EXPECT_EQ(got.typedNumber, c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(got.value, c.value) << c.typed;
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.typed;
    }
}

class ModuleEntryBoxes : public LinkTest {};

TEST_F(ModuleEntryBoxes, EachOutcomeTellsItsBox) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setText(QStringLiteral("30"));
    boxes.answer(PromptAnswer::Ok);
    check_module_entry(box, current());
    // An ASSERT, since the lines below index the list and must not run when no box came.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wertanpassen"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);
    EXPECT_EQ(box->text(), QStringLiteral("25.0000"));

    box->setText(QStringLiteral("abc"));
    boxes.answer(PromptAnswer::Ok);
    // A text and a number out of range end alike for this entry: the same critical box and the
    // substitute 3800, as the next step shows with 5000.
    check_module_entry(box, raw4095());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("Es sind nur Werte zwischen 0 und 4095 möglich!"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Falscheingabe"));
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::Critical);
    EXPECT_EQ(box->text(), QStringLiteral("3800"));

    box->setText(QStringLiteral("5000"));
    boxes.answer(PromptAnswer::Ok);
    check_module_entry(box, raw4095());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
    EXPECT_EQ(box->text(), QStringLiteral("3800"));

    // No answer is scripted here because no box may come; the count stays at the three raised by
    // 30, abc and 5000.
    box->setText(QStringLiteral("17"));
    check_module_entry(box, raw4095());
    EXPECT_EQ(boxes.shown().size(), 3) << "a valid entry shows no box";
}

TEST_F(ModuleEntryBoxes, AReadingLeadsOnOnlyWhenANumberWasTyped) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* reading = new QLineEdit(&window);
    auto* next = new QPushButton(QStringLiteral("next"), &window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(reading);
    layout->addWidget(next);
    layout->addWidget(other);
    // Focus changes reach the widgets only in an active window, and the handler under test depends
    // on them.
    activate(&window);
    StepHighlight steps({reading, next});
    // Lies outside the range of the entry, so a callback that never ran cannot pass for a value.
    double taken = -1;
    watch_module_reading(reading, current(), steps, next,
                         [&](const ModuleCheck& c) { taken = c.value; });

    steps.mark(reading);
    EXPECT_EQ(back_color(reading), StepHighlight::kColor);
    type_into(reading, QStringLiteral("xyz"));
    boxes.answer(PromptAnswer::Ok);
    // Leaving the field triggers the check. The target is not one of the steps, so a later focus
    // on next can only come from the handler.
    other->setFocus();
    // The callback runs even for a text and receives the substitute; only the guidance stays where
    // it is.
    EXPECT_DOUBLE_EQ(taken, 4.5);
    EXPECT_EQ(steps.marked(), reading) << "a text leaves the guidance";

    type_into(reading, QStringLiteral("19.95"));
    other->setFocus();
    EXPECT_DOUBLE_EQ(taken, 19.95);
    EXPECT_EQ(steps.marked(), next);
    EXPECT_EQ(back_color(next), StepHighlight::kColor);
    EXPECT_FALSE(back_color(reading));
    // The test itself moved the focus to other, so the handler has carried it on to next.
    EXPECT_TRUE(next->hasFocus());
}

class ModuleWaits : public LinkTest {};

TEST_F(ModuleWaits, AnswerWaitEndsOnTheFirstByteOrAfterItsTime) {
    // Long enough to tell a full wait (at least 380 ms) from one cut short by a byte (under 300
    // ms).
    link().timing().answer_wait_ms = 400;
    QElapsedTimer clock;
    clock.start();
    Antwortabwarten();
    EXPECT_GE(clock.elapsed(), 380) << "no byte: the whole wait";

    // A reply that stays unread in the input ends the wait at once (the
    // module answers any frame, a broken one with its device error).
    port.write(QByteArray(":T70000\r\n"));
    // Restarted after the write, so that only the wait is measured.
    clock.restart();
    Antwortabwarten();
    EXPECT_LT(clock.elapsed(), 300);
    EXPECT_GT(port.bytesWaiting(), 0) << "the byte stays for the next transaction";

    link().timing().step_pause_ms = 50;
    clock.restart();
    Pause();
    EXPECT_GE(clock.elapsed(), 45);
}

TEST_F(ModuleWaits, AWindowPauseRunsAtTheScaledShareOfItsLength) {
    // Ten percent turns 2000 ms into 200 and 1000 ms into 100; the lower limits of 195 and 95
    // allow for timer tolerance.
    link().timing().window_pause_percent = 10;
    QElapsedTimer clock;
    clock.start();
    wait_ms(2000);
    EXPECT_GE(clock.elapsed(), 195);
    EXPECT_LT(clock.elapsed(), 1000) << "scaled, not the full two seconds";

    // Input does not end it: the module's answer is read after the pause.
    port.write(QByteArray(":T70000\r\n"));
    clock.restart();
    wait_ms(1000);
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_GT(port.bytesWaiting(), 0);
}

} // namespace
