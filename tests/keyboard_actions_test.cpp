/*
 * Checks that a pending number check runs before any button, menu item or option acts, whether by
 * mouse or by keyboard. The path is: type into the field, trigger an action, let the check run,
 * and see whether the action was logged. If the check shows a box, it corrects the value and drops
 * the action, and the next trigger acts on the corrected value. Answers for the expected boxes are
 * prepared before the step that opens them. Delayed clicks are awaited through the log, so it must
 * be empty before each wait.
 */
#include "common/controls.h"
#include "common/entry_rules.h"
#include "support/app_fixture.h"
#include "support/wait_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window made through the controls helper: a number field (0 to 100,
// checked when left) beside a plain field, two buttons and a file menu. Every
// action logs the value field as it sees it.
struct ActionDialog : QDialog {
    // Declared first because the members below are initialised in order and call it.
    Controls* ui = new Controls(this);
    QLineEdit* value = ui->field(QStringLiteral("Txt_Wert"));
    QLineEdit* other = ui->field(QStringLiteral("Txt_Anderes"));
    QPushButton* program = ui->button(QStringLiteral("But_Programmieren"), "&Programmieren");
    QPushButton* quit = ui->button(QStringLiteral("But_Beenden"), "&Beenden");
    QMenu* file;
    QAction* save;
    QStringList log;
    // Counts every run of the field's check, whether it accepted the value or not.
    int checks = 0;

    ActionDialog() {
        ui->name_window(QStringLiteral("Frm_Probe"), "Probe");
        file = ui->menu(ui->menu_bar(), QStringLiteral("Mnu_Datei"), "&Datei");
        save = ui->action(file, QStringLiteral("Mnu_Speichern"), "&Speichern");
        NumberRule rule;
        rule.high = 100;
        rule.invalidText = QStringLiteral("Keine Zahl");
        rule.aboveText = QStringLiteral("Zu hoch");
        watch_number(value, rule, [this](const NumberCheck&) { ++checks; });
        // Each slot reads the field when it runs, so "P 100" after typing 150 proves that the
        // correction came before the action.
        connect(program, &QPushButton::clicked, this, [this] { log << "P " + value->text(); });
        connect(quit, &QPushButton::clicked, this, [this] { log << "B " + value->text(); });
        connect(save, &QAction::triggered, this, [this] { log << "S " + value->text(); });
        QVBoxLayout* layout = ui->layout();
        for (QWidget* w : {static_cast<QWidget*>(value), static_cast<QWidget*>(other),
                           static_cast<QWidget*>(program), static_cast<QWidget*>(quit)})
            layout->addWidget(w);
        // QApplication has a focus widget only while one of its windows is active, and alt() sends
        // its key there.
        activate(this);
    }

    // Alt+letter in the focused control; a button's shortcut clicks a moment later.
    void alt(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); }
    // Returns as soon as something is logged, or false when the time is up. Entries left from an
    // earlier step would make it true at once. The tests pass a short 250 ms where nothing is
    // expected.
    bool acted(int ms = 1000) {
        return wait_until([this] { return !log.isEmpty(); }, ms);
    }
};

class KeyboardActions : public AppTest {};

TEST_F(KeyboardActions, AnActionRunsOnlyAfterACheckThatAcceptedTheValueAsTyped) {
    const struct {
        const char* typed;
        const char* seen;
        const char* box;
    } cases[] = {{"42", "42", nullptr}, {"150", "100", "Zu hoch"}, {"abc", "0", "Keine Zahl"}};
    for (const auto& c : cases) {
        // With 150 the first press runs one check, shows "Zu hoch", leaves 100 in the field and
        // logs nothing. The second press logs "P 100" without another check, because the value has
        // not changed since. 42 needs one press only.
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (byKey ? " Alt+P" : " click"));
            boxes.clear();
            ActionDialog w;
            // The box opens inside the press, so its answer has to be prepared before that.
            if (c.box)
                boxes.answer(PromptAnswer::Ok);
            type_into(w.value, QString::fromUtf8(c.typed));
            const auto press = [&] {
                if (byKey)
                    w.alt(Qt::Key_P);
                else
                    click(&w, "But_Programmieren");
            };
            press();
            EXPECT_EQ(boxes.texts(), c.box ? QStringList{c.box} : QStringList{});
            EXPECT_EQ(w.checks, 1);
            EXPECT_EQ(w.value->text(), QString::fromUtf8(c.seen));
            if (c.box) {
                // The box ends the action; the next press acts on what it left.
                EXPECT_FALSE(w.acted(250));
                press();
            }
            ASSERT_TRUE(w.acted());
            EXPECT_EQ(w.log, QStringList{QStringLiteral("P ") + c.seen});
            EXPECT_EQ(w.checks, 1);
        }
    }
}

TEST_F(KeyboardActions, AFieldCheckedSinceItsLastChangeIsNotCheckedAgain) {
    ActionDialog w;
    type_into(w.value, "150");
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.value, Qt::Key_Return); // the field's own Enter check
    ASSERT_EQ(w.checks, 1);
    w.alt(Qt::Key_P);
    ASSERT_TRUE(w.acted());
    EXPECT_EQ(w.log, QStringList{"P 100"});
    EXPECT_EQ(w.checks, 1) << "nothing changed since the check";
    EXPECT_EQ(boxes.texts(), QStringList{"Zu hoch"});

    // Typed again: checked again, and bounded, which ends that action.
    w.log.clear();
    QTest::keyClicks(w.value, "7");
    boxes.answer(PromptAnswer::Ok);
    // A different button from the first half: the check belongs to the field, so any action sets
    // it off.
    w.alt(Qt::Key_B);
    EXPECT_FALSE(w.acted(250));
    EXPECT_EQ(w.checks, 2);
    EXPECT_EQ(w.value->text(), "100") << "1007 is bounded to 100 by the second check";
    w.alt(Qt::Key_B);
    ASSERT_TRUE(w.acted());
    EXPECT_EQ(w.log, QStringList{"B 100"});
    EXPECT_EQ(w.checks, 2);
}

TEST_F(KeyboardActions, AFieldLeftBeforeTheShortcutIsNotCheckedTwice) {
    ActionDialog w;
    enter_text(w.value, "12");
    // The value is in range, so no box is prepared. The shortcut then starts from the other field
    // and must find nothing left to check.
    w.other->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w.checks, 1);
    w.alt(Qt::Key_P);
    ASSERT_TRUE(w.acted());
    EXPECT_EQ(w.log, QStringList{"P 12"});
    EXPECT_EQ(w.checks, 1);
}

TEST_F(KeyboardActions, ReturnOrEnterOnAFocusedButtonPressesIt) {
    ActionDialog w;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        w.log.clear();
        type_into(w.value, "150");
        boxes.answer(PromptAnswer::Ok); // leaving the field for the button
        // Moving the focus runs the check and its box right here, before any key reaches the
        // button. The value is settled by then, so the key press acts at once and the log is read
        // without waiting.
        w.quit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.quit, key);
        EXPECT_EQ(w.log, QStringList{"B 100"});
    }
    // A held key presses it once.
    w.log.clear();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w.quit, &repeat);
    EXPECT_TRUE(w.log.isEmpty());
    // One box for each pass of the loop; neither the button presses nor the repeated key added
    // another.
    EXPECT_EQ(boxes.texts(), QStringList({"Zu hoch", "Zu hoch"}));
}

TEST_F(KeyboardActions, EnterInAFieldPressesOnlyTheWindowsDefaultButton) {
    ActionDialog w;
    type_into(w.value, "50");
    QTest::keyClick(w.value, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.checks, 1) << "Enter does what leaving the field does";
    EXPECT_EQ(QApplication::focusWidget(), w.value) << "without moving on";
    type_into(w.other, "x");
    QTest::keyClick(w.other, Qt::Key_Return);
    // Lets a click that was only queued arrive, so that an empty log really means none was made.
    QApplication::processEvents();
    EXPECT_TRUE(w.log.isEmpty()) << "no default button: Enter clicks nothing";

    // With a default button, Enter in a field presses it after the field's
    // check, when that check accepted the value as typed.
    w.program->setDefault(true);
    type_into(w.value, "150");
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(w.value, Qt::Key_Return);
    EXPECT_TRUE(w.log.isEmpty()) << "the box ends the press";
    EXPECT_EQ(w.value->text(), "100");
    // The value is unchanged since the check, so this Enter skips the check and goes straight to
    // the default button.
    QTest::keyClick(w.value, Qt::Key_Return);
    EXPECT_EQ(w.log, QStringList{"P 100"});
    EXPECT_EQ(boxes.texts(), QStringList{"Zu hoch"});
    // Enter on another focused button presses that one, not the default.
    w.log.clear();
    // Leaving the field is quiet this time, since 100 has already been checked; no answer is
    // prepared.
    w.quit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.quit, Qt::Key_Return);
    EXPECT_EQ(w.log, QStringList{"B 100"});
}

TEST_F(KeyboardActions, OpeningAndClosingAMenuRunsNoCheck) {
    ActionDialog w;
    // 150 would bring up a box if a check ran. No answer is prepared until the last part, where a
    // check is wanted.
    type_into(w.value, "150");
    auto* bar = find_child<QMenuBar>(&w, "MenuBar");

    // Alt+D opens the menu; Esc closes it and gives the field its focus back.
    w.alt(Qt::Key_D);
    ASSERT_TRUE(wait_until([&] { return w.file->isVisible(); }));
    QTest::keyClick(w.file, Qt::Key_Escape);
    ASSERT_TRUE(wait_until([&] { return !w.file->isVisible(); }));
    // After the menu closes, the menu bar may still hold the keyboard focus; a second Esc then
    // hands it back to the field.
    if (QApplication::focusWidget() == bar)
        QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.value);

    // A click on the menu's title, and another to close it.
    const QPoint title = bar->actionGeometry(w.file->menuAction()).center();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
    ASSERT_TRUE(wait_until([&] { return w.file->isVisible(); }));
    QTest::keyClick(w.file, Qt::Key_Escape);
    ASSERT_TRUE(wait_until([&] { return !w.file->isVisible(); }));

    // After opening and closing the menu twice the value is still 150 and unchecked: the check is
    // put off, not lost. It runs below, once the focus moves to another control.
    EXPECT_EQ(w.checks, 0);
    EXPECT_EQ(w.value->text(), "150");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(w.log.isEmpty());

    // Moving on to another control from the menu bar checks the field then.
    boxes.answer(PromptAnswer::Ok);
    w.alt(Qt::Key_D);
    ASSERT_TRUE(wait_until([&] { return w.file->isVisible(); }));
    QTest::keyClick(w.file, Qt::Key_Escape);
    ASSERT_TRUE(wait_until([&] { return !w.file->isVisible(); }));
    w.other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w.checks, 1);
    EXPECT_EQ(w.value->text(), "100");
}

TEST_F(KeyboardActions, AMenuItemChosenRunsTheCheckFirst) {
    enum class How { Letter, Enter, Mouse };
    for (const How how : {How::Letter, How::Enter, How::Mouse}) {
        SCOPED_TRACE(static_cast<int>(how));
        boxes.clear();
        ActionDialog w;
        auto* bar = find_child<QMenuBar>(&w, "MenuBar");
        // Opens the menu and picks the save item in the way under test. The assertions inside
        // return from the lambda only, so the test goes on after a failed one. Waiting for a focus
        // widget at the end matters because the next call starts with alt(), which needs one.
        const auto choose = [&] {
            w.alt(Qt::Key_D);
            ASSERT_TRUE(wait_until([&] { return w.file->isVisible(); }));
            QTest::qWait(50); // the menu opened as the platform has it
            if (how == How::Letter) {
                QTest::keyClick(w.file, Qt::Key_S);
            } else if (how == How::Enter) {
                // Return triggers the highlighted item, so the item is made active first.
                w.file->setActiveAction(w.save);
                QTest::keyClick(w.file, Qt::Key_Return);
            } else {
                const QPoint at = w.file->actionGeometry(w.save).center();
                QTest::mouseMove(w.file, at);
                QTest::mouseClick(w.file, Qt::LeftButton, Qt::NoModifier, at);
            }
            ASSERT_TRUE(wait_until([&] { return !w.file->isVisible(); }));
            // The window is active again once the menu is gone.
            ASSERT_TRUE(wait_until([&] { return QApplication::focusWidget() != nullptr; }));
        };
        type_into(w.value, "150");
        boxes.answer(PromptAnswer::Ok);
        choose();
        EXPECT_FALSE(w.acted(250)) << "the box ends the item's action";
        EXPECT_EQ(boxes.texts(), QStringList{"Zu hoch"});
        EXPECT_EQ(w.value->text(), "100");
        // The dropped action must leave no trace: the item stays enabled and the menu bar does not
        // keep the focus, so the same choice works the second time.
        EXPECT_TRUE(w.save->isEnabled());
        EXPECT_NE(QApplication::focusWidget(), bar);

        // 100 was left by the check and not changed since, so the item now acts and the count of
        // checks stays at one.
        choose();
        ASSERT_TRUE(w.acted());
        EXPECT_EQ(w.log, QStringList{"S 100"});
        EXPECT_EQ(w.checks, 1);
    }
}

TEST_F(KeyboardActions, OptionsAndCheckBoxesWaitForTheCheckAsButtonsDo) {
    ActionDialog w;
    auto* option = w.ui->option(QStringLiteral("Opt_Eins"), "&Eins");
    auto* box = w.ui->check(QStringLiteral("Chk_Zwei"), "&Zwei");
    // These handlers log as the buttons do, so an empty log shows that the click did not get
    // through.
    w.ui->on_click(option, [&] { w.log << "E " + w.value->text(); });
    w.ui->on_click(box, [&] { w.log << "Z " + w.value->text(); });
    w.ui->layout()->addWidget(option);
    w.ui->layout()->addWidget(box);
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(option), static_cast<QAbstractButton*>(box)}) {
        // Typing "abc" anew makes the check due again, so each of the four passes, two controls by
        // two ways, needs its own answer.
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(b->objectName().toStdString() + (byKey ? " Alt" : " click"));
            w.log.clear();
            // A dropped click must not switch the control either, so its state before the press is
            // kept for the comparison below.
            const bool wasChecked = b->isChecked();
            type_into(w.value, "abc");
            boxes.answer(PromptAnswer::Ok);
            if (byKey)
                w.alt(b == option ? Qt::Key_E : Qt::Key_Z);
            else
                click(&w, b->objectName());
            EXPECT_FALSE(w.acted(250));
            EXPECT_EQ(b->isChecked(), wasChecked) << "not chosen either";
            EXPECT_EQ(w.value->text(), "0");
        }
    }
}

} // namespace
