/*
 * Keeps a table of request tasks and turns each run of one into a QModbusReply, whose end becomes
 * a `result_ok` or `failed` event. run_once or the timer of start_task calls send, which notes the
 * reply in `pending`; on_finished then checks the answer, stores registers read and emits.
 * `pending` guards the whole path: while it is set the task sends nothing more, and a reply that
 * no longer matches it is ignored. Port number and line settings are only stored by their setters
 * and reach the client in open. The reason of a failure is stored before its event goes out, so a
 * handler can ask for it.
 */
#include "link/modbus_rtu_master.h"

#include "link/port_device.h"
#include "link/qt_line_settings.h"

#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QSerialPort>
#include <QTimer>
#include <QVariant>

namespace {

constexpr int kMinSlave = 1; // 0 is the broadcast: nobody would answer it
constexpr int kMaxSlave = 247;
// 125 registers are 250 data bytes; with function code and byte count that makes 252, within the
// 253 bytes of a Modbus PDU. One more register would make 254.
constexpr int kMaxReadCount = 125;
constexpr int kRegisters = 65536;

// The coarse code for `failed`. failure_of groups the errors the same way, so a case moved here
// has to move there too, or code and reason contradict each other.
int failure_code(QModbusDevice::Error error) {
    switch (error) {
    case QModbusDevice::TimeoutError:
        return ModbusMaster::kTimeout;
    case QModbusDevice::ProtocolError:
    case QModbusDevice::InvalidResponseError:
    case QModbusDevice::UnknownError:
        return ModbusMaster::kReadError;
    default:
        return ModbusMaster::kLineError;
    }
}

// What a finished request with an error tells of its cause. The client drops
// an answer with a wrong CRC or from another slave and waits on: such a request
// ends in its time-out, with the dropped answer noted.
ModbusMaster::Failure failure_of(const QModbusReply& reply) {
    using Why = ModbusMaster::Why;
    switch (reply.error()) {
    case QModbusDevice::TimeoutError: {
        const auto noted = reply.intermediateErrors();
        // Looked for first: when both kinds of dropped answer were noted, the wrong CRC is the one
        // reported.
        if (noted.contains(QModbusDevice::ResponseCrcError))
            return {Why::BadCrc, 0};
        if (noted.contains(QModbusDevice::ResponseRequestMismatch))
            return {Why::Mismatch, 0};
        return {Why::NoAnswer, 0};
    }
    case QModbusDevice::ProtocolError:
        if (reply.rawResult().isException())
            return {Why::Exception, int(reply.rawResult().exceptionCode())};
        return {Why::BadAnswer, 0};
    case QModbusDevice::InvalidResponseError:
    case QModbusDevice::UnknownError:
        return {Why::BadAnswer, 0};
    default:
        return {Why::Line, 0};
    }
}

// Whether the answer to a one-register write is its echo: register and value
// as sent. The client checks no more of it than the slave and the function;
// an answer naming another register or value says the word was not written
// as asked.
bool echoes_write(const QModbusResponse& answer, quint16 reg, quint16 value) {
    const QByteArray data = answer.data();
    // Both fields come high byte first: register 300 (0x012C) with value 5 must come back as 01 2C
    // 00 05. The size is tested before the bytes are indexed, and the casts matter because a plain
    // char may be signed: 0x9C would compare as -100, not 156.
    return answer.functionCode() == QModbusPdu::WriteSingleRegister && data.size() == 4 &&
           quint8(data[0]) == reg >> 8 && quint8(data[1]) == (reg & 0xFF) &&
           quint8(data[2]) == value >> 8 && quint8(data[3]) == (value & 0xFF);
}

} // namespace

ModbusRtuMaster::ModbusRtuMaster(QObject* parent)
    : ModbusMaster(parent), m_client(new QModbusRtuSerialClient(this)) {
    // The client passes on the port's own errors as these three; a protocol
    // fault of one answer ends only its request.
    connect(m_client, &QModbusDevice::errorOccurred, this, [this](QModbusDevice::Error error) {
        const bool portFailed = error == QModbusDevice::ConnectionError ||
                                error == QModbusDevice::ReadError ||
                                error == QModbusDevice::WriteError;
        // Outside a standing connection nothing is lost: a failing open reports through its return
        // value, and after line_lost has closed the port a further error does not raise the events
        // again.
        if (portFailed && m_client->state() == QModbusDevice::ConnectedState)
            line_lost();
    });
}

ModbusRtuMaster::~ModbusRtuMaster() {
    close();
}

void ModbusRtuMaster::set_port_number(int number) {
    m_port = number;
}

void ModbusRtuMaster::set_line(const LineSettings& line, int responseTimeoutMs) {
    m_line = line;
    m_timeoutMs = responseTimeoutMs;
}

// Also reopens an open port. The close stops every timer, while definitions and values stay, so
// repeating tasks must be started after open, not before.
bool ModbusRtuMaster::open() {
    close();
    QString error;
    const QString device = resolve_port_device(m_port, &error);
    if (device.isEmpty())
        return refuse(error);
#ifdef Q_OS_WIN
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    m_client->setConnectionParameter(QModbusDevice::SerialPortNameParameter,
                                     port_open_name(device, windows));
    m_client->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, m_line.baud);
    m_client->setConnectionParameter(QModbusDevice::SerialParityParameter, to_qt(m_line.parity));
    m_client->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, m_line.dataBits);
    m_client->setConnectionParameter(QModbusDevice::SerialStopBitsParameter,
                                     to_qt(m_line.stopBits));
    m_client->setTimeout(m_timeoutMs);
    // With a time-out of 1000 ms a silent slave fails the request after one wait; 3 retries would
    // send the command four times and take about four waits.
    m_client->setNumberOfRetries(0);
    if (!m_client->connectDevice() || m_client->state() != QModbusDevice::ConnectedState) {
        // Fetched before the disconnect, so that disconnecting cannot change the text.
        const QString why = m_client->errorString();
        m_client->disconnectDevice();
        return refuse(why.isEmpty() ? QStringLiteral("%1: the port does not open").arg(device)
                                    : why);
    }
    return true;
}

void ModbusRtuMaster::close() {
    // Requests are forgotten before the client disconnects, because replies it ends while closing
    // would otherwise come through on_finished as failures.
    for (Task& t : m_tasks) {
        if (t.timer)
            t.timer->stop();
        forget_pending(t);
    }
    if (m_client->state() != QModbusDevice::UnconnectedState)
        m_client->disconnectDevice();
}

// The client stays "connected" to a device that has vanished (an adapter
// pulled out), reads it in a loop of errors and lets every request run into
// its time-out, as if the module had not answered. The master closes instead:
// the requests on their way end as line failures now, later ones are refused
// as not sent, and its owner is told that the link is down.
void ModbusRtuMaster::line_lost() {
    const QString why = QStringLiteral("The Modbus port is gone: %1").arg(m_client->errorString());
    // Collected before close, which clears every `pending` and with it the knowledge of whom to
    // tell. The events go out from this list, so a handler may define tasks without disturbing the
    // loop.
    QList<int> cut;
    for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
        if (it->pending)
            cut << it.key();
    close();
    m_error = why;
    m_failure = {Why::Lost, 0};
    for (const int task : std::as_const(cut))
        emit failed(task, kLineError);
    emit lost();
}

bool ModbusRtuMaster::is_open() const {
    return m_client->state() == QModbusDevice::ConnectedState;
}

// Leaves m_failure alone, since that belongs to a `failed` event and a refusal raises none by
// itself.
bool ModbusRtuMaster::refuse(const QString& why) {
    m_error = why;
    return false;
}

bool ModbusRtuMaster::define_read_task(int task, int slave, int first, int count, int intervalMs) {
    // The end may touch the limit but not pass it: 6 registers from 65530 end at 65535 and are
    // accepted, 7 are refused.
    if (count < 1 || count > kMaxReadCount || first < 0 || first + count > kRegisters)
        return refuse(QStringLiteral("Task %1: registers %2 to %3 cannot be read in one request")
                          .arg(task)
                          .arg(first)
                          .arg(first + count - 1));
    Task t;
    t.slave = slave;
    t.first = first;
    t.count = count;
    t.intervalMs = intervalMs;
    // Reads as zeros until the first good answer.
    t.values.fill(0, count);
    return define(task, std::move(t));
}

bool ModbusRtuMaster::define_write_task(int task, int slave, int reg, int intervalMs) {
    if (reg < 0 || reg >= kRegisters)
        return refuse(QStringLiteral("Task %1: there is no register %2").arg(task).arg(reg));
    Task t;
    t.write = true;
    t.slave = slave;
    t.first = reg;
    t.count = 1;
    t.intervalMs = intervalMs;
    // Every definition resets the value to 0, so set_task_value has to follow it; a request sent
    // before that writes 0.
    t.values.fill(0, 1);
    return define(task, std::move(t));
}

// Every check comes before the table is touched: a refused definition leaves the old one, its
// timer and its request as they were.
bool ModbusRtuMaster::define(int task, Task definition) {
    if (task < 0)
        return refuse(QStringLiteral("There is no task %1").arg(task));
    if (definition.slave < kMinSlave || definition.slave > kMaxSlave)
        return refuse(QStringLiteral("Task %1: slave address %2 is not 1 to 247")
                          .arg(task)
                          .arg(definition.slave));
    // A QTimer with interval 0 would fire on every pass of the event loop.
    if (definition.intervalMs < 1)
        return refuse(QStringLiteral("Task %1: the interval must be positive").arg(task));
    Task& t = m_tasks[task];
    // The old request is let go while its entry still names it. The timer is carried over because
    // the new definition brings none; overwriting the pointer would leave a running timer that
    // close cannot stop.
    forget_pending(t);
    definition.timer = t.timer;
    t = std::move(definition);
    // A running task goes on at the new pace, a stopped one stays stopped.
    if (t.timer)
        t.timer->setInterval(t.intervalMs);
    return true;
}

// The first request goes out one interval after the start, not at once. The port is not checked
// here: on a closed one the start succeeds and each tick ends in `failed`.
bool ModbusRtuMaster::start_task(int task) {
    if (!m_tasks.contains(task))
        return refuse(QStringLiteral("Task %1 is not defined").arg(task));
    Task& t = m_tasks[task];
    if (!t.timer) {
        t.timer = new QTimer(this);
        connect(t.timer, &QTimer::timeout, this, [this, task] {
            // Looked up by number at each tick, since a reference kept from the start could dangle
            // once the hash grows.
            const Task& now = m_tasks[task];
            if (now.pending)
                return; // the last request is still on its way
            // No caller sees the false of a tick, so it becomes an event; run_once returns it to
            // its caller instead.
            if (!send(task)) {
                m_failure = {Why::Line, 0};
                emit failed(task, kLineError);
            }
        });
    }
    t.timer->start(t.intervalMs);
    return true;
}

bool ModbusRtuMaster::run_once(int task) {
    if (!m_tasks.contains(task))
        return refuse(QStringLiteral("Task %1 is not defined").arg(task));
    if (m_tasks[task].pending)
        return refuse(QStringLiteral("Task %1 is still waiting for its answer").arg(task));
    return send(task);
}

// Expects a defined task without a pending request, which both callers check; an unknown number
// would create an empty entry here.
bool ModbusRtuMaster::send(int task) {
    if (!is_open())
        return refuse(QStringLiteral("The Modbus port is not open"));
    Task& t = m_tasks[task];
    QModbusReply* reply = nullptr;
    // The value is copied into `sent` because set_task_value may change the data area while the
    // write is under way, and the echo must be compared with what went out.
    if (t.write) {
        // Function 06 for one register, whatever the client would choose.
        t.sent = t.values.value(0);
        reply = m_client->sendRawRequest(
            QModbusRequest(QModbusRequest::WriteSingleRegister, quint16(t.first), t.sent), t.slave);
    } else {
        reply = m_client->sendReadRequest(
            QModbusDataUnit(QModbusDataUnit::HoldingRegisters, t.first, quint16(t.count)), t.slave);
    }
    if (!reply)
        return refuse(m_client->errorString());
    t.pending = reply;
    // A reply that is already finished will not signal again, so its end is delivered from the
    // event loop, after the caller has its return value.
    if (reply->isFinished()) {
        QTimer::singleShot(0, this, [this, task, reply] { on_finished(task, reply); });
        return true;
    }
    connect(reply, &QModbusReply::finished, this,
            [this, task, reply] { on_finished(task, reply); });
    return true;
}

void ModbusRtuMaster::on_finished(int task, QModbusReply* reply) {
    // Deferred, because this runs inside the reply's own signal and the reply is still read below.
    reply->deleteLater();
    auto it = m_tasks.find(task);
    if (it == m_tasks.end() || it->pending != reply)
        return; // forgotten meanwhile
    Task& t = *it;
    // Cleared before any event, so that a handler can run the same task again. Each emit below is
    // the last use of the entry, as a handler that defines tasks may move it.
    t.pending = nullptr;
    if (reply->error() != QModbusDevice::NoError) {
        m_error = reply->errorString();
        m_failure = failure_of(*reply);
        emit failed(task, failure_code(reply->error()));
        return;
    }
    if (t.write) {
        if (!echoes_write(reply->rawResult(), quint16(t.first), t.sent)) {
            m_error = QStringLiteral("Task %1: the answer does not confirm register %2 = %3")
                          .arg(task)
                          .arg(t.first)
                          .arg(t.sent);
            m_failure = {Why::BadAnswer, 0};
            emit failed(task, kReadError);
            return;
        }
    } else {
        const QVector<quint16> got = reply->result().values();
        // An answer of the wrong length is dropped whole: a task for 10 registers that gets 8
        // keeps its previous 10 values, and the data area keeps its size.
        if (got.size() != t.count) {
            m_error = QStringLiteral("Task %1: %2 registers answered, %3 asked for")
                          .arg(task)
                          .arg(got.size())
                          .arg(t.count);
            m_failure = {Why::BadAnswer, 0};
            emit failed(task, kReadError);
            return;
        }
        t.values = got;
    }
    emit result_ok(task);
}

// Cuts a request loose without an event; a write may still reach the slave. An unfinished reply
// may still be in the client's hands, so it is deleted only when it finishes.
void ModbusRtuMaster::forget_pending(Task& t) {
    if (!t.pending)
        return;
    QModbusReply* reply = t.pending;
    t.pending = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isFinished())
        reply->deleteLater();
    else
        connect(reply, &QModbusReply::finished, reply, &QObject::deleteLater);
}

qint16 ModbusRtuMaster::task_value(int task, int index) const {
    // constFind adds no entry for an unknown task. The 0 returned for a bad task or index looks
    // the same as a register holding 0.
    const auto it = m_tasks.constFind(task);
    if (it == m_tasks.constEnd() || index < 0 || index >= it->values.size())
        return 0;
    // Same 16 bits, read as signed: a register of 65534 gives -2, and set_task_value turns -2 back
    // into 65534.
    return static_cast<qint16>(it->values[index]);
}

// An unknown task or index is ignored without a word in error_string().
void ModbusRtuMaster::set_task_value(int task, int index, qint16 value) {
    auto it = m_tasks.find(task);
    if (it == m_tasks.end() || index < 0 || index >= it->values.size())
        return;
    it->values[index] = static_cast<quint16>(value);
}
