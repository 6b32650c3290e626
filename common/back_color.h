#pragma once

#include <QColor>
#include <optional>

class QWidget;

// A control's own background colour, as windows use it to show a state (the
// next step of a sequence, a value in or out of its tolerance). Nothing gives
// the control its normal background back.
void set_back_color(QWidget* control, std::optional<QColor> color);
std::optional<QColor> back_color(const QWidget* control);
