/*
 * Runs a libmodbus slave behind two ptys, so a test can spoil, time and cut the line between it
 * and the program. The serve thread takes a request, logs it, picks the fault due and answers; the
 * bridge thread copies bytes between the two masters and logs each chunk. Registers, logs and
 * fault settings are shared under m_mutex, while atomics carry the stop, drop and plug requests
 * and the corruption countdown. dropLine and plugLine only ask: the bridge thread does the work
 * and they wait for its flag.
 */
#include "support/modbus_rtu_server.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kRegisters = 400;
constexpr int kCorruptedByte = 3; // a data byte of the answer: address and function stay
constexpr int kIdleMs = 20;       // the threads look at their stop flag this often

} // namespace

// Each failure sets m_error and returns before the threads start, so the destructor checks each
// thread and pointer before using it.
ModbusRtuServer::ModbusRtuServer(Options options)
    : m_options(options), m_program(std::make_unique<PtyPair>()) {
    if (!m_server.isValid() || !m_program->isValid()) {
        m_error = QStringLiteral("no pty: %1 %2").arg(m_server.error(), m_program->error());
        return;
    }
    m_ctx = modbus_new_rtu(m_server.slavePath().toLocal8Bit().constData(), 19200, 'E', 8, 1);
    if (!m_ctx) {
        m_error =
            QStringLiteral("libmodbus: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        return;
    }
    modbus_set_slave(m_ctx, options.slave);
    if (modbus_connect(m_ctx) != 0) {
        m_error =
            QStringLiteral("libmodbus: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        modbus_free(m_ctx);
        m_ctx = nullptr;
        return;
    }
    // The wait for a request ends now and then, so the thread sees its stop flag.
    modbus_set_indication_timeout(m_ctx, 0, kIdleMs * 1000);
    m_map = modbus_mapping_new(0, 0, kRegisters, 0);
    // Started last, since both threads use the members set up above.
    m_serveThread = std::thread([this] { serve(); });
    m_bridgeThread = std::thread([this] { bridge(); });
}

// Both threads are joined before the context and the map are freed, because serve uses them until
// it leaves its loop. The timeouts of kIdleMs let an idle thread notice m_stop.
ModbusRtuServer::~ModbusRtuServer() {
    m_stop = true;
    if (m_serveThread.joinable())
        m_serveThread.join();
    if (m_bridgeThread.joinable())
        m_bridgeThread.join();
    if (m_ctx) {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    if (m_map)
        modbus_mapping_free(m_map);
}

// Locked because the bridge thread replaces m_program when a line is plugged in again.
QString ModbusRtuServer::device() const {
    const std::lock_guard lock(m_mutex);
    return m_program->slavePath();
}

void ModbusRtuServer::setRegister(int address, quint16 value) {
    const std::lock_guard lock(m_mutex);
    if (m_map && address >= 0 && address < kRegisters)
        m_map->tab_registers[address] = value;
}

// An address outside 0 to 399 reads as 0, and setRegister ignores it.
quint16 ModbusRtuServer::registerValue(int address) const {
    const std::lock_guard lock(m_mutex);
    return m_map && address >= 0 && address < kRegisters ? m_map->tab_registers[address] : 0;
}

QList<QByteArray> ModbusRtuServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QStringList ModbusRtuServer::requestTexts() const {
    QStringList out;
    for (const QByteArray& r : requests())
        out << hex(r);
    return out;
}

int ModbusRtuServer::requestCount() const {
    const std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

void ModbusRtuServer::clearRequests() {
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void ModbusRtuServer::setFault(Fault fault, int count) {
    setFaultOn(-1, -1, fault, count);
}

void ModbusRtuServer::setFaultOn(int function, int reg, Fault fault, int count) {
    const std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_faultCount = count;
    m_faultFunction = function;
    m_faultRegister = reg;
}

void ModbusRtuServer::setExceptionCode(int code) {
    const std::lock_guard lock(m_mutex);
    m_exceptionCode = code;
}

QList<ModbusRtuServer::Chunk> ModbusRtuServer::lineLog() const {
    const std::lock_guard lock(m_mutex);
    return m_line;
}

void ModbusRtuServer::clearLineLog() {
    const std::lock_guard lock(m_mutex);
    m_line.clear();
}

QString ModbusRtuServer::hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Only a matching request uses up the count. With function 6 and register 10 set, a request
// starting 7F 06 00 0A matches: (0x00 << 8) | 0x0A is 10. A count of 2 goes to 1, then to 0, which
// clears the fault after this request has still received it; -1 is not counted down and lasts
// until the next setFault.
ModbusRtuServer::Fault ModbusRtuServer::takeFault(const quint8* query, int length) {
    const std::lock_guard lock(m_mutex);
    if (m_faultFunction >= 0) {
        // Address, function, first register (high byte first).
        if (length < 4 || query[1] != m_faultFunction ||
            ((query[2] << 8) | query[3]) != m_faultRegister)
            return Fault::None;
    }
    const Fault f = m_fault;
    if (m_faultCount > 0 && --m_faultCount == 0)
        m_fault = Fault::None;
    return f;
}

void ModbusRtuServer::serve() {
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
        const int rc = modbus_receive(m_ctx, query);
        if (rc <= 0)
            continue; // nothing yet, another slave's request or a broken one
        {
            const std::lock_guard lock(m_mutex);
            m_requests << QByteArray(reinterpret_cast<const char*>(query), rc);
        }
        switch (takeFault(query, rc)) {
        case Fault::Silent:
            break;
        case Fault::Exception: {
            int code = 0;
            {
                const std::lock_guard lock(m_mutex);
                code = m_exceptionCode;
            }
            modbus_reply_exception(m_ctx, query, unsigned(code));
            break;
        }
        case Fault::OtherSlave: {
            // The answer is built from the request's address byte: another
            // address there gives an intact answer from that slave.
            uint8_t other[MODBUS_RTU_MAX_ADU_LENGTH];
            std::copy(query, query + rc, other);
            // Stays within 1 to 247 and differs from the configured slave: 127 gives 128, and 247
            // wraps to 1.
            other[0] = uint8_t(m_options.slave % 247 + 1);
            // modbus_reply reads and writes the registers in m_map, so the mutex is held across
            // it.
            const std::lock_guard lock(m_mutex);
            modbus_reply(m_ctx, other, rc, m_map);
            break;
        }
        case Fault::OtherValue: {
            // Address, function 6, register, value: the value's low byte.
            uint8_t other[MODBUS_RTU_MAX_ADU_LENGTH];
            std::copy(query, query + rc, other);
            // The changed request is what gets carried out: a write of 0x0064 stores 0x0065 and
            // echoes it.
            if (rc >= 6 && other[1] == 6)
                other[5] ^= 0x01;
            const std::lock_guard lock(m_mutex);
            modbus_reply(m_ctx, other, rc, m_map);
            break;
        }
        case Fault::BadCrc:
            // Set before the reply is sent, so the countdown is in place when the bridge reads the
            // first answer byte.
            m_corruptNext = kCorruptedByte;
            [[fallthrough]];
        case Fault::None: {
            const std::lock_guard lock(m_mutex);
            modbus_reply(m_ctx, query, rc, m_map);
            break;
        }
        }
    }
}

void ModbusRtuServer::bridge() {
    // Sleeps for the time the bytes would take on the wire: 8 bytes with parity at 19200 baud are
    // 88 bits, about 4.6 ms.
    const auto pace = [this](qsizetype bytes) {
        if (m_options.paceBaud <= 0)
            return;
        const int bits = m_options.paceParity ? 11 : 10;
        std::this_thread::sleep_for(
            std::chrono::nanoseconds(bytes * bits * 1'000'000'000LL / m_options.paceBaud));
    };
    const auto log = [this](bool fromProgram, const QByteArray& bytes) {
        const std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        m_line.append({fromProgram, bytes, std::chrono::nanoseconds(now).count()});
    };
    pollfd fds[2] = {{m_server.masterFd(), POLLIN, 0}, {m_program->masterFd(), POLLIN, 0}};
    char buf[512];
    while (!m_stop) {
        // The thread that polls the descriptor closes it, so none is closed
        // under its poll.
        if (m_drop && !m_dropped) {
            m_program->closeMaster();
            // poll skips a negative descriptor and reports no events for it, so the server's side
            // goes on being read.
            fds[1].fd = -1;
            m_dropped = true;
        }
        if (m_plug) {
            // Declared outside the locked block, so the old pair is destroyed after the mutex is
            // released.
            std::unique_ptr<PtyPair> old;
            {
                const std::lock_guard lock(m_mutex);
                old = std::exchange(m_program, std::move(m_plugged));
            }
            fds[1].fd = m_program->masterFd();
            m_drop = false;
            m_dropped = false;
            // Cleared last: plugLine waits for this, and device() must name the new line by then.
            m_plug = false;
        }
        if (::poll(fds, 2, kIdleMs) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(fds[0].fd, buf, sizeof buf);
            if (n > 0) {
                QByteArray chunk(buf, n);
                for (char& c : chunk) {
                    // From 3, the countdown lets three bytes pass at 3, 2 and 1, flips bits in the
                    // fourth at 0 and ends at -1, which stops the loop. It carries over when an
                    // answer arrives in several reads.
                    const int left = m_corruptNext.load();
                    if (left < 0)
                        break;
                    if (left == 0)
                        c = char(c ^ 0x5A);
                    m_corruptNext = left - 1;
                }
                pace(chunk.size());
                m_program->writeMaster(chunk);
                log(false, chunk);
            }
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(fds[1].fd, buf, sizeof buf);
            if (n > 0) {
                const QByteArray chunk(buf, n);
                pace(n);
                m_server.writeMaster(chunk);
                log(true, chunk);
            }
        }
        // A hung-up descriptor makes poll return at once, as when no one has the slave side open;
        // the sleep keeps the loop from spinning.
        if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR | POLLNVAL))
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
    }
}

// Needs the bridge thread running, since only it sets m_dropped.
void ModbusRtuServer::dropLine() {
    m_drop = true;
    while (!m_dropped)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ModbusRtuServer::plugLine() {
    auto fresh = std::make_unique<PtyPair>();
    {
        const std::lock_guard lock(m_mutex);
        m_plugged = std::move(fresh);
    }
    // Raised only after m_plugged is filled, because the bridge moves the pair out as soon as it
    // sees the flag.
    m_plug = true;
    while (m_plug)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
