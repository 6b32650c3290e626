/*
 * Gives instrument pictures their size and repainting, and turns positions in squares into pixels.
 * On a paint event ScaledPicture opens a painter and passes it with the full widget rectangle to
 * its drawing function. Such a function can build a PictureGrid from that rectangle and hand it on
 * to draw_module_housing.
 */
#include "instruments/main_window/scaled_picture.h"

#include <QPainter>
#include <QString>
#include <algorithm>

ScaledPicture::ScaledPicture(QWidget* parent, QSize hint, QSize least, Drawing drawing,
                             QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    : QWidget(parent), m_hint(hint), m_least(least), m_drawing(drawing) {
    setSizePolicy(horizontal, vertical);
}

ScaledPicture::ScaledPicture(QWidget* parent, QSize hint, QSize least)
    : ScaledPicture(parent, hint, least, nullptr) {}

void ScaledPicture::paintEvent(QPaintEvent*) {
    // Null after the protected constructor, which is meant for classes that override this method.
    if (!m_drawing)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_drawing(p, QRectF(rect()));
}

// m_origin uses m_unit, so m_unit must stay declared first. Ten by ten squares in 200 x 100 give a
// unit of 10 and an origin 50 pixels in from the left.
PictureGrid::PictureGrid(const QRectF& area, double columns, double rows)
    : m_unit(std::min(area.width() / columns, area.height() / rows)),
      m_origin(area.center().x() - columns / 2 * m_unit, area.center().y() - rows / 2 * m_unit) {}

QRectF PictureGrid::box(double x, double y, double w, double h) const {
    return QRectF(m_origin.x() + x * m_unit, m_origin.y() + y * m_unit, w * m_unit, h * m_unit);
}

QPointF PictureGrid::at(double x, double y) const {
    return m_origin + QPointF(x * m_unit, y * m_unit);
}

void draw_module_housing(QPainter& p, const PictureGrid& grid, const QRectF& housing,
                         double stripTop, double stripHeight, const QString& model) {
    const double u = grid.unit();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(225, 225, 215));
    p.drawRoundedRect(grid.box(housing.x(), housing.y(), housing.width(), housing.height()),
                      0.3 * u, 0.3 * u);
    // stripTop counts from the top of the grid, not of the housing: a housing at 2 with a strip at
    // 3 shows one square of case above it.
    const QRectF strip = grid.box(housing.x(), stripTop, housing.width(), stripHeight);
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(strip);
    p.setPen(Qt::white);
    p.drawText(strip, Qt::AlignCenter, model);
}
