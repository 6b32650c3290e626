#pragma once

#include "common/qt_forward.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Helpers for windows and boxes that run their own event loop (exec()), as
// the production window host and boxes do.

// Once a visible top-level window that `match` accepts is there, hands it to
// `inspect`, which answers or closes it; a window still open afterwards is
// closed. Fails the test when none is shown within the time. Call it before
// the code that opens the window.
void when_shown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> inspect,
                int timeoutMs = 5000);
// The same for the window of that object name.
void when_shown(const QString& objectName, std::function<void(QWidget*)> inspect,
                int timeoutMs = 5000);
// The same for the next message or input box.
void when_box_shown(std::function<void(QWidget*)> inspect, int timeoutMs = 5000);

// The texts of a box's standard buttons, accelerators removed, sorted.
QStringList box_button_texts(QWidget* box);

// Whether the window is exposed and its screen shows what it painted: the
// platform's image of the window is there and not one colour. A window that
// is shown but never painted (or never handed to the screen) fails.
::testing::AssertionResult shows_its_painting(QWidget* window);
