#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

class QPainter;
class QString;

// A drawing of an instrument in a window: it asks its layout for a preferred
// and a least size and grows as far as the layout lets it. A picture is
// either a drawing handed to it or a class of its own that paints itself.
class ScaledPicture : public QWidget {
    Q_OBJECT
public:
    // Draws the picture into `area`, the whole widget, with a painter that
    // starts with the widget's font and smooth edges.
    using Drawing = void (*)(QPainter& p, const QRectF& area);

    ScaledPicture(QWidget* parent, QSize hint, QSize least, Drawing drawing,
                  QSizePolicy::Policy horizontal = QSizePolicy::Expanding,
                  QSizePolicy::Policy vertical = QSizePolicy::Expanding);

    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_least; }

protected:
    // For a picture that overrides paintEvent itself.
    ScaledPicture(QWidget* parent, QSize hint, QSize least);

    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_hint;
    QSize m_least;
    Drawing m_drawing = nullptr;
};

// The squares a picture is drawn in: `columns` x `rows` of them, each as large
// as lets the whole grid fit into `area`, the grid centred in it. A drawing
// given in squares keeps its proportions at any widget size.
class PictureGrid {
public:
    PictureGrid(const QRectF& area, double columns, double rows);

    // The side of one square in pixels.
    double unit() const { return m_unit; }
    // The rectangle `w` x `h` squares large whose top left is at square (x, y).
    QRectF box(double x, double y, double w, double h) const;
    // The point at square (x, y).
    QPointF at(double x, double y) const;

private:
    double m_unit;
    QPointF m_origin;
};

// The housing of a DIN-rail module: a rounded case `housing` (in squares)
// with a blue strip across it from `stripTop`, `stripHeight` high, that
// carries the model's name in white in the painter's font. The painter is
// left with the white pen.
void draw_module_housing(QPainter& p, const PictureGrid& grid, const QRectF& housing,
                         double stripTop, double stripHeight, const QString& model);
