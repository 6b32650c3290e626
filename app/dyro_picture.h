#pragma once

#include <QPixmap>
#include <QSize>

// The picture of the main and version windows: an instrument on its serial
// line, drawn at the requested size.
QPixmap dyro_picture(const QSize& size);
