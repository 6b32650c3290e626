/*
 * Paints the front of a panel meter from the three texts kept by the constructor. paintEvent fits
 * the housing into the widget and derives the inner rectangles step by step: the bezel from the
 * housing, the display from the bezel, then the column beside the display and the label below it.
 * A change to the display's fractions therefore also moves the unit, lamps, keys and label.
 */
#include "instruments/main_window/meter_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The housing's proportions: a 96 x 48 mm panel front.
constexpr double kAspect = 2.0;
} // namespace

// The base gets no drawing function and would paint nothing by itself, so the override below has
// to do all the painting.
MeterPicture::MeterPicture(const QString& model, const QString& reading, const QString& unit,
                           QWidget* parent)
    : ScaledPicture(parent, {360, 200}, {240, 140}), m_model(model), m_reading(reading),
      m_unit(unit) {}

void MeterPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The housing, as large as fits with its proportions.
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    // Width is tried first. A 360 x 200 widget leaves 344 x 184, and 344 x 172 fits. A 400 x 150
    // widget leaves 384 x 134, where a height of 192 is too much, so the front becomes 268 x 134.
    double w = area.width();
    double h = w / kAspect;
    if (h > area.height()) {
        h = area.height();
        w = h * kAspect;
    }
    const QRectF front(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(70, 74, 80));
    p.drawRoundedRect(front, h * 0.06, h * 0.06);
    const QRectF bezel = front.adjusted(w * 0.03, h * 0.06, -w * 0.03, -h * 0.06);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(55, 58, 63));
    p.drawRoundedRect(bezel, h * 0.04, h * 0.04);

    // The display with a reading in seven-segment green.
    const QRectF display(bezel.left() + bezel.width() * 0.05, bezel.top() + bezel.height() * 0.1,
                         bezel.width() * 0.62, bezel.height() * 0.5);
    p.setBrush(QColor(12, 24, 14));
    p.drawRect(display);
    QFont digits(QStringLiteral("Monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    digits.setBold(true);
    digits.setPixelSize(qMax(8, static_cast<int>(display.height() * 0.62)));
    p.setFont(digits);
    p.setPen(QColor(120, 255, 140));
    p.drawText(display.adjusted(0, 0, -display.width() * 0.05, 0),
               Qt::AlignRight | Qt::AlignVCenter, m_reading);

    // The unit beside the display and the model below it.
    QFont text = font();
    // This starts from the widget's font, not from the monospace digits. The lower limit matters
    // because setPixelSize needs a size above zero.
    text.setPixelSize(qMax(7, static_cast<int>(bezel.height() * 0.13)));
    text.setBold(true);
    p.setFont(text);
    p.setPen(QColor(225, 225, 225));
    const double gap = bezel.width() * 0.03;
    // Measured in bezel widths the display ends at 0.67, so this column runs from 0.70 to 0.97.
    const QRectF side(display.right() + gap, display.top(),
                      bezel.right() - gap - display.right() - gap, bezel.height() * 0.8);
    p.drawText(QRectF(side.left(), side.top(), side.width(), display.height() * 0.45),
               Qt::AlignLeft | Qt::AlignVCenter, m_unit);
    const QRectF label(display.left(), display.bottom() + bezel.height() * 0.06, display.width(),
                       bezel.height() * 0.22);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VORNIX  ") + m_model);

    // Two contact lamps below the unit.
    const double lamp = qMin(bezel.height() * 0.08, side.width() / 8);
    for (int i = 0; i < 2; ++i) {
        // The centres lie one and four radii from the left, so the pair is five radii wide; the
        // radius is at most an eighth of the column, so both fit.
        const QPointF c(side.left() + lamp * (1 + 3 * i), display.bottom() - lamp * 1.4);
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(i == 0 ? QColor(230, 60, 50) : QColor(90, 30, 28));
        p.drawEllipse(c, lamp, lamp);
    }

    // Three keys side by side, as wide as the space beside the display allows.
    const double pitch = side.width() / 3;
    const double key = qMin(pitch * 0.8, label.height());
    for (int i = 0; i < 3; ++i) {
        const QRectF k(side.left() + i * pitch, label.top() + (label.height() - key) / 2, key, key);
        p.setPen(QPen(QColor(25, 25, 25), 1));
        p.setBrush(QColor(150, 154, 160));
        p.drawRoundedRect(k, key * 0.2, key * 0.2);
    }
}
