#pragma once

#include "common/qt_forward.h"

#include <QColor>
#include <optional>

// A control's own background colour, as windows use it to show a state (the
// next step of a sequence, a value in or out of its tolerance). Nothing gives
// the control its normal background back. On a colour of its own the control's
// text is black or white, whichever reads better there: the text colour of the
// user's colour scheme (light under a dark one) could vanish on it.
void set_back_color(QWidget* control, std::optional<QColor> color);
std::optional<QColor> back_color(const QWidget* control);

// How well one colour stands out on the other: the ratio of their relative
// luminances (each + 0.05), 1 (alike) to 21 (black and white). Plain text
// reads well from 4.5 on.
double contrast_ratio(const QColor& a, const QColor& b);

// Black or white, whichever stands out more on `background`.
QColor text_color_on(const QColor& background);
