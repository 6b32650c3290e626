/*
 * Paints the weight, the beam cell, its cable and the rail module of the load-cell window.
 * loadcell_picture hands draw_loadcell to a ScaledPicture, which calls it on a repaint with the
 * widget's whole rectangle. The shapes are placed in the squares of one PictureGrid, so they scale
 * together, and what is drawn later covers what lies below.
 */
#include "instruments/loadcell/loadcell_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

void draw_loadcell(QPainter& p, const QRectF& area) {
    // At the preferred 520 x 300 the margins leave 500 x 280, so a square is min(500 / 26, 280 /
    // 15), about 18.7 pixels.
    const PictureGrid g(area.adjusted(10, 10, -10, -10), 26, 15);
    const double u = g.unit();

    // Ground, mounting block and the beam cell.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(g.box(0.5, 12, 12, 1));
    p.setBrush(QColor(120, 120, 125));
    p.drawRect(g.box(1, 8, 2.5, 4));
    p.setBrush(QColor(190, 195, 200));
    p.drawRect(g.box(3.5, 8.5, 7.5, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(g.box(6, 8.8, 1, 1));
    p.drawEllipse(g.box(7.5, 8.8, 1, 1));

    // The weight on the free end.
    p.setBrush(QColor(90, 90, 95));
    QPainterPath weight;
    weight.addRoundedRect(g.box(7.5, 4, 4, 4.5), 0.4 * u, 0.4 * u);
    p.drawPath(weight);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(std::max(8, static_cast<int>(u * 1.1)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(g.box(7.5, 4, 4, 4.5), Qt::AlignCenter, QStringLiteral("kg"));

    // The cable to the module.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    // With a brush set, drawPath would also fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    QPainterPath cable(g.at(3.5, 9.3));
    // The cable ends half a square inside the housing, which is drawn afterwards and hides the
    // end.
    cable.cubicTo(g.at(6, 14), g.at(13, 14), g.at(16, 10));
    p.drawPath(cable);

    // The DIN-rail module with its output.
    draw_module_housing(p, g, {15.5, 2, 5, 10}, 3, 1.6, QStringLiteral("V5653"));
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(60, 180, 70));
    p.drawEllipse(g.box(17.6, 6, 0.8, 0.8));
    p.setPen(QPen(QColor(180, 30, 30), 2));
    p.drawLine(g.at(20.5, 9), g.at(23.5, 9));
    p.setPen(QColor(40, 40, 40));
    f.setBold(false);
    p.setFont(f);
    p.drawText(g.box(20.6, 9.3, 5.4, 1.6), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("4...20 mA"));
}

} // namespace

ScaledPicture* loadcell_picture(QWidget* parent) {
    return new ScaledPicture(parent, {520, 300}, {320, 190}, draw_loadcell);
}
