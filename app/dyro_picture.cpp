/*
 * Paints a gradient sky, a curved serial line, an instrument and the lettering, either into a
 * pixmap or directly onto a label. Both ways run the same drawing routine, which takes nearly all
 * its measures as fractions of the target size, so the picture scales with it. Later shapes cover
 * earlier ones, and the order of the calls therefore matters.
 */
#include "app/dyro_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Positions derive from box, so the instrument moves and scales as one piece. Pen, brush and font
// stay changed in the painter afterwards; the caller has to set its own before it draws on.
void draw_instrument(QPainter& p, const QRectF& box) {
    // Housing with a front plate and a four-digit display.
    p.setPen(QPen(QColor(40, 48, 60), box.width() * 0.01));
    QLinearGradient housing(box.topLeft(), box.bottomLeft());
    housing.setColorAt(0, QColor(226, 230, 236));
    housing.setColorAt(1, QColor(170, 178, 190));
    p.setBrush(housing);
    p.drawRoundedRect(box, box.width() * 0.05, box.width() * 0.05);

    const QRectF display(box.left() + box.width() * 0.1, box.top() + box.height() * 0.15,
                         box.width() * 0.8, box.height() * 0.4);
    p.setBrush(QColor(20, 28, 24));
    p.drawRoundedRect(display, 4, 4);
    QFont digits(QStringLiteral("Monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    digits.setBold(true);
    digits.setPixelSize(static_cast<int>(display.height() * 0.7));
    p.setFont(digits);
    p.setPen(QColor(255, 70, 50));
    p.drawText(display, Qt::AlignCenter, QStringLiteral("20.95"));

    // Two keys and a status lamp.
    const double key = box.width() * 0.12;
    p.setPen(QPen(QColor(40, 48, 60), 1.5));
    p.setBrush(QColor(90, 100, 115));
    // In a box 300 wide the keys start 45 and 105 from its left edge and are 36 wide, which leaves
    // a gap of 24.
    for (int i = 0; i < 2; ++i)
        p.drawRoundedRect(QRectF(box.left() + box.width() * (0.15 + i * 0.2),
                                 box.top() + box.height() * 0.68, key, key * 0.6),
                          3, 3);
    p.setBrush(QColor(0, 192, 0));
    p.drawEllipse(QPointF(box.right() - box.width() * 0.18, box.top() + box.height() * 0.76),
                  key * 0.22, key * 0.22);
}

void draw_picture(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(18, 52, 96));
    sky.setColorAt(1, QColor(6, 20, 40));
    p.fillRect(QRect(QPoint(0, 0), size), sky);

    // The serial line from the computer side to the instrument.
    QPainterPath line;
    line.moveTo(w * 0.08, h * 0.78);
    line.cubicTo(w * 0.3, h * 0.95, w * 0.45, h * 0.55, w * 0.58, h * 0.62);
    p.setPen(QPen(QColor(120, 170, 230), h * 0.012, Qt::SolidLine, Qt::RoundCap));
    // With a brush set, drawPath would also fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 230));
    p.drawRoundedRect(QRectF(w * 0.05, h * 0.75, w * 0.06, h * 0.06), 3, 3);

    // Drawn after the line, whose end at 0.58 of the width lies inside this box starting at 0.56:
    // the housing hides the end, and the line seems to enter the instrument.
    draw_instrument(p, QRectF(w * 0.56, h * 0.38, w * 0.36, h * 0.36));

    QFont title(QStringLiteral("Sans Serif"));
    title.setBold(true);
    title.setPixelSize(static_cast<int>(h * 0.16));
    p.setFont(title);
    p.setPen(kPictureLettering);
    p.drawText(QRectF(w * 0.06, h * 0.06, w * 0.9, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Dyro"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(static_cast<int>(h * 0.045));
    p.setFont(subtitle);
    p.setPen(QColor(170, 195, 225));
    p.drawText(QRectF(w * 0.065, h * 0.25, w * 0.9, h * 0.07), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("VORNIX"));
}

} // namespace

QPixmap dyro_picture(const QSize& size) {
    // A new pixmap has undefined content; the sky is filled over its whole area first.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    draw_picture(p, size);
    return pixmap;
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
    // Together with the Ignored policy this lets the layout give the label any size down to one
    // pixel.
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureLabel::paintEvent(QPaintEvent*) {
    // Straight onto the window: a picture of its own as large as the window
    // first had to be brought into memory, which made up most of the time
    // from the program's start to its first frame.
    QPainter p(this);
    draw_picture(p, size());
}
