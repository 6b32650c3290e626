/*
 * Paints a round lamp from a lit flag and a dark colour; each setter stores its value and requests
 * a repaint, which takes its fill from color().
 */
#include "common/status_lamp.h"

#include <QPainter>

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void StatusLamp::set_lit(bool on) {
    m_lit = on;
    update();
}

void StatusLamp::set_dark_color(const QColor& color) {
    m_dark = color;
    update();
}

QColor StatusLamp::color() const {
    return m_lit ? QColor(0, 200, 0) : m_dark;
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(color());
    // Drawn one pixel inside the widget so that the outline is not cut off at the edge.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
