/*
 * Paints the instrument from plain shapes whose places and sizes all derive from one housing
 * rectangle, so the drawing follows the widget's size. Each paint draws the housing first and then
 * either the front, where it returns, or the back. Only the model and the view are kept between
 * paints, both set at construction.
 */
#include "instruments/display/panel_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

PanelPicture::PanelPicture(const QString& model, View view, QWidget* parent)
    : QWidget(parent), m_model(model), m_view(view) {
    setMinimumSize(160, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PanelPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The housing keeps the 2:1 proportion of a panel instrument.
    const double w = std::min<double>(width() - 8, (height() - 8) * 2.0);
    // Centred, with at least 4 pixels free on each side: a widget of 260 by 170 gives w = min(252,
    // 324) = 252 and a box of 252 by 126.
    const QRectF box((width() - w) / 2, (height() - w / 2) / 2, w, w / 2);

    QLinearGradient housing(box.topLeft(), box.bottomLeft());
    housing.setColorAt(0, QColor(70, 74, 82));
    housing.setColorAt(1, QColor(34, 36, 42));
    p.setPen(QPen(QColor(20, 20, 24), 1.5));
    p.setBrush(housing);
    p.drawRoundedRect(box, box.height() * 0.06, box.height() * 0.06);

    QFont label = font();
    label.setBold(true);
    // The lower bound keeps the caption readable on a small housing: below a height of 100 it
    // stays at 9 pixels, while a height of 126 gives 11.
    label.setPixelSize(std::max(9, static_cast<int>(box.height() * 0.09)));
    p.setFont(label);

    if (m_view == View::Front) {
        const QRectF display(box.left() + box.width() * 0.08, box.top() + box.height() * 0.16,
                             box.width() * 0.84, box.height() * 0.5);
        p.setBrush(QColor(16, 8, 8));
        p.drawRect(display);
        QFont digits(QStringLiteral("Monospace"));
        // Lets Qt choose another typewriter face where no font of that name is installed.
        digits.setStyleHint(QFont::TypeWriter);
        digits.setBold(true);
        digits.setPixelSize(static_cast<int>(display.height() * 0.72));
        p.setFont(digits);
        p.setPen(QColor(255, 48, 32));
        // A fixed sample text, not a measured value.
        p.drawText(display, Qt::AlignCenter, QStringLiteral("-12.34"));
        // The digits replaced the painter's font, so the caption has to set its own again.
        p.setFont(label);
        p.setPen(QColor(225, 228, 235));
        p.drawText(QRectF(box.left(), display.bottom(), box.width() * 0.5,
                          box.bottom() - display.bottom()),
                   Qt::AlignCenter, m_model);
        // Two limit LEDs.
        for (int i = 0; i < 2; ++i) {
            // The first lamp is bright green as if lit, the second dark; their centres lie 22 and
            // 12 percent of the width in from the right edge.
            p.setBrush(i == 0 ? QColor(0, 200, 60) : QColor(90, 30, 20));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(box.right() - box.width() * (0.22 - i * 0.1),
                                  (display.bottom() + box.bottom()) / 2),
                          box.height() * 0.04, box.height() * 0.04);
        }
        return;
    }

    // The back: a terminal strip and the serial socket.
    const int terminals = 10;
    // The terminals share 80 percent of the width, which leaves a tenth free on either side; each
    // is centred half a pitch into its place.
    const double pitch = box.width() * 0.8 / terminals;
    const QRectF strip(box.left() + box.width() * 0.1, box.top() + box.height() * 0.18,
                       pitch * terminals, box.height() * 0.34);
    p.setBrush(QColor(40, 110, 60));
    p.drawRect(strip);
    p.setBrush(QColor(190, 192, 198));
    for (int i = 0; i < terminals; ++i) {
        const QPointF c(strip.left() + pitch * (i + 0.5), strip.center().y());
        p.drawEllipse(c, pitch * 0.28, pitch * 0.28);
        // The slot of the screw, drawn like the rims with the housing's outline pen, which is
        // still set.
        p.drawLine(c - QPointF(pitch * 0.18, 0), c + QPointF(pitch * 0.18, 0));
    }
    const QRectF socket(box.left() + box.width() * 0.1, box.top() + box.height() * 0.62,
                        box.width() * 0.22, box.height() * 0.22);
    p.setBrush(QColor(120, 124, 132));
    p.drawRoundedRect(socket, 3, 3);
    // Text takes its colour from the pen, and the outline pen would be almost invisible on the
    // dark housing.
    p.setPen(QColor(225, 228, 235));
    p.drawText(QRectF(socket.right(), socket.top(), box.right() - socket.right(), socket.height()),
               Qt::AlignCenter, m_model + QStringLiteral("  RS-232"));
}
