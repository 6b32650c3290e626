#include "instruments/limitswitch/limit_switch_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

LimitSwitchPicture::LimitSwitchPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QSize LimitSwitchPicture::sizeHint() const {
    return {170, 276};
}

QSize LimitSwitchPicture::minimumSizeHint() const {
    return {130, 210};
}

void LimitSwitchPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double u = std::min(area.width() / 10.0, area.height() / 16.0);
    const QPointF o(area.center().x() - 5 * u, area.center().y() - 8 * u);
    const auto r = [&](double x, double y, double w, double h) {
        return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u);
    };
    const auto pt = [&](double x, double y) { return o + QPointF(x * u, y * u); };
    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(u * 0.75)));
    p.setFont(f);

    // The housing with its name plate and the two relay lamps.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(225, 225, 215));
    p.drawRoundedRect(r(2, 2, 6, 12), 0.3 * u, 0.3 * u);
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(r(2, 3, 6, 1.6));
    p.setPen(Qt::white);
    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(r(2, 3, 6, 1.6), Qt::AlignCenter, QStringLiteral("V5362"));
    p.setFont(f);
    const QColor lamps[] = {QColor(220, 60, 40), QColor(240, 180, 30)};
    for (int i = 0; i < 2; ++i) {
        p.setPen(QColor(40, 40, 40));
        p.setBrush(lamps[i]);
        p.drawEllipse(r(3.2 + i * 2.8, 6, 0.8, 0.8));
        p.drawText(r(2.2 + i * 2.8, 6.9, 2.8, 1), Qt::AlignCenter,
                   QStringLiteral("GW%1").arg(i + 1));
    }

    // The input at the top: Pt100 or current.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(pt(4, 0.6), pt(4, 2));
    p.drawLine(pt(6, 0.6), pt(6, 2));
    p.setPen(QColor(40, 40, 40));
    p.drawText(r(0, -0.6, 10, 1.2), Qt::AlignCenter, QStringLiteral("Pt100 / mA"));

    // Two relay contacts at the bottom left, each an open switch.
    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    for (int i = 0; i < 2; ++i) {
        const double x = 2.4 + i * 1.9;
        p.drawLine(pt(x, 14), pt(x, 15.2));
        p.drawLine(pt(x, 15.2), pt(x + 0.9, 14.6));
        p.drawLine(pt(x + 1.1, 15.2), pt(x + 1.1, 16));
        p.drawEllipse(pt(x + 1.1, 15.2), 0.12 * u, 0.12 * u);
    }

    // The current output at the bottom right.
    p.setPen(QPen(QColor(180, 30, 30), 2));
    p.drawLine(pt(6.6, 14), pt(6.6, 15.2));
    p.drawLine(pt(7.4, 14), pt(7.4, 15.2));
    p.setPen(QColor(40, 40, 40));
    p.drawText(r(5.0, 15.3, 4.9, 1.2), Qt::AlignCenter, QStringLiteral("4...20 mA"));
}
