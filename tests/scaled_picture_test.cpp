#include "instruments/isolating/isolator_picture.h"
#include "instruments/limitswitch/limit_switch_picture.h"
#include "instruments/loadcell/loadcell_picture.h"
#include "instruments/main_window/scaled_picture.h"
#include "instruments/transducer/v5537_pictures.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct GridCase {
    QRectF area;
    double columns;
    double rows;
    double unit; // the square's side the grid must take
};

// The grid fills the narrower side of its area and stands in the middle of
// the other one, wherever the area lies in the widget.
TEST(PictureGrid, FitsTheNarrowerSideAndCentresTheOther) {
    const GridCase cases[] = {
        {{10, 10, 500, 280}, 26, 15, 280.0 / 15}, // height limits
        {{10, 10, 260, 400}, 26, 15, 10},         // width limits
        {{0, 0, 240, 160}, 24, 16, 10},           // fits exactly
        {{-20, 35, 120, 440}, 12, 22, 10},        // area off the origin
        {{8, 8, 154, 260}, 10, 16, 15.4},
    };
    for (const GridCase& c : cases) {
        const PictureGrid g(c.area, c.columns, c.rows);
        SCOPED_TRACE(testing::Message() << c.area.x() << "," << c.area.y() << " " << c.area.width()
                                        << "x" << c.area.height());
        EXPECT_DOUBLE_EQ(g.unit(), c.unit);
        const QRectF whole = g.box(0, 0, c.columns, c.rows);
        EXPECT_NEAR(whole.center().x(), c.area.center().x(), 1e-9);
        EXPECT_NEAR(whole.center().y(), c.area.center().y(), 1e-9);
        EXPECT_LE(whole.width(), c.area.width() + 1e-9);
        EXPECT_LE(whole.height(), c.area.height() + 1e-9);
        EXPECT_TRUE(std::abs(whole.width() - c.area.width()) < 1e-9 ||
                    std::abs(whole.height() - c.area.height()) < 1e-9);
        // A point and a box at the same square meet; sizes scale with the unit.
        const QRectF b = g.box(1.5, 2.25, 3, 0.5);
        EXPECT_EQ(b.topLeft(), g.at(1.5, 2.25));
        EXPECT_DOUBLE_EQ(b.width(), 3 * c.unit);
        EXPECT_DOUBLE_EQ(b.height(), 0.5 * c.unit);
        EXPECT_DOUBLE_EQ(g.at(c.columns, c.rows).x() - g.at(0, 0).x(), c.columns * c.unit);
    }
}

struct PictureCase {
    const char* name;
    std::function<QWidget*()> make;
    QSize hint;
    QSize least;
    QSizePolicy::Policy horizontal;
    QSizePolicy::Policy vertical;
    // Where the module's blue name strip lies (0 wide: the picture has none):
    // the margin around the grid, its columns and rows, and the strip's
    // left, top and height in squares.
    double margin, columns, rows, stripLeft, stripTop, stripHeight;
};

// Each picture asks its layout for its own sizes, and a module's name strip
// stands where its drawing puts it at the size the window gives it.
TEST(ScaledPicture, KeepsItsSizesAndDrawsTheNameStripInPlace) {
    const QColor strip(40, 90, 160);
    const PictureCase cases[] = {
        {"V5362",
         [] { return limit_switch_picture(nullptr); },
         {170, 276},
         {130, 210},
         QSizePolicy::Preferred,
         QSizePolicy::Expanding,
         8,
         10,
         16,
         2,
         3,
         1.6},
        {"V5653",
         [] { return loadcell_picture(nullptr); },
         {520, 300},
         {320, 190},
         QSizePolicy::Expanding,
         QSizePolicy::Expanding,
         10,
         26,
         15,
         15.5,
         3,
         1.6},
        {"V5537",
         [] { return transducer_picture(nullptr); },
         {420, 300},
         {260, 190},
         QSizePolicy::Expanding,
         QSizePolicy::Expanding,
         10,
         24,
         16,
         8,
         3,
         1.8},
        {"switches",
         [] { return switch_block_picture(nullptr); },
         {150, 80},
         {120, 64},
         QSizePolicy::Preferred,
         QSizePolicy::Preferred,
         0,
         0,
         0,
         0,
         0,
         0},
        {"V7537",
         []() -> QWidget* { return new IsolatorPicture(nullptr, QStringLiteral("V7537")); },
         {260, 480},
         {160, 260},
         QSizePolicy::Expanding,
         QSizePolicy::Expanding,
         0,
         0,
         0,
         0,
         0,
         0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> picture(c.make());
        EXPECT_EQ(picture->sizeHint(), c.hint);
        EXPECT_EQ(picture->minimumSizeHint(), c.least);
        EXPECT_EQ(picture->sizePolicy().horizontalPolicy(), c.horizontal);
        EXPECT_EQ(picture->sizePolicy().verticalPolicy(), c.vertical);
        if (c.columns == 0)
            continue;
        for (const QSize size : {c.hint, c.least, QSize(c.hint.width() * 2, c.hint.height())}) {
            picture->resize(size);
            const QImage image = picture->grab().toImage();
            const PictureGrid g(QRectF(QPointF(0, 0), QSizeF(size))
                                    .adjusted(c.margin, c.margin, -c.margin, -c.margin),
                                c.columns, c.rows);
            // Just inside the strip's left end, clear of its lettering.
            const QPointF inside = g.at(c.stripLeft + 0.2, c.stripTop + c.stripHeight / 2);
            EXPECT_EQ(image.pixelColor(inside.toPoint()), strip)
                << size.width() << " x " << size.height();
            const QPointF above = g.at(c.stripLeft + 0.2, c.stripTop - 0.4);
            EXPECT_NE(image.pixelColor(above.toPoint()), strip)
                << size.width() << " x " << size.height();
        }
    }
}

} // namespace
