/*
 * Sends key events to controls and checks which of them a KeyPreview installed on their window
 * reports. Ctrl+Shift letters go to the handler given to install, while Enter and the function
 * keys go to handlers added on the object it returns. A step counts on the first press only, not
 * on release or auto-repeat. Keys in a dialog owned by the window stay out of its preview.
 */
#include "common/key_preview.h"
#include "support/keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool fires;
};

TEST(KeyPreview, OnlyLettersWithExactlyCtrlShift) {
    // The keypad flag is ignored, but one more real modifier, or one missing, turns the shortcut
    // off. Digits and function keys do not count as letters.
    const Case cases[] = {
        {Qt::Key_I, kCtrlShift, true},
        {Qt::Key_L, kCtrlShift | Qt::KeypadModifier, true},
        {Qt::Key_I, Qt::ControlModifier, false},
        {Qt::Key_I, Qt::ShiftModifier, false},
        {Qt::Key_I, kCtrlShift | Qt::AltModifier, false},
        {Qt::Key_I, kCtrlShift | Qt::MetaModifier, false},
        {Qt::Key_I, Qt::NoModifier, false},
        {Qt::Key_1, kCtrlShift, false},
        {Qt::Key_F1, kCtrlShift, false},
    };
    for (const Case& c : cases) {
        char letter = 0;
        EXPECT_EQ(KeyPreview::is_ctrl_shift_letter(c.key, c.modifiers, &letter), c.fires)
            << "key " << c.key << " modifiers " << c.modifiers.toInt();
    }
    // Starts at 0, so the 'Q' can only have been written by the call.
    char letter = 0;
    ASSERT_TRUE(KeyPreview::is_ctrl_shift_letter(Qt::Key_Q, kCtrlShift, &letter));
    EXPECT_EQ(letter, 'Q');
}

TEST(KeyPreview, FiresOnPressBeforeTheControlsAndNotOnRelease) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    QList<char> seen;
    KeyPreview::install(&window, [&](char letter) {
        seen << letter;
        return letter == 'I';
    });
    // A control created after the preview was installed is watched too.
    auto* later = new QLineEdit(&window);

    // The release of a key whose press went elsewhere (a box it closed) does nothing.
    QTest::keyRelease(field, Qt::Key_I, kCtrlShift);
    EXPECT_TRUE(seen.isEmpty());
    // Of these four presses the first two count, one in a field made before the install and one in
    // a field made after it. Extra Alt rules out the third and missing Shift the fourth.
    QTest::keyPress(field, Qt::Key_I, kCtrlShift);
    QTest::keyPress(later, Qt::Key_L, kCtrlShift);
    QTest::keyPress(&window, Qt::Key_I, kCtrlShift | Qt::AltModifier);
    QTest::keyPress(later, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(seen, (QList<char>{'I', 'L'}));
    // A held key repeats its press: one step.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_I, kCtrlShift, QString(), true);
    // QTest cannot mark a press as auto-repeat, so the event is built by hand with its last
    // argument true. sendEvent delivers it at once and does not take ownership, so it may live on
    // the stack.
    QApplication::sendEvent(field, &repeat);
    EXPECT_EQ(seen, (QList<char>{'I', 'L'}));
}

TEST(KeyPreview, EnterAnywhereIsOneStepPerPress) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    int steps = 0;
    // An empty letter handler is allowed, so a window can use the preview for Enter alone.
    KeyPreview::install(&window, {})->on_enter([&] { ++steps; });
    QTest::keyRelease(field, Qt::Key_Return);
    EXPECT_EQ(steps, 0);
    QTest::keyClick(field, Qt::Key_Return);
    // The keypad's Enter counts like Return, and Shift does not prevent it. Each click is a press
    // and a release but adds one step, which makes two.
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(steps, 2);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(field, &repeat);
    EXPECT_EQ(steps, 2);
}

TEST(KeyPreview, ADialogOwnedByTheWindowKeepsItsKeys) {
    QWidget window;
    int mainCount = 0;
    KeyPreview::install(&window, [&](char) { return ++mainCount, true; });
    // The dialog is a child object of the window but a window of its own. Being declared later, it
    // is destroyed first, so the parent does not try to delete a stack object.
    QDialog dialog(&window);
    auto* field = new QLineEdit(&dialog);
    QTest::keyClick(field, Qt::Key_I, kCtrlShift);
    EXPECT_EQ(mainCount, 0);
}

TEST(KeyPreview, FunctionKeysWithoutAModifier) {
    // A result of 0 means no function key. F1 to F12 give their number, with the keypad flag
    // ignored; F13 and presses with Shift, Ctrl or Alt give 0.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int number;
    } cases[] = {
        {Qt::Key_F2, Qt::NoModifier, 2},      {Qt::Key_F7, Qt::KeypadModifier, 7},
        {Qt::Key_F1, Qt::NoModifier, 1},      {Qt::Key_F12, Qt::NoModifier, 12},
        {Qt::Key_F13, Qt::NoModifier, 0},     {Qt::Key_F3, Qt::ShiftModifier, 0},
        {Qt::Key_F3, Qt::ControlModifier, 0}, {Qt::Key_F4, Qt::AltModifier, 0},
        {Qt::Key_F5, kCtrlShift, 0},          {Qt::Key_A, Qt::NoModifier, 0},
        {Qt::Key_Escape, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyPreview::function_key_number(c.key, c.modifiers), c.number)
            << "key " << c.key << " modifiers " << c.modifiers.toInt();
}

TEST(KeyPreview, FunctionKeysReachTheWindowOnPressFromAnyControl) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setEnabled(false); // a key of a disabled control's step still counts
    auto* other = new QLineEdit(&window);
    QList<int> seen;
    int letters = 0;
    KeyPreview::install(&window, [&](char) {
        return ++letters, true;
    })->on_function_key([&](int number) {
        seen << number;
        return number != 9;
    });
    QTest::keyRelease(other, Qt::Key_F3);
    EXPECT_TRUE(seen.isEmpty());
    QTest::keyPress(other, Qt::Key_F3);
    QTest::keyPress(&window, Qt::Key_F7);
    QTest::keyPress(other, Qt::Key_F4, Qt::ControlModifier);
    QTest::keyPress(other, Qt::Key_I, kCtrlShift);
    EXPECT_EQ(seen, (QList<int>{3, 7}));
    EXPECT_EQ(letters, 1);

    QDialog dialog(&window);
    QTest::keyClick(new QLineEdit(&dialog), Qt::Key_F2);
    EXPECT_EQ(seen, (QList<int>{3, 7}));
}

} // namespace
