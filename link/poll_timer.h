#pragma once

#include "common/qt_forward.h"

#include <QObject>
#include <QTimer>
#include <functional>

class BusyFlag;

// The measured-value poll of a window. A tick is skipped while a transaction
// waits (the link is busy), while the window's own busy flag is set, and, for
// the windows that follow it, while g_poll_enabled is off; so a poll never
// starts a second transaction. The tick itself runs with the window's busy
// flag raised, which keeps the window's buttons out while a poll talks to the
// instrument. The timer stops when its window is hidden or closed.
//
// The timer carries the object name the window gives it, so a test can find
// it and shorten its interval.
class PollTimer : public QObject {
    Q_OBJECT
public:
    PollTimer(QWidget* window, const QString& name, int intervalMs, std::function<void()> tick);

    void set_busy_flag(BusyFlag* flag) { m_busy = flag; }
    void set_follows_poll_enabled(bool on) { m_followsPollEnabled = on; }

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }

    // Why the next tick would be skipped; false when it would run.
    bool blocked() const;
    // Runs one tick now under the same rules; true when it ran.
    bool poll_now();

    int ticks_run() const { return m_run; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    std::function<void()> m_tick;
    BusyFlag* m_busy = nullptr;
    bool m_followsPollEnabled = false;
    int m_run = 0;
};
