#include "instruments/limitswitch/limit_switch_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

void draw_limit_switch(QPainter& p, const QRectF& area) {
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    const PictureGrid g(area.adjusted(8, 8, -8, -8), 10, 16);
    const double u = g.unit();
    QFont f = p.font();
    f.setPixelSize(std::max(8, static_cast<int>(u * 0.75)));

    // The housing with its name plate and the two relay lamps.
    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    draw_module_housing(p, g, {2, 2, 6, 12}, 3, 1.6, QStringLiteral("V5362"));
    p.setFont(f);
    const QColor lamps[] = {QColor(220, 60, 40), QColor(240, 180, 30)};
    for (int i = 0; i < 2; ++i) {
        p.setPen(QColor(40, 40, 40));
        p.setBrush(lamps[i]);
        p.drawEllipse(g.box(3.2 + i * 2.8, 6, 0.8, 0.8));
        p.drawText(g.box(2.2 + i * 2.8, 6.9, 2.8, 1), Qt::AlignCenter,
                   QStringLiteral("GW%1").arg(i + 1));
    }

    // The input at the top: Pt100 or current.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(g.at(4, 0.6), g.at(4, 2));
    p.drawLine(g.at(6, 0.6), g.at(6, 2));
    p.setPen(QColor(40, 40, 40));
    p.drawText(g.box(0, -0.6, 10, 1.2), Qt::AlignCenter, QStringLiteral("Pt100 / mA"));

    // Two relay contacts at the bottom left, each an open switch.
    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    for (int i = 0; i < 2; ++i) {
        const double x = 2.4 + i * 1.9;
        p.drawLine(g.at(x, 14), g.at(x, 15.2));
        p.drawLine(g.at(x, 15.2), g.at(x + 0.9, 14.6));
        p.drawLine(g.at(x + 1.1, 15.2), g.at(x + 1.1, 16));
        p.drawEllipse(g.at(x + 1.1, 15.2), 0.12 * u, 0.12 * u);
    }

    // The current output at the bottom right.
    p.setPen(QPen(QColor(180, 30, 30), 2));
    p.drawLine(g.at(6.6, 14), g.at(6.6, 15.2));
    p.drawLine(g.at(7.4, 14), g.at(7.4, 15.2));
    p.setPen(QColor(40, 40, 40));
    p.drawText(g.box(5.0, 15.3, 4.9, 1.2), Qt::AlignCenter, QStringLiteral("4...20 mA"));
}

} // namespace

ScaledPicture* limit_switch_picture(QWidget* parent) {
    auto* picture = new ScaledPicture(parent, {170, 276}, {130, 210}, draw_limit_switch,
                                      QSizePolicy::Preferred);
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture->setPalette(white);
    return picture;
}
