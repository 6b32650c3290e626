#include "app/dyro_picture.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The main window paints its picture straight onto itself; the version window
// shows the same picture as an image. Both must look alike at any size, down
// to the pixel: the sky's colours from top to bottom, the lettering, the
// instrument.
TEST(DyroPicture, TheMainWindowShowsThePictureOfTheVersionWindowAtAnySize) {
    for (const QSize size : {QSize(813, 651), QSize(400, 900), QSize(1200, 300), QSize(1, 1)}) {
        PictureLabel label;
        label.resize(size);
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = dyro_picture(size).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), size);
        EXPECT_TRUE(shown == picture) << size.width() << " x " << size.height();
    }
}

TEST(DyroPicture, TheSkyDarkensDownwardsAndTheLetteringIsLight) {
    const QImage picture = dyro_picture(QSize(813, 651)).toImage();
    const QColor top = picture.pixelColor(2, 0);
    const QColor bottom = picture.pixelColor(812, 650);
    EXPECT_LT(bottom.blue(), top.blue());
    EXPECT_NEAR(top.blue(), 96, 2);
    EXPECT_NEAR(bottom.blue(), 40, 2);
    // Somewhere in the title's box the lettering's own colour is drawn.
    bool lettering = false;
    for (int y = 39; y < 169 && !lettering; ++y)
        for (int x = 48; x < 400 && !lettering; ++x)
            lettering = picture.pixelColor(x, y) == kPictureLettering;
    EXPECT_TRUE(lettering);
}

} // namespace
