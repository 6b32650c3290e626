#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QSize>

// The picture of the main and version windows: an instrument on its serial
// line, drawn at the requested size.
QPixmap dyro_picture(const QSize& size);

// The picture's lettering, light on its dark sky.
inline const QColor kPictureLettering{235, 242, 250};

// A label that shows the picture filling its whole area, at any size.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
