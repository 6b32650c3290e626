#pragma once

#include "common/qt_forward.h"

#include <gtest/gtest.h>

// Whether every caption of the window, as it is painted, stands out from what
// lies behind it: the labels, the texts of check boxes and options, the titles
// of frames. Behind a caption counts the colour that covers most of its room,
// the caption's colour the one that differs most from it; their
// contrast_ratio must be at least `least`. The window must be shown.
::testing::AssertionResult texts_are_readable(QWidget* window, double least = 4.5);
