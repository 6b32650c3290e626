#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// Headless, the windows are laid out on the screen of a technician's laptop
// (1280 × 800 at 96 dpi), not on whatever screen Qt's offscreen platform
// makes up.
QByteArray laptop_platform(QTemporaryFile& config) {
    config.setFileTemplate(QDir::tempPath() + QStringLiteral("/dyro_screen_XXXXXX.json"));
    if (!config.open())
        return QByteArrayLiteral("offscreen");
    config.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1280,)"
                 R"( "height": 800, "logicalDpi": 96}]})");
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
