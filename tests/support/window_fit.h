#pragma once

#include "common/qt_forward.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

// The screen of a technician's laptop that every window must fit, whatever
// screen the tests run on.
inline const QRect kLaptopScreen(0, 0, 1280, 800);
// The other laptop screen every window must fit: 1366 × 768 with a taskbar of
// 40 px at its foot, so that 1366 × 728 are free. The tests' desktop has it
// as a second screen right of the first (a window lies on it when its owner
// or its place does).
inline const QRect kWideLaptopScreen(1280, 0, 1366, 728);

// The marker a window that talks to an instrument adds to its caption in
// demo mode; a caption leaves room for it.
inline const QString kDemoMarker = QStringLiteral(" – Demo");

// Whether every text of the shown window is whole at the window's present
// size, measured with the control's own font and the style's own rooms: the
// caption (with room for kDemoMarker) in the title bar, labels, frame titles,
// the texts of buttons, check boxes and options, the text of fields, every
// item of a list box and every item of the menu bar.
::testing::AssertionResult texts_fit(QWidget* window);

// Whether every named control lies inside the control that holds it and
// clear of its named siblings (a control in a scrolled area may lie beyond
// what the area shows).
::testing::AssertionResult controls_apart(QWidget* window);

// Whether the shown window, its frame included, lies on `screen`.
::testing::AssertionResult fits_screen(QWidget* window, const QRect& screen = kLaptopScreen);

// Whether the shown window fitted itself to its screen when it was first
// shown, and every control in its width: a scrolled window scrolls up and
// down only.
::testing::AssertionResult fitted_without_sideways_scroll(QWidget* window);

// The window's named buttons and menu items, each with whether its caption
// gives it an Alt shortcut.
QHash<QString, bool> shortcut_keys(QWidget* window);

// Whether every control that has an Alt shortcut in one language has one in
// the other (`one` and `other` from shortcut_keys in each).
::testing::AssertionResult same_shortcut_keys(const QHash<QString, bool>& one,
                                              const QHash<QString, bool>& other);
