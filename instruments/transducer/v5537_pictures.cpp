/*
 * Paints two pictures for the V5537: the transducer with its wiring and signals, and its switch
 * block alone. Both go through draw_switch_block(), which sizes everything from the rectangle it
 * is given. The two functions at the end wrap the drawing functions in ScaledPicture widgets.
 */
#include "instruments/transducer/v5537_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Switches 1 to 4 drawn OFF; switch 5 with both of its positions marked.
constexpr int kSwitches = 5;

QFont sized(const QFont& base, double pixels, bool bold = false) {
    QFont f = base;
    // Cuts to whole pixels but never below 7: 9.8 gives 9, 3.2 gives 7.
    f.setPixelSize(std::max(7, static_cast<int>(pixels)));
    f.setBold(bold);
    return f;
}

} // namespace

void draw_switch_block(QPainter& p, const QRectF& area) {
    // One switch column. Five columns plus half a column of margin on each side make six: a width
    // of 120 gives w = 20, the bank runs from 10 to 110, and the first slot from 14 to 26.
    const double w = area.width() / (kSwitches + 1.0);
    const double h = area.height();
    // Pen, brush and font change below; draw_transducer() goes on painting with the same painter
    // afterwards.
    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(200, 30, 40));
    p.drawRoundedRect(area, w * 0.15, w * 0.15);

    // Bands from top to bottom: "ON", the switches, their numbers, "OFF".
    const QRectF bank(area.left() + w * 0.5, area.top() + h * 0.2, area.width() - w, h * 0.44);
    // As shares of the height, "ON" takes the top 20%, the switches run from 20% to 64%, the
    // numbers from 66% to 82%, and "OFF" gets the rest.
    const QRectF numbers(area.left(), bank.bottom() + h * 0.02, area.width(), h * 0.16);
    p.setFont(sized(p.font(), h * 0.14, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(area.left(), area.top(), area.width(), h * 0.2), Qt::AlignCenter,
               QStringLiteral("ON"));
    p.drawText(
        QRectF(area.left(), numbers.bottom(), area.width(), area.bottom() - numbers.bottom()),
        Qt::AlignCenter, QStringLiteral("OFF"));
    for (int i = 0; i < kSwitches; ++i) {
        const QRectF slot(bank.left() + i * w + w * 0.2, bank.top(), w * 0.6, bank.height());
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(slot);
        // Two levers of 45% leave a tenth of the slot free between them, so both positions of
        // switch 5 stay distinct.
        const double lever = slot.height() * 0.45;
        if (i == kSwitches - 1) {
            // Both positions of switch 5: the one drawn solid, the other faint.
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(QRectF(slot.left(), slot.top(), slot.width(), lever));
        }
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(slot.left(), slot.bottom() - lever, slot.width(), lever));
        p.setPen(Qt::white);
        p.setFont(sized(p.font(), h * 0.13, i == 0 || i == kSwitches - 1));
        // The number gets the whole column width w, centred on the slot, which is only 0.6 w wide.
        p.drawText(QRectF(slot.center().x() - w / 2, numbers.top(), w, numbers.height()),
                   Qt::AlignCenter, QString::number(i + 1));
    }
    p.restore();
}

namespace {

void draw_transducer(QPainter& p, const QRectF& area) {
    // Later font sizes derive from this copy, since the painter's own font is replaced along the
    // way.
    const QFont base = p.font();
    const PictureGrid g(area.adjusted(10, 10, -10, -10), 24, 16);
    const double u = g.unit();

    // The DIN rail behind the housing.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(190, 190, 195));
    // The rail spans 6 to 18 and the housing, painted over it, 8 to 16, so two units of rail show
    // on each side.
    p.drawRect(g.box(6, 7, 12, 2));

    // The housing, its label strip and the terminal rows.
    p.setFont(sized(base, u * 1.1, true));
    draw_module_housing(p, g, {8, 0.5, 8, 15}, 3, 1.8, QStringLiteral("V5537"));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(g.box(8.6 + i * 1.8, 1, 1.4, 1.4));
        p.drawRect(g.box(8.6 + i * 1.8, 13.6, 1.4, 1.4));
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(g.box(9.0 + i * 1.8, 1.4, 0.6, 0.6));
        p.drawEllipse(g.box(9.0 + i * 1.8, 14.0, 0.6, 0.6));
    }
    draw_switch_block(p, g.box(9, 6.2, 6, 3.4));
    p.setBrush(QColor(60, 180, 70));
    p.drawEllipse(g.box(11.6, 11, 0.8, 0.8));

    // The analog input on the left, the frequency output on the right.
    p.setFont(sized(base, u * 0.9));
    p.setPen(QPen(QColor(40, 90, 160), 2));
    // Ends at the left edge of the first upper terminal, at half its height: 1 + 1.4 / 2 = 1.7.
    p.drawLine(g.at(1, 1.7), g.at(8.6, 1.7));
    p.setPen(QColor(40, 40, 40));
    p.drawText(g.box(0, 2.2, 8, 1.4), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("mA / V / °C"));
    p.setPen(QPen(QColor(180, 30, 30), 2));
    // Starts at the right edge of the last lower terminal: 8.6 + 3 * 1.8 + 1.4 = 15.4.
    QPainterPath pulses(g.at(15.4, 14.3));
    for (int i = 0; i < 4; ++i) {
        // Each pulse is high for 0.75 of its 1.5 units. The last one starts at 21.5 and falls at
        // 22.25, inside the 24 units of the grid.
        const double x = 17 + i * 1.5;
        pulses.lineTo(g.at(x, 14.3));
        pulses.lineTo(g.at(x, 12.8));
        pulses.lineTo(g.at(x + 0.75, 12.8));
        pulses.lineTo(g.at(x + 0.75, 14.3));
    }
    // Without this the path would be filled with the green brush left from the lamp.
    p.setBrush(Qt::NoBrush);
    p.drawPath(pulses);
    p.setPen(QColor(40, 40, 40));
    p.drawText(g.box(17, 11, 7, 1.4), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("f"));
}

void draw_switch_picture(QPainter& p, const QRectF& widget) {
    const QRectF area = widget.adjusted(2, 2, -2, -2);
    // Keeps the block's height at 0.55 of its width. A widget of 150 by 80 leaves 146 by 76; 146 *
    // 0.55 is 80.3, so the height limits: h = 76 and w is about 138.
    const double h = std::min(area.height(), area.width() * 0.55);
    const double w = h / 0.55;
    draw_switch_block(p, QRectF(area.left(), area.center().y() - h / 2, w, h));
}

} // namespace

ScaledPicture* transducer_picture(QWidget* parent) {
    return new ScaledPicture(parent, {420, 300}, {260, 190}, draw_transducer);
}

ScaledPicture* switch_block_picture(QWidget* parent) {
    // Uses the wrapper, not draw_switch_block() itself, which would stretch with the widget.
    return new ScaledPicture(parent, {150, 80}, {120, 64}, draw_switch_picture,
                             QSizePolicy::Preferred, QSizePolicy::Preferred);
}
