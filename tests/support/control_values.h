#pragma once

#include "support/widgets.h"

#include <QAbstractButton>
#include <QLineEdit>

// What a user reads off a window's controls, and an option or check box
// chosen by a click. Each fails the test when the control is missing.

inline bool checked(QWidget* w, const char* name) {
    return find_child<QAbstractButton>(w, QString::fromUtf8(name))->isChecked();
}

inline void choose(QWidget* w, const char* name) {
    find_child<QAbstractButton>(w, QString::fromUtf8(name))->click();
}

inline QString text(QWidget* w, const char* name) {
    return find_child<QLineEdit>(w, QString::fromUtf8(name))->text();
}
