#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys as a keyboard user presses them.

// The modifiers of the service entries (Ctrl+Shift+letter).
inline constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Alt+key on the focused control, then a moment for what it set going (a
// menu that opens, a box that follows).
inline void alt(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(250);
}
