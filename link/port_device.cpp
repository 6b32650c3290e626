#include "link/port_device.h"

#include "common/settings.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A configured entry may point anywhere; only a character device can be a
// serial line. Opening a regular file or a directory would "succeed" and then
// swallow every frame, so such an entry counts as a port that does not open.
bool is_character_device(const QString& path, QString* error) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), &st) != 0) {
        *error = QStringLiteral("%1: no such device").arg(path);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        *error = QStringLiteral("%1: not a serial device").arg(path);
        return false;
    }
    return true;
#else
    // Windows names its ports ("COM3", "\\.\COM10"); there is no file to test.
    Q_UNUSED(error);
    return !path.isEmpty();
#endif
}

#ifndef Q_OS_WIN
// Listing the system's ports takes tens of milliseconds; the options window
// probes all 255 numbers in a row, so one listing serves a short while. A port
// plugged in meanwhile is seen once it has run out.
QStringList system_port_locations() {
    static QStringList cached;
    static QElapsedTimer age;
    constexpr qint64 kFreshMs = 2000;
    if (!age.isValid() || age.elapsed() > kFreshMs) {
        cached.clear();
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            cached << info.systemLocation();
        std::sort(cached.begin(), cached.end());
        age.start();
    }
    return cached;
}
#endif

} // namespace

QString resolve_port_device(int number, QString* error) {
    QString unused;
    if (!error)
        error = &unused;
    if (number < 1) {
        *error = QStringLiteral("COM%1: no such port").arg(number);
        return {};
    }

    const QString key = QStringLiteral("COM%1").arg(number);
    if (settings().contains(QStringLiteral("Ports"), key)) {
        const QString path = settings().get(QStringLiteral("Ports"), key).trimmed();
        if (path.isEmpty()) {
            *error = QStringLiteral("%1: no device configured").arg(key);
            return {};
        }
        return is_character_device(path, error) ? path : QString();
    }

#ifdef Q_OS_WIN
    return key;
#else
    const QStringList locations = system_port_locations();
    if (number > locations.size()) {
        *error = QStringLiteral("%1: no such port").arg(key);
        return {};
    }
    return locations[number - 1];
#endif
}

QString port_label(int number, const QString& device) {
    const QString name = QStringLiteral("COM%1").arg(number);
    if (device.isEmpty() || device.compare(name, Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(" – ") + device;
}

QString port_open_name(const QString& device, bool windows) {
    if (windows)
        return device;
    return QFileInfo(device).absoluteFilePath();
}
