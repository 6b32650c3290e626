#pragma once

#include "common/qt_forward.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

// A control a test asked for is not there. The failure is recorded first;
// the exception then ends the test (GoogleTest reports it as a failure).
struct MissingControl : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void missing_control(const QString& root, const QString& name, const char* type);
}

// The control of that object name below `root`; fails the test when missing.
template <class T> T* find_child(const QObject* root, const QString& name) {
    T* c = root ? root->findChild<T*>(name) : nullptr;
    if (!c)
        detail::missing_control(root ? root->objectName() : QStringLiteral("(none)"), name,
                                T::staticMetaObject.className());
    return c;
}

// The menu item of that object name below `root` (nullptr if none).
QAction* find_action(QWidget* root, const QString& name);

// Shows the window and makes it the active one, so that focus changes are
// real (entry checks run on focus-out).
void activate(QWidget* window);

// Types into a field as a user does: the field gets the focus, its text is
// selected and replaced by `text` key by key. The field keeps the focus.
void type_into(QLineEdit* field, const QString& text);
// The field loses the focus (the user moves on): its entry check runs.
void leave(QLineEdit* field);
// Both: type, then move on.
void enter_text(QLineEdit* field, const QString& text);
void enter_text(const QObject* root, const QString& field, const QString& text);

// A mouse click on the button of that name; fails when it is missing or disabled.
void click(const QObject* root, const QString& button);
// Triggers the menu item of that name; fails when it is missing or disabled.
void trigger(QWidget* root, const QString& action);
