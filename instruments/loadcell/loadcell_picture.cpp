#include "instruments/loadcell/loadcell_picture.h"

#include <QPainter>
#include <QPainterPath>

LoadCellPicture::LoadCellPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize LoadCellPicture::sizeHint() const {
    return {520, 300};
}

QSize LoadCellPicture::minimumSizeHint() const {
    return {320, 190};
}

void LoadCellPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
    const double u = std::min(area.width() / 26.0, area.height() / 15.0);
    const QPointF o(area.center().x() - 13 * u, area.center().y() - 7.5 * u);
    const auto r = [&](double x, double y, double w, double h) {
        return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u);
    };

    // Ground, mounting block and the beam cell.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(r(0.5, 12, 12, 1));
    p.setBrush(QColor(120, 120, 125));
    p.drawRect(r(1, 8, 2.5, 4));
    p.setBrush(QColor(190, 195, 200));
    p.drawRect(r(3.5, 8.5, 7.5, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(r(6, 8.8, 1, 1));
    p.drawEllipse(r(7.5, 8.8, 1, 1));

    // The weight on the free end.
    p.setBrush(QColor(90, 90, 95));
    QPainterPath weight;
    weight.addRoundedRect(r(7.5, 4, 4, 4.5), 0.4 * u, 0.4 * u);
    p.drawPath(weight);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(u * 1.1)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r(7.5, 4, 4, 4.5), Qt::AlignCenter, QStringLiteral("kg"));

    // The cable to the module.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable(o + QPointF(3.5 * u, 9.3 * u));
    cable.cubicTo(o + QPointF(6 * u, 14 * u), o + QPointF(13 * u, 14 * u),
                  o + QPointF(16 * u, 10 * u));
    p.drawPath(cable);

    // The DIN-rail module with its output.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(225, 225, 215));
    p.drawRoundedRect(r(15.5, 2, 5, 10), 0.3 * u, 0.3 * u);
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(r(15.5, 3, 5, 1.6));
    p.setPen(Qt::white);
    p.drawText(r(15.5, 3, 5, 1.6), Qt::AlignCenter, QStringLiteral("V5653"));
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(60, 180, 70));
    p.drawEllipse(r(17.6, 6, 0.8, 0.8));
    p.setPen(QPen(QColor(180, 30, 30), 2));
    p.drawLine(o + QPointF(20.5 * u, 9 * u), o + QPointF(23.5 * u, 9 * u));
    p.setPen(QColor(40, 40, 40));
    f.setBold(false);
    p.setFont(f);
    p.drawText(r(20.6, 9.3, 5.4, 1.6), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("4...20 mA"));
}
