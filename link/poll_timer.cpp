#include "link/poll_timer.h"

#include "common/busy_flag.h"
#include "common/shared.h"
#include "link/link.h"

#include <QEvent>
#include <QWidget>

PollTimer::PollTimer(QWidget* window, const QString& name, int intervalMs,
                     std::function<void()> tick)
    : QObject(window), m_tick(std::move(tick)) {
    setObjectName(name);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PollTimer::poll_now);
    window->installEventFilter(this);
}

bool PollTimer::blocked() const {
    if (link().busy())
        return true;
    if (m_busy && m_busy->busy())
        return true;
    return m_followsPollEnabled && !shared().instrument.g_poll_enabled;
}

bool PollTimer::poll_now() {
    if (blocked() || !m_tick)
        return false;
    ++m_run;
    const auto busy = m_busy ? m_busy->enter() : std::nullopt;
    m_tick();
    return true;
}

bool PollTimer::eventFilter(QObject* watched, QEvent* event) {
    // A window that is minimised hides spontaneously and keeps its poll; one
    // that is closed or hidden by the program stops it.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        m_timer.stop();
    return QObject::eventFilter(watched, event);
}
