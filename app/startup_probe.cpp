#include "app/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// VmHWM of /proc/self/status; 0 where the system has none.
long peak_resident_kb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A file of /proc has no size: read it whole rather than up to its end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

bool probing() {
    static const bool on = qEnvironmentVariableIsSet("DYRO_STARTUP_PROBE");
    return on;
}

qint64 monotonic_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// When the process was started, as its starter said; else the first step.
qint64 start_ns() {
    static const qint64 t0 = [] {
        bool ok = false;
        const qint64 given = qEnvironmentVariable("DYRO_STARTUP_T0").toLongLong(&ok);
        return ok && given > 0 ? given : monotonic_ns();
    }();
    return t0;
}

std::vector<std::pair<std::string, double>>& steps() {
    static std::vector<std::pair<std::string, double>> noted;
    return noted;
}

class FirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            startup_step("paint");
            // After the paint event has been handled: the frame is drawn.
            QTimer::singleShot(0, qApp, [] {
                startup_step("frame");
                std::printf("shown %ld", peak_resident_kb());
                for (const auto& [step, ms] : steps())
                    std::printf(" %s=%.2f", step.c_str(), ms);
                std::printf("\n");
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

void startup_step(const char* step) {
    if (!probing())
        return;
    const qint64 t0 = start_ns();
    steps().emplace_back(step, double(monotonic_ns() - t0) / 1e6);
}

void watch_startup(QWidget* window) {
    if (!probing())
        return;
    window->installEventFilter(new FirstFrame(window));
}
