#include "common/entry_field.h"

#include "support/scripted_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with three fields, shown and active, so focus changes are real.
struct ThreeFields {
    QWidget w;
    QLineEdit* a = new QLineEdit(&w);
    QLineEdit* b = new QLineEdit(&w);
    QLineEdit* c = new QLineEdit(&w);

    ThreeFields() {
        a->setObjectName("Txt_A");
        b->setObjectName("Txt_B");
        c->setObjectName("Txt_C");
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

void focus(QWidget* field) {
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The field gets the focus and the user types into it.
void edit(QLineEdit* field, const char* text = "1") {
    focus(field);
    QTest::keyClicks(field, QString::fromUtf8(text));
}

} // namespace

TEST(EntryField, ChecksWhenTheFieldLosesTheFocus) {
    QStringList log; // outlives the window, whose teardown moves the focus
    ThreeFields win;
    EntryField::watch(win.a, [&] { log << "A"; });
    EntryField::watch(win.b, [&] { log << "B"; });
    edit(win.a);
    edit(win.b);
    focus(win.c);
    EXPECT_EQ(log, QStringList({"A", "B"}));
}

TEST(EntryField, OnlyAnEditIsCheckedAgain) {
    QStringList log; // outlives the window, whose teardown moves the focus
    ThreeFields win;
    EntryField::watch(win.a, [&] { log << "A:" + win.a->text(); });
    win.a->setText("12.5"); // loaded: a value the user did not type
    focus(win.a);
    focus(win.c);
    EXPECT_TRUE(log.isEmpty()) << "tabbing through a field checks nothing";

    edit(win.a, "7"); // the whole text selected by the tab, typed over
    focus(win.c);
    EXPECT_EQ(log, QStringList({"A:7"}));
    focus(win.a); // checked since the edit: it stays as it is
    focus(win.c);
    EXPECT_EQ(log, QStringList({"A:7"}));

    edit(win.a, "8");
    win.a->setText("3"); // filled in by the program after the edit
    focus(win.c);
    EXPECT_EQ(log, QStringList({"A:7"}));
}

TEST(EntryField, ClosingTheWindowChecksNothing) {
    QStringList log;
    ThreeFields win;
    EntryField::watch(win.a, [&] { log << "A"; });
    edit(win.a);
    win.w.close();
    QApplication::processEvents();
    EXPECT_FALSE(win.w.isVisible());
    EXPECT_TRUE(log.isEmpty());
}

TEST(EntryField, AWindowDestroyedWhileShownChecksNothing) {
    // The check may use what the window's destructor has already taken down.
    QStringList log;
    auto* win = new ThreeFields;
    EntryField::watch(win->a, [&] { log << "A"; });
    edit(win->a);
    delete win;
    EXPECT_TRUE(log.isEmpty());
}

TEST(EntryField, EnterDoesWhatLeavingDoesWithoutMovingOn) {
    QStringList log; // outlives the window, whose teardown moves the focus
    ThreeFields win;
    EntryField::watch(win.a, [&] { log << "A"; });
    EntryField::watch(win.b, [&] { log << "B"; })->on_enter([&] { log << "B then"; });
    edit(win.a);
    QTest::keyClick(win.a, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"A"}));
    EXPECT_EQ(QApplication::focusWidget(), win.a);
    QTest::keyClick(win.a, Qt::Key_Return);
    focus(win.b); // checked since the edit: neither Enter nor leaving checks again
    EXPECT_EQ(log, QStringList({"A"}));

    QTest::keyClick(win.b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(log, QStringList({"A", "B then"})) << "the field's own Enter rule, nothing owed";
    QTest::keyClicks(win.b, "5");
    QTest::keyClick(win.b, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"A", "B then", "B", "B then"}));
}

TEST(EntryField, ACheckThatShowedABoxSaysNo) {
    ScriptedPrompts boxes;
    set_prompts(&boxes);
    QStringList log; // outlives the window, whose teardown moves the focus
    {
        ThreeFields win;
        bool refuse = true;
        EntryField::watch(win.a, [&] {
            log << "A";
            if (refuse) {
                boxes.answer(PromptAnswer::Ok);
                prompts().message("Keine Zahl", "Falscheingabe");
            }
        })->on_enter([&] { log << "A then"; });
        edit(win.a, "x");
        EXPECT_FALSE(EntryField::check_focused(&win.w));
        EXPECT_TRUE(EntryField::check_focused(&win.w)) << "nothing owed since";
        QTest::keyClicks(win.a, "y");
        QTest::keyClick(win.a, Qt::Key_Return);
        EXPECT_EQ(log, QStringList({"A", "A"})) << "the box ends the Enter";
        refuse = false;
        QTest::keyClicks(win.a, "1");
        EXPECT_TRUE(EntryField::check_focused(&win.w));
        EXPECT_EQ(log, QStringList({"A", "A", "A"}));
        EXPECT_TRUE(EntryField::run_guarded([] {}));
        EXPECT_FALSE(EntryField::run_guarded([&] {
            boxes.answer(PromptAnswer::Ok);
            prompts().message("Zu hoch", "Wertanpassen");
        }));
    }
    set_prompts(nullptr);
}

TEST(EntryField, AFieldThatGetsTheFocusDuringACheckDoesNotStartItsOwn) {
    QStringList log; // outlives the window, whose teardown moves the focus
    ThreeFields win;
    // The check of A moves the focus as a box would: through B and on.
    EntryField::watch(win.a, [&] {
        log << "A";
        EXPECT_TRUE(EntryField::checking());
        focus(win.b);
        focus(win.c);
    });
    EntryField::watch(win.b, [&] { log << "B"; });
    edit(win.b);
    edit(win.a);
    focus(win.c);
    EXPECT_EQ(log, QStringList({"B", "A"}));
    EXPECT_FALSE(EntryField::checking());

    edit(win.b);
    focus(win.c);
    EXPECT_EQ(log, QStringList({"B", "A", "B"})) << "once the check ended, B checks again";
}

TEST(EntryField, NoCheckWhenTheWindowIsLeftOrClosed) {
    QStringList log;
    ThreeFields win;
    EntryField::watch(win.a, [&] { log << "A"; });
    edit(win.a);

    // Another window becomes the active one: the field keeps its focus.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(log.isEmpty());

    QApplication::setActiveWindow(&win.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    EXPECT_EQ(QApplication::focusWidget(), win.a);
    focus(win.b); // moving on inside the window checks
    EXPECT_EQ(log, QStringList({"A"}));

    edit(win.a);
    win.w.close();
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList({"A"})) << "closing the window checks nothing";
}

TEST(EntryField, ANestedCheckRunsInsideItselfAndHoldsOtherChecksBack) {
    QStringList log; // outlives the window, whose teardown moves the focus
    ThreeFields win;
    EntryField::watch(win.b, [&] { log << "B"; });
    edit(win.b);
    int depth = 0;
    std::function<void()> rewrite = [&] {
        log << QStringLiteral("nested %1").arg(depth);
        EXPECT_TRUE(EntryField::checking());
        if (depth++ == 0) {
            EntryField::run_nested(rewrite); // the check's own rewrite checks again
            focus(win.c);                    // as its box would take the focus
        }
    };
    EntryField::run_nested(rewrite);
    EXPECT_EQ(log, QStringList({"nested 0", "nested 1"})) << "B's focus-out check held back";
    EXPECT_FALSE(EntryField::checking());
}

TEST(EntryField, EscapeEmptiesTheFieldWithoutACheckAndKeepsTheDialogOpen) {
    QStringList log; // outlives the window, whose teardown moves the focus
    QDialog dialog;
    auto* a = new QLineEdit(&dialog);
    auto* b = new QLineEdit(&dialog);
    auto* c = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    for (QLineEdit* f : {a, b, c})
        layout->addWidget(f);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EntryField::watch(a, [&] { log << "A:" + a->text(); })->empty_on_escape();
    EntryField::watch(b, [&] { log << "B"; });
    a->setText("12.5");
    focus(a);
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_TRUE(a->text().isEmpty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    focus(c); // leaving the empty field checks it
    EXPECT_EQ(log, QStringList({"A:"}));
    // A field without the rule leaves Escape to the dialog.
    b->setText("7");
    focus(b);
    QTest::keyClick(b, Qt::Key_Escape);
    EXPECT_EQ(b->text(), QStringLiteral("7"));
    EXPECT_FALSE(dialog.isVisible());
}
