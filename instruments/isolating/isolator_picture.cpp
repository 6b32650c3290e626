/*
 * Paints the module from plain shapes placed on a grid of 12 by 22 units, so the drawing follows
 * the size of the widget. Later shapes cover earlier ones, and pen, brush and font stay set until
 * changed, so the order of the steps matters.
 */
#include "instruments/isolating/isolator_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

IsolatorPicture::IsolatorPicture(QWidget* parent, const QString& model)
    : ScaledPicture(parent, {260, 480}, {160, 260}), m_model(model) {
    setObjectName(QStringLiteral("Picture1"));
}

void IsolatorPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PictureGrid g(QRectF(rect()).adjusted(10, 10, -10, -10), 12, 22);
    const double u = g.unit();

    // The module housing on its rail.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(170, 170, 175));
    // The rail is drawn before the filled housing, which hides its middle: it runs from 1 to 11
    // across, the housing from 3 to 9.
    p.drawRect(g.box(1, 10.2, 10, 1.6));
    p.setBrush(QColor(235, 235, 230));
    QPainterPath housing;
    housing.addRoundedRect(g.box(3, 3, 6, 16), 0.5 * u, 0.5 * u);
    p.drawPath(housing);

    // Terminals at both ends.
    p.setBrush(QColor(90, 120, 170));
    for (const double x : {3.6, 5.4, 7.2}) {
        p.drawRect(g.box(x, 3.4, 1.2, 1.2));
        p.drawRect(g.box(x, 17.4, 1.2, 1.2));
    }

    // The isolation barrier.
    p.setPen(QPen(QColor(200, 40, 40), 2, Qt::DashLine));
    p.drawLine(g.at(3.2, 11), g.at(8.8, 11));

    QFont f = font();
    // A font's pixel size must be above zero; the floor of 8 also keeps the text readable in a
    // small window.
    f.setPixelSize(std::max(8, static_cast<int>(u * 1.0)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(g.box(3, 6, 6, 2), Qt::AlignCenter, m_model);

    // Input signal above, output signal below.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(g.at(6, 0.5), g.at(6, 3));
    p.drawLine(g.at(6, 19), g.at(6, 21.5));
    f.setBold(false);
    // The painter holds its own copy of the font, so the change to f counts only once it is set
    // again.
    p.setFont(f);
    p.drawText(g.box(6.4, 0.2, 5.6, 2), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("mA / V / Hz"));
    p.drawText(g.box(6.4, 19.8, 5.6, 2), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("mA / V"));
}
