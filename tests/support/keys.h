#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys as a keyboard user presses them.

// The modifiers of the service entries (Ctrl+Shift+letter).
inline constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Alt+key on the focused control; a button's shortcut clicks a moment later,
// so the press is given that moment.
inline void alt(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(250);
}
