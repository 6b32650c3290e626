#include "common/back_color.h"

#include <QWidget>

namespace {
const char* const kProperty = "dyroBackColor";
}

void set_back_color(QWidget* control, std::optional<QColor> color) {
    control->setProperty(kProperty, color ? QVariant(*color) : QVariant());
    // A style sheet colours every kind of control alike, under every style.
    control->setStyleSheet(color ? QStringLiteral("background-color: %1;").arg(color->name())
                                 : QString());
}

std::optional<QColor> back_color(const QWidget* control) {
    const QVariant v = control->property(kProperty);
    if (!v.isValid())
        return std::nullopt;
    return v.value<QColor>();
}
