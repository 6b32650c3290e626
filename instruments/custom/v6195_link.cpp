/*
 * Connects a window to a Modbus module: two repeating tasks deliver their values as signals, while
 * single register reads and writes block their caller in a local event loop. The state m_oneShot
 * joins the two sides: run_one_shot sets it to Waiting, the master's signals move it to Done or
 * Failed, and run_one_shot reads the result and returns it to Idle. Since window events run during
 * the wait, further requests can arrive and are turned away. open() must succeed before requests
 * or tasks do anything.
 */
#include "instruments/custom/v6195_link.h"

#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "instruments/custom/v6195_model.h"
#include "link/modbus_master.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

// One object for the whole program, handed out by reference: a changed interval counts from the
// next time a task is defined.
V6195Timing& v6195_timing() {
    static V6195Timing timing;
    return timing;
}

std::optional<V6195Line> read_v6195_line() {
    V6195Line out;
    const std::optional<LineSettings> line = parse_line_settings(
        settings().get(v6195::kSection, QStringLiteral("Modbus Settings"), kV6195LineDefault));
    // toInt clears this for a text such as "1000ms", and the caller then gets nothing instead of a
    // default.
    bool ok = false;
    const int timeout =
        settings()
            .get(v6195::kSection, QStringLiteral("Modbus Timeout"), QStringLiteral("1000"))
            .trimmed()
            .toInt(&ok);
    // The client takes no shorter wait than 10 ms; a minute is more than any
    // module needs.
    if (!line || !ok || timeout < 10 || timeout > 60000)
        return std::nullopt;
    out.line = *line;
    out.timeoutMs = timeout;
    return out;
}

V6195Link::V6195Link(ModbusMaster* master, QObject* parent)
    : QObject(parent), m_master(master), m_pause(new QTimer(this)) {
    m_master->setParent(this);
    m_master->setObjectName(QStringLiteral("Modbus"));
    m_pause->setObjectName(QStringLiteral("Tmr_Mod"));
    m_pause->setSingleShot(true);
    m_pause->setTimerType(Qt::PreciseTimer);
    m_pause->setInterval(1000);
    connect(m_master, &ModbusMaster::result_ok, this, &V6195Link::on_result);
    connect(m_master, &ModbusMaster::failed, this, &V6195Link::on_failed);
    connect(m_master, &ModbusMaster::lost, this, &V6195Link::on_lost);
}

bool V6195Link::open() {
    using namespace v6195;
    const V6195Timing& t = v6195_timing();
    m_master->set_port_number(shared().options.g_comm_port);
    m_master->set_line(m_line.line, m_line.timeoutMs);
    m_open = m_master->open();
    if (m_open) {
        m_master->define_read_task(kTaskGroup, m_slave, kRegRange, 4, t.group_interval_ms);
        m_open = m_master->define_read_task(kTaskMeasured, m_slave, kRegMeasured, 4,
                                            t.measured_interval_ms);
    }
    if (!m_open) {
        prompts().message(QStringLiteral("Error: ") + m_master->error_string(), QString(),
                          PromptIcon::None, PromptButtons::Ok);
        // Also needed when the port did open but the task was refused, as the port would otherwise
        // stay open.
        m_master->close();
        return false;
    }
    return true;
}

void V6195Link::start_tasks() {
    if (!m_open)
        return;
    m_master->start_task(v6195::kTaskGroup);
    m_master->start_task(v6195::kTaskMeasured);
}

void V6195Link::close() {
    m_master->close();
    m_open = false;
    // Once its loop ends, run_one_shot finds Failed instead of Waiting and so keeps this reason
    // rather than noting a time-out.
    if (m_oneShot == OneShot::Waiting) {
        m_oneShot = OneShot::Failed; // a wait under way ends
        note_failure({ModbusMaster::Why::Line, 0}, QStringLiteral("Verbindung getrennt"));
    }
}

void V6195Link::refused() {
    note_failure({ModbusMaster::Why::Line, 0}, m_master->is_open()
                                                   ? QStringLiteral("vom Modbus-Master abgewiesen")
                                                   : QStringLiteral("Schnittstelle nicht offen"));
}

// The text begins with m_request, so the request has to be stored before anything can fail. The
// detail shows only for Why::Line.
void V6195Link::note_failure(const ModbusMaster::Failure& why, const QString& detail) {
    m_failure = v6195::request_text(m_request) + QStringLiteral(": ") +
                v6195::failure_reason(why, m_line.timeoutMs, detail);
}

std::optional<quint16> V6195Link::read_register(int reg) {
    using namespace v6195;
    // Comes before m_request is changed, so a call made during a wait cannot alter which request a
    // later failure text names.
    if (m_oneShot == OneShot::Waiting)
        return std::nullopt; // one one-shot request at a time
    m_request = {false, reg, 0};
    if (!m_open) {
        emit log_error(QStringLiteral("Modbus port not open."));
        note_failure({ModbusMaster::Why::Line, 0}, QStringLiteral("Verbindung nicht aufgebaut"));
        return std::nullopt;
    }
    if (!m_master->define_read_task(kTaskOneShot, m_slave, reg, 1,
                                    v6195_timing().one_shot_interval_ms)) {
        refused();
        return std::nullopt;
    }
    if (!run_one_shot())
        return std::nullopt;
    // The master holds signed words; the cast keeps the bit pattern, so -1 is returned as 65535.
    return static_cast<quint16>(m_master->task_value(kTaskOneShot, 0));
}

bool V6195Link::write_register(int reg, quint16 value) {
    using namespace v6195;
    if (m_oneShot == OneShot::Waiting)
        return false;
    m_request = {true, reg, value};
    if (!m_open) {
        emit log_error(QStringLiteral("Modbus port not open."));
        note_failure({ModbusMaster::Why::Line, 0}, QStringLiteral("Verbindung nicht aufgebaut"));
        return false;
    }
    if (!m_master->define_write_task(kTaskOneShot, m_slave, reg,
                                     v6195_timing().one_shot_interval_ms)) {
        refused();
        return false;
    }
    // The same pattern as a signed word: 40000 is stored as -25536. The task must be defined
    // before its value is set, and the value set before the run.
    m_master->set_task_value(kTaskOneShot, 0, static_cast<qint16>(value));
    return run_one_shot();
}

bool V6195Link::run_one_shot() {
    // Set before run_once, because on_result ignores an answer unless the state is Waiting.
    m_oneShot = OneShot::Waiting;
    if (!m_master->run_once(v6195::kTaskOneShot)) {
        m_oneShot = OneShot::Idle;
        refused();
        return false;
    }
    // The request may already have ended inside run_once; waiting then would last until the
    // deadline.
    if (m_oneShot == OneShot::Waiting) {
        // The master ends every request; the deadline only guards against a
        // master that lost one: the request may queue behind the two tasks'.
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &V6195Link::destroyed, &loop, &QEventLoop::quit);
        // These two connections only end the loop, and only for the one-shot task, since the
        // repeating tasks report through the same signals. The outcome itself is recorded by
        // on_result and on_failed.
        const auto ended = connect(m_master, &ModbusMaster::result_ok, &loop, [&loop](int task) {
            if (task == v6195::kTaskOneShot)
                loop.quit();
        });
        const auto failed = connect(m_master, &ModbusMaster::failed, &loop, [&loop](int task, int) {
            if (task == v6195::kTaskOneShot)
                loop.quit();
        });
        // With a time-out of 1000 ms the deadline is 5000 ms.
        deadline.start(4 * m_line.timeoutMs + 1000);
        // Events handled in the loop may delete this link. The pointer is then null, and the
        // method must leave without touching a member.
        const QPointer<V6195Link> self(this);
        loop.exec();
        if (!self)
            return false;
        disconnect(ended);
        disconnect(failed);
        // Still Waiting means that the deadline ended the loop, so the failure is noted and logged
        // here, as on_failed was not called for it.
        if (m_oneShot == OneShot::Waiting) {
            m_oneShot = OneShot::Failed;
            note_failure({ModbusMaster::Why::NoAnswer, 0});
            emit log_error(v6195::failure_text(v6195::kTaskOneShot, ModbusMaster::kTimeout));
        }
    }
    const bool done = m_oneShot == OneShot::Done;
    // Back to Idle whatever the outcome, or each later request would be turned away.
    m_oneShot = OneShot::Idle;
    return done;
}

void V6195Link::wait_ms(int ms) {
    QEventLoop loop;
    connect(m_pause, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Replaces the interval set in the constructor. The connection to the loop ends with the loop,
    // so calls do not pile up connections.
    m_pause->start(ms);
    loop.exec();
}

void V6195Link::on_result(int task) {
    using namespace v6195;
    switch (task) {
    case kTaskOneShot:
        // An answer that comes after the deadline finds Idle and is dropped.
        if (m_oneShot == OneShot::Waiting)
            m_oneShot = OneShot::Done;
        break;
    case kTaskGroup: {
        std::array<qint16, 4> values{};
        for (int i = 0; i < 4; ++i)
            values[i] = m_master->task_value(kTaskGroup, i);
        emit group_read(values);
        break;
    }
    case kTaskMeasured: {
        const auto word = [this](int i) {
            return static_cast<quint16>(m_master->task_value(kTaskMeasured, i));
        };
        // Four registers make two floats, each with its upper word first.
        emit measured(register_float(word(0), word(1)), register_float(word(2), word(3)));
        break;
    }
    default:
        emit log_error(QStringLiteral("Unknown task fired 'Modbus_ResultOk'"));
        break;
    }
}

void V6195Link::on_failed(int task, int code) {
    using namespace v6195;
    // Only a request still being waited for notes its reason; the log line below is written for
    // every failure.
    if (task == kTaskOneShot && m_oneShot == OneShot::Waiting) {
        m_oneShot = OneShot::Failed;
        note_failure(m_master->last_failure(), QStringLiteral("Fehler der Schnittstelle"));
    }
    emit log_error(v6195::failure_text(task, code));
    if (task == kTaskGroup)
        emit group_failed();
    else if (task == kTaskMeasured)
        emit measured_failed();
}

void V6195Link::on_lost() {
    // The master has closed: the window shows the link down, and one press of
    // its connect button opens it again.
    m_open = false;
    // Sent after m_open is cleared, so a receiver that asks is_open() gets false.
    emit lost();
}
