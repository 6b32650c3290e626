#include "common/status_lamp.h"

#include <QPainter>

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void StatusLamp::set_lit(bool on) {
    m_lit = on;
    update();
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(m_lit ? QColor(0, 200, 0) : QColor(0, 0, 0));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
