#include "support/pty_peer.h"

#include <QSocketNotifier>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

PtyBridge::PtyBridge(int masterFd, qint64 byteNs, bool echo)
    : m_fd(masterFd), m_byteNs(byteNs), m_echo(echo) {}

PtyBridge::~PtyBridge() {
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

qint64 PtyBridge::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

void PtyBridge::start() {
    m_read = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_read, &QSocketNotifier::activated, this, &PtyBridge::readMaster);
    m_write = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    m_write->setEnabled(false);
    connect(m_write, &QSocketNotifier::activated, this, &PtyBridge::flushPending);
    if (m_byteNs > 0) {
        // A real line puts each character out on time; the system's default
        // timer slack (50 us a wake-up) would make the simulated one late.
        ::prctl(PR_SET_TIMERSLACK, 1UL);
        // Qt's timers count whole milliseconds; a character takes about one,
        // so the pacing runs on a nanosecond timer of the system.
        m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        m_timer = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_timer, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            (void)!::read(m_timerFd, &expirations, sizeof expirations);
            pump();
        });
    }
}

void PtyBridge::shutdown() {
    for (QSocketNotifier* n : {m_read, m_write, m_timer}) {
        if (n) {
            n->setEnabled(false);
            delete n;
        }
    }
    m_read = m_write = m_timer = nullptr;
}

void PtyBridge::readMaster() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0) {
            // EAGAIN: all read. EIO: nobody holds the slave; stop listening
            // rather than spin on a line that is down.
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                m_read->setEnabled(false);
            return;
        }
        const QByteArray bytes(buf, n);
        fromProgramCount += quint64(n);
        const qint64 t = now();
        if (!m_awaitingAnswer) {
            // The program speaks again: what passed since the last answer
            // ended is its own time, and a new exchange begins.
            if (m_answerEnd > 0)
                programGapNs += t - m_answerEnd;
            m_answerEnd = 0;
            m_exchangeLate = 0;
            m_lastInDue = 0;
            m_awaitingAnswer = true;
        }
        if (m_byteNs == 0) {
            if (m_echo)
                writeMaster(bytes);
            emit fromProgram(bytes);
            continue;
        }
        for (char c : bytes) {
            m_inFree = std::max(m_inFree, t) + m_byteNs;
            m_in.push_back({m_inFree, m_inFree, c});
        }
        arm();
    }
}

void PtyBridge::toProgram(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    if (m_byteNs == 0) {
        answerEnded(now());
        writeMaster(bytes);
        return;
    }
    const qint64 t = now();
    // On time, the answer follows the program's last byte at once; without
    // program bytes in this exchange it starts now.
    const qint64 idealStart = m_lastInDue > 0 ? m_lastInDue : t;
    for (char c : bytes) {
        m_outFree = std::max(m_outFree, t) + m_byteNs;
        m_outIdealFree = std::max(m_outIdealFree, idealStart) + m_byteNs;
        m_out.push_back({m_outFree, m_outIdealFree, c});
    }
    pump();
}

void PtyBridge::pump() {
    const qint64 t = now();
    QByteArray in;
    while (!m_in.empty() && m_in.front().due <= t) {
        in += m_in.front().byte;
        m_lastInDue = m_in.front().due;
        m_in.pop_front();
    }
    QByteArray out;
    qint64 lastIdeal = 0;
    while (!m_out.empty() && m_out.front().due <= t) {
        out += m_out.front().byte;
        lastIdeal = m_out.front().ideal;
        m_out.pop_front();
    }
    if (!out.isEmpty()) {
        if (m_out.empty()) {
            // The answer ends on the line now: how much later than due. Counted
            // before the bytes go, so that a program that has read them finds
            // them counted.
            const qint64 written = now();
            const qint64 late = std::max<qint64>(0, written - lastIdeal);
            if (late > m_exchangeLate) {
                lateNs += late - m_exchangeLate;
                m_exchangeLate = late;
            }
            answerEnded(written);
        }
        writeMaster(out);
    }
    if (!in.isEmpty()) {
        if (m_echo)
            writeMaster(in);
        emit fromProgram(in); // the peer may answer at once: toProgram re-pumps
    }
    arm();
}

void PtyBridge::answerEnded(qint64 written) {
    m_answerEnd = written;
    if (m_awaitingAnswer) {
        m_awaitingAnswer = false;
        ++answers;
    }
}

void PtyBridge::arm() {
    if (!m_timer)
        return;
    qint64 next = 0;
    if (!m_in.empty())
        next = m_in.front().due;
    if (!m_out.empty() && (next == 0 || m_out.front().due < next))
        next = m_out.front().due;
    itimerspec spec{};
    if (next > 0) {
        next = std::max(next, now() + 1000); // a zero value would disarm
        spec.it_value.tv_sec = next / 1'000'000'000LL;
        spec.it_value.tv_nsec = next % 1'000'000'000LL;
    }
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void PtyBridge::writeMaster(const QByteArray& bytes) {
    toProgramCount += quint64(bytes.size());
    m_pending += bytes;
    flushPending();
}

void PtyBridge::flushPending() {
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_fd, m_pending.constData(), size_t(m_pending.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                m_pending.clear(); // the line is down; nobody will read it
            break;
        }
        m_pending.remove(0, n);
    }
    if (m_write)
        m_write->setEnabled(!m_pending.isEmpty());
}

namespace {

// The highest scheduling priority the system grants the calling thread, and
// which it got. Without the right to either, the thread stays as it was.
QString raise_priority() {
    sched_param param{};
    param.sched_priority = ::sched_get_priority_max(SCHED_FIFO);
    if (param.sched_priority > 0 &&
        ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0)
        return QStringLiteral("SCHED_FIFO %1").arg(param.sched_priority);
    for (int nice = -20; nice < 0; ++nice) {
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice) == 0)
            return QStringLiteral("nice %1").arg(nice);
    }
    return QStringLiteral("normal");
}

} // namespace

void PtyPeer::begin(QObject* peer, bool ownThread, bool urgent) {
    m_peer = peer;
    if (!ownThread) {
        m_bridge->setParent(this);
        m_bridge->start();
        return;
    }
    Q_ASSERT(!peer->parent());
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("pty peer"));
    m_bridge->moveToThread(m_thread.get());
    peer->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(
        m_bridge,
        [this, urgent] {
            if (urgent)
                m_priority = raise_priority();
            m_bridge->start();
        },
        Qt::BlockingQueuedConnection);
}

void PtyPeer::stop() {
    if (!m_bridge)
        return;
    if (!m_thread) {
        m_bridge->shutdown();
        return;
    }
    QThread* home = thread();
    QMetaObject::invokeMethod(
        m_bridge,
        [this, home] {
            m_bridge->shutdown();
            m_bridge->moveToThread(home);
            if (m_peer)
                m_peer->moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_bridge->setParent(this);
}

PtyPeer::~PtyPeer() {
    stop();
}
