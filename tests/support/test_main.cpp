#include "support/window_fit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

QByteArray screen_entry(const char* name, const QRect& r) {
    return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5,)"
                          R"( "logicalDpi": 96})")
        .arg(QString::fromLatin1(name))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toUtf8();
}

// Headless, the windows are laid out on the screens of a technician's laptop
// at 96 dpi (the 1280 × 800 one first, beside it the free area of the
// 1366 × 768 one), not on whatever screen Qt's offscreen platform makes up.
QByteArray laptop_platform(QTemporaryFile& config) {
    config.setFileTemplate(QDir::tempPath() + QStringLiteral("/dyro_screen_XXXXXX.json"));
    if (!config.open())
        return QByteArrayLiteral("offscreen");
    config.write(R"({"screens": [)" + screen_entry("Laptop", kLaptopScreen) + ", " +
                 screen_entry("Laptop1366", kWideLaptopScreen) + "]}");
    config.flush();
    return QByteArrayLiteral("offscreen:configfile=") + config.fileName().toLocal8Bit();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryFile screen;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", laptop_platform(screen));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
