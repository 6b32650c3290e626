/*
 * Keeps a control's state colour in a dynamic property and paints it through a style sheet.
 * back_color therefore returns what set_back_color stored, not what the style draws. The text
 * colour is chosen by comparing contrast ratios computed from luminance.
 */
#include "common/back_color.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

const char* const kProperty = "dyroBackColor";

// Relative luminance: how light a colour looks, 0 (black) to 1 (white).
double luminance(const QColor& c) {
    // Undoes the sRGB gamma, linear near black, because the weights below hold only for linear
    // light.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

void set_back_color(QWidget* control, std::optional<QColor> color) {
    // An invalid QVariant removes the property, so back_color then returns nothing.
    control->setProperty(kProperty, color ? QVariant(*color) : QVariant());
    // A style sheet colours every kind of control alike, under every style.
    control->setStyleSheet(color ? QStringLiteral("background-color: %1; color: %2;")
                                       .arg(color->name(), text_color_on(*color).name())
                                 : QString());
}

std::optional<QColor> back_color(const QWidget* control) {
    const QVariant v = control->property(kProperty);
    if (!v.isValid())
        return std::nullopt;
    return v.value<QColor>();
}

double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor text_color_on(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Pure red has luminance 0.2126: white gives 1.05 / 0.2626 = 4.0, black 5.25, so black wins. A
    // tie also gives black.
    return contrast_ratio(background, white) > contrast_ratio(background, black) ? white : black;
}
