/*
 * Plays an instrument at the end of a serial line, with a word memory, a log and faults on demand.
 * receive() cuts the input into lines; handleFrame() draws the faults for each frame, logs it and
 * gets a reply from a handler or from builtIn(). queueReply() shapes the reply and puts it in the
 * outgoing queue, or among the held replies if it is to be late. pump() then emits the bytes at
 * their times from a timer, so an event loop must run.
 */
#include "support/sim_instrument.h"

#include "link/ascii_frame.h"
#include "support/sim_serial_port.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kNsPerMs = 1'000'000;

// Drops the upper half and reads the rest as a signed word: 0xFFFF gives -1, 0x8000 gives -32768,
// and 0x7FFF stays 32767.
qint32 low16_signed(quint32 v) {
    const quint32 low = v & 0xFFFFu;
    return low > 32767 ? static_cast<qint32>(low) - 65536 : static_cast<qint32>(low);
}

} // namespace

SimReply SimReply::ack() {
    return {QByteArray(kAckFrame)};
}

SimReply SimReply::deviceError() {
    return {QByteArray(kDeviceErrorFrame)};
}

SimReply SimReply::none() {
    return {};
}

SimReply SimReply::data(qint32 value, const QByteArray& tag) {
    // A data answer is two frames in one byte string, the data and then the acknowledgement. The
    // faults later work on the joined bytes.
    return {build_data_frame(tag, value, false) + kAckFrame};
}

SimReply SimReply::data32(qint32 value, const QByteArray& tag) {
    return {build_data_frame(tag, value, true) + kAckFrame};
}

SimReply SimReply::raw(const QByteArray& bytes) {
    return {bytes};
}

SimInstrument::SimInstrument(QObject* parent) : QObject(parent), m_tx(this) {
    // Each run of pump() sets the timer again itself while something is still waiting.
    m_tx.setSingleShot(true);
    // Qt's default coarse timer may be about 5 % off, which would blur the pacing and the holds.
    m_tx.setTimerType(Qt::PreciseTimer);
    connect(&m_tx, &QTimer::timeout, this, &SimInstrument::pump);
    m_clock.start();
}

// --- Memory ------------------------------------------------------------------

qint32 SimInstrument::word(int address) const {
    QMutexLocker lock(&m_mutex);
    // An address that was not set reads as 0; hasWord() tells the two apart.
    return low16_signed(m_memory.value(address));
}

qint32 SimInstrument::longWord(int address) const {
    QMutexLocker lock(&m_mutex);
    return static_cast<qint32>(m_memory.value(address));
}

void SimInstrument::setWord(int address, qint32 value) {
    QMutexLocker lock(&m_mutex);
    // The whole entry is replaced, upper half included: after setWord(a, -1), longWord(a) gives
    // 65535.
    m_memory[address] = static_cast<quint32>(value) & 0xFFFFu;
}

void SimInstrument::setLongWord(int address, qint32 value) {
    QMutexLocker lock(&m_mutex);
    m_memory[address] = static_cast<quint32>(value);
}

bool SimInstrument::hasWord(int address) const {
    QMutexLocker lock(&m_mutex);
    return m_memory.contains(address);
}

int SimInstrument::selectedAddress() const {
    QMutexLocker lock(&m_mutex);
    return m_selected;
}

// --- Log ---------------------------------------------------------------------

QList<SimFrame> SimInstrument::frames() const {
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

QList<QByteArray> SimInstrument::rawFrames() const {
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> out;
    for (const SimFrame& f : m_frames)
        out << f.raw;
    return out;
}

QStringList SimInstrument::commands() const {
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const SimFrame& f : m_frames) {
        // A frame that did not parse has no digit count and shows as its command and a space.
        const QByteArray digits = f.digits ? f.raw.mid(3, f.digits) : QByteArray();
        out << f.command + QLatin1Char(' ') + QString::fromLatin1(digits);
    }
    return out;
}

QList<SimWrite> SimInstrument::writes() const {
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

void SimInstrument::clearLog() {
    QMutexLocker lock(&m_mutex);
    // Memory, the selected word, queued faults and the fault counters are left as they are.
    m_frames.clear();
    m_writes.clear();
}

// --- Configuration -------------------------------------------------------------

void SimInstrument::onCommand(const QString& command, Handler handler) {
    QMutexLocker lock(&m_mutex);
    // One handler per command; a new one takes the place of the old.
    m_handlers[command] = std::move(handler);
}

void SimInstrument::setReplyDelay(int ms) {
    QMutexLocker lock(&m_mutex);
    m_replyDelayMs = std::max(0, ms);
}

void SimInstrument::setBytePacing(qint64 nanosecondsPerByte) {
    QMutexLocker lock(&m_mutex);
    m_nsPerByte = std::max<qint64>(0, nanosecondsPerByte);
}

void SimInstrument::setLineSpeed(int baud) {
    // Ten bit times per byte, in nanoseconds: 9600 baud gives 1041666 ns. Zero or a negative speed
    // switches pacing off.
    setBytePacing(baud > 0 ? 10'000'000'000LL / baud : 0);
}

void SimInstrument::injectFault(Fault fault, int count) {
    injectFault({fault}, count);
}

void SimInstrument::injectFault(std::initializer_list<Fault> together, int count) {
    QMutexLocker lock(&m_mutex);
    // Each entry serves one arriving frame, and the faults within it strike that frame together.
    // An entry of Fault::Clean lets a frame pass without the random line faults.
    for (int i = 0; i < count; ++i)
        m_faults.push_back(Faults(together));
}

int SimInstrument::pendingFaults() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_faults.size());
}

void SimInstrument::setStrayCharacter(char c) {
    QMutexLocker lock(&m_mutex);
    m_stray = c;
}

void SimInstrument::setSplit(int position, int gapMs) {
    QMutexLocker lock(&m_mutex);
    m_splitPosition = position;
    m_splitGapMs = std::max(0, gapMs);
}

void SimInstrument::setSlowByteInterval(int ms) {
    QMutexLocker lock(&m_mutex);
    m_slowByteMs = std::max(0, ms);
}

void SimInstrument::setNoise(const QByteArray& burst, int position) {
    QMutexLocker lock(&m_mutex);
    m_noise = burst;
    m_noisePosition = position;
}

void SimInstrument::setRandomNoise(int percent, int maxBurst, quint32 seed) {
    QMutexLocker lock(&m_mutex);
    m_noisePercent = std::clamp(percent, 0, 100);
    m_noiseMaxBurst = std::max(1, maxBurst);
    m_random.seed(seed);
}

int SimInstrument::noisyReplies() const {
    QMutexLocker lock(&m_mutex);
    return m_noisyReplies;
}

void SimInstrument::setLateHold(int minMs, int maxMs) {
    QMutexLocker lock(&m_mutex);
    m_lateMinMs = std::max(0, minMs);
    // Keeps the range from being reversed, so the later draw has at least one value to choose
    // from: (50, 20) gives holds of exactly 50 ms.
    m_lateMaxMs = std::max(m_lateMinMs, maxMs);
}

void SimInstrument::setLateHolds(const QList<int>& holdsMs) {
    QMutexLocker lock(&m_mutex);
    // Replaces any holds still left. Each late reply uses up one, and after the last the random
    // range applies again.
    m_lateHolds.assign(holdsMs.cbegin(), holdsMs.cend());
}

void SimInstrument::setRandomLineFaults(int latePercent, int garbledPercent, quint32 seed) {
    QMutexLocker lock(&m_mutex);
    m_latePercent = std::clamp(latePercent, 0, 100);
    m_garbledPercent = std::clamp(garbledPercent, 0, 100);
    // This generator is separate from the one for noise, so switching noise on does not shift
    // which frames are late or garbled.
    m_lineRandom.seed(seed);
}

int SimInstrument::lateReplies() const {
    QMutexLocker lock(&m_mutex);
    return m_lateReplies;
}

int SimInstrument::garbledRequests() const {
    QMutexLocker lock(&m_mutex);
    return m_garbledRequests;
}

// --- Protocol ------------------------------------------------------------------

void SimInstrument::receive(const QByteArray& bytes) {
    m_input += bytes;
    // A line may arrive in pieces or several at once; what follows the last LF waits for the next
    // call.
    for (qsizetype end = m_input.indexOf('\n'); end >= 0; end = m_input.indexOf('\n')) {
        const QByteArray piece = m_input.left(end + 1);
        m_input.remove(0, end + 1);
        // Noise before the start character is no part of a frame.
        const qsizetype start = piece.indexOf(':');
        // A line without ':' disappears: it is not logged, gets no answer and uses up no fault.
        if (start >= 0)
            handleFrame(piece.mid(start));
    }
}

SimFrame SimInstrument::parse(const QByteArray& raw) const {
    SimFrame f;
    f.raw = raw;
    f.command = QString::fromLatin1(raw.mid(1, 2));
    const qsizetype digits = raw.size() - 7; // ":" + command + digits + checksum + CR LF
    // A very short line makes `digits` negative and is turned away here as well, so the slices
    // below work with 4 or 8 digits.
    if ((digits != 4 && digits != 8) || !raw.endsWith("\r\n"))
        return f;
    const QByteArray body = raw.left(3 + digits);
    const QByteArray checksum = raw.mid(3 + digits, 2);
    // The conversions below give 0 for text they cannot read, which would pass for a real value.
    for (char c : raw.mid(3, digits) + checksum) {
        if (!is_hex_digit(c))
            return f;
    }
    f.digits = static_cast<int>(digits);
    const quint32 v = raw.mid(3, digits).toUInt(nullptr, 16);
    // The digit count decides the sign: "FFFF" is -1, while "0000FFFF" is 65535.
    f.value = digits == 4 ? low16_signed(v) : static_cast<qint32>(v);
    // Body sum and checksum must add up to a multiple of 256: a sum of 300 needs D4 (212), making
    // 512.
    f.valid = (frame_byte_sum(body) + checksum.toInt(nullptr, 16)) % 256 == 0;
    return f;
}

// "T0" selects a word, and "T1" to "T4" work on that selection until the next "T0". This code is
// skipped when a handler gives a reply, so such a write neither changes the memory nor enters the
// write log.
SimReply SimInstrument::builtIn(const SimFrame& frame) {
    QMutexLocker lock(&m_mutex);
    const QString& c = frame.command;
    if (c == QLatin1String("T0")) {
        // Four digits were read as signed, so address FFFF arrives as -1; the mask turns it back
        // into 65535.
        m_selected = static_cast<int>(static_cast<quint32>(frame.value) & 0xFFFFu);
        return SimReply::ack();
    }
    if (c == QLatin1String("T1")) {
        m_memory[m_selected] = static_cast<quint32>(frame.value) & 0xFFFFu;
        m_writes.append({m_selected, low16_signed(static_cast<quint32>(frame.value)), false});
        return SimReply::ack();
    }
    // Reads the low half of whatever is stored: after a "T3" of 0x00012345 this answers 0x2345, or
    // 9029.
    if (c == QLatin1String("T2"))
        return SimReply::data(low16_signed(m_memory.value(m_selected)), "T2");
    if (c == QLatin1String("T3")) {
        m_memory[m_selected] = static_cast<quint32>(frame.value);
        m_writes.append({m_selected, frame.value, true});
        return SimReply::ack();
    }
    if (c == QLatin1String("T4"))
        return SimReply::data32(static_cast<qint32>(m_memory.value(m_selected)), "T4");
    // Any other command is acknowledged without effect.
    return SimReply::ack();
}

SimInstrument::Faults SimInstrument::nextFaults() {
    // Under the lock.
    if (!m_faults.empty()) {
        // Injected faults replace the random draw, so such a frame does not advance the generator.
        Faults faults = m_faults.front();
        m_faults.pop_front();
        return faults;
    }
    Faults faults;
    // Both drawn on every frame, so that a seed gives the same faults
    // whatever the percentages.
    const bool garbled = int(m_lineRandom.bounded(100)) < m_garbledPercent;
    const bool late = int(m_lineRandom.bounded(100)) < m_latePercent;
    if (garbled)
        faults << Fault::GarbledRequest;
    if (late)
        faults << Fault::LateReply;
    return faults;
}

void SimInstrument::handleFrame(const QByteArray& raw) {
    Faults faults;
    Handler handler;
    SimFrame frame;
    {
        // The lock covers the drawing, logging and handler lookup and ends before the handler is
        // called, because handlers may ask for selectedAddress(), which takes the same mutex, as
        // does builtIn().
        QMutexLocker lock(&m_mutex);
        faults = nextFaults();
        QByteArray arrived = raw;
        if (faults.contains(Fault::GarbledRequest) && arrived.size() > 3) {
            // A value digit changed on the line: the checksum no longer fits.
            arrived[3] = arrived.at(3) == '0' ? '1' : '0';
            ++m_garbledRequests;
        }
        // The log keeps the frame as it arrived, so a garbled request appears with its changed
        // digit.
        frame = parse(arrived);
        m_frames.append(frame);
        handler = m_handlers.value(frame.command);
    }
    // The frame is already logged, but it is not carried out: an unanswered write leaves the
    // memory as it was.
    if (faults.contains(Fault::NoAnswer))
        return;
    // A refused frame is not carried out either. Other faults, such as a bad checksum, are dropped
    // for this reply.
    if (faults.contains(Fault::DeviceError) || !frame.valid) {
        // The device error as it is, held late where that was asked.
        queueReply(kDeviceErrorFrame,
                   faults.contains(Fault::LateReply) ? Faults{Fault::LateReply} : Faults{});
        return;
    }
    std::optional<SimReply> reply;
    if (handler)
        reply = handler(frame);
    // Tests for nullopt and not for empty bytes: SimReply::none() from a handler is a reply, and
    // it means silence.
    if (!reply)
        reply = builtIn(frame);
    queueReply(reply->bytes, faults);
}

void SimInstrument::queueReply(const QByteArray& bytes, const Faults& faults) {
    if (bytes.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    QByteArray out = bytes;
    qint64 nsPerByte = m_nsPerByte;
    // The first fault that shapes the reply; no answer, the device error and
    // the garbled request were dealt with before the reply was made.
    Fault shaping = Fault::Clean;
    // One shaping fault is applied per reply. LateReply is left out here because it can be
    // combined with one, further down.
    for (Fault f : faults) {
        if (f != Fault::NoAnswer && f != Fault::DeviceError && f != Fault::GarbledRequest &&
            f != Fault::LateReply) {
            shaping = f;
            break;
        }
    }
    switch (shaping) {
    case Fault::BadChecksum: {
        // The first CR LF ends the data frame of a data answer, so its last checksum digit changes
        // and the acknowledgement behind it stays intact.
        const qsizetype end = out.indexOf("\r\n");
        if (end >= 1) {
            char& digit = out[end - 1];
            // Moves to the next hex digit, '9' to 'A' and 'F' to '0', so the frame still looks
            // well formed.
            digit = digit == 'F' ? '0' : digit == '9' ? 'A' : static_cast<char>(digit + 1);
        }
        break;
    }
    case Fault::StrayCharacter:
        out.prepend(m_stray);
        break;
    case Fault::SlowBytes:
        // Replaces the normal pacing: at 20 ms per byte the eleventh byte leaves 200 ms after the
        // first.
        nsPerByte = m_slowByteMs * kNsPerMs;
        break;
    case Fault::SplitReply: {
        // A position that would leave one part empty falls back to the middle.
        const qsizetype at =
            m_splitPosition > 0 && m_splitPosition < out.size() ? m_splitPosition : out.size() / 2;
        m_outgoing.push_back({out.left(at), m_replyDelayMs, nsPerByte});
        // The gap counts from when this part reaches the head of the queue, after the first part
        // has gone. A split reply returns here, so random noise and lateness do not touch it.
        m_outgoing.push_back({out.mid(at), m_splitGapMs, nsPerByte});
        lock.unlock();
        m_tx.start(0);
        return;
    }
    case Fault::NoiseBurst: {
        // A negative position puts the burst after the last byte, and one too large is cut back to
        // the same place.
        const qsizetype at =
            m_noisePosition < 0 ? out.size() : std::min<qsizetype>(m_noisePosition, out.size());
        out.insert(at, m_noise);
        break;
    }
    case Fault::NoAnswer:
    case Fault::DeviceError:
    case Fault::Clean:
    case Fault::GarbledRequest:
    case Fault::LateReply:
        break;
    }
    if (m_noisePercent > 0 && int(m_random.bounded(100)) < m_noisePercent) {
        // Characters of frames among them, so that noise can look like a start.
        static const QByteArray kChars = QByteArrayLiteral("!:\r\nRETO0123456789ABCDEF\x00\xff~");
        QByteArray burst;
        const int length = 1 + int(m_random.bounded(m_noiseMaxBurst));
        for (int i = 0; i < length; ++i)
            burst += kChars.at(m_random.bounded(int(kChars.size())));
        // The added 1 lets the burst also land behind the last byte.
        out.insert(m_random.bounded(int(out.size()) + 1), burst);
        ++m_noisyReplies;
    }
    if (faults.contains(Fault::LateReply)) {
        int holdMs = 0;
        if (!m_lateHolds.empty()) {
            holdMs = std::max(0, m_lateHolds.front());
            m_lateHolds.pop_front();
        } else {
            // Both ends are included: 100 to 300 draws 0 to 200 and adds 100.
            holdMs = m_lateMinMs + int(m_lineRandom.bounded(m_lateMaxMs - m_lateMinMs + 1));
        }
        const qint64 due = m_clock.nsecsElapsed() + holdMs * kNsPerMs;
        // Keeps the held replies sorted by due time, with equal times in order of arrival, since
        // release() looks at the front alone. A reply held 300 ms from time 0 is overtaken by one
        // held 50 ms from time 100, due at 150.
        auto at = std::find_if(m_held.begin(), m_held.end(),
                               [due](const Held& h) { return h.dueNs > due; });
        // The hold stands in place of the normal reply delay, hence the 0.
        m_held.insert(at, Held{due, Segment{out, 0, nsPerByte}});
        ++m_lateReplies;
    } else {
        m_outgoing.push_back({out, m_replyDelayMs, nsPerByte});
    }
    lock.unlock();
    m_tx.start(0);
}

void SimInstrument::release() {
    const qint64 now = m_clock.nsecsElapsed();
    // Due replies go to the back of the queue, so they do not break into one being sent.
    while (!m_held.empty() && m_held.front().dueNs <= now) {
        m_outgoing.push_back(m_held.front().segment);
        m_held.pop_front();
    }
}

void SimInstrument::pump() {
    release();
    while (!m_outgoing.empty()) {
        Segment& s = m_outgoing.front();
        const qint64 now = m_clock.nsecsElapsed();
        // The delay starts when the segment reaches the front, so the waits of queued segments add
        // up and do not overlap.
        if (!s.started) {
            s.started = true;
            s.startNs = now + s.delayMs * kNsPerMs;
        }
        qint64 waitNs = s.startNs - now;
        if (waitNs <= 0) {
            // The first byte is due at the start itself, hence the 1: at 1 ms per byte, 3 bytes
            // are due after 2.5 ms. If the timer fires late, the missed bytes go out in one chunk.
            const qsizetype due =
                s.nsPerByte <= 0
                    ? s.bytes.size()
                    : std::min<qsizetype>(s.bytes.size(), (now - s.startNs) / s.nsPerByte + 1);
            if (due > s.sent) {
                const QByteArray chunk = s.bytes.mid(s.sent, due - s.sent);
                s.sent = due;
                // Removed before the emit, because a directly connected receiver may answer at
                // once and queue another reply from inside it.
                if (s.sent >= s.bytes.size())
                    m_outgoing.pop_front();
                emit transmit(chunk); // `s` may be gone from here on
                release();
                continue;
            }
            // Time until the next unsent byte: with 3 sent at 1 ms each and 2.5 ms gone, 0.5 ms
            // remain.
            waitNs = s.startNs + s.sent * s.nsPerByte - now;
        }
        if (!m_held.empty())
            waitNs = std::min(waitNs, m_held.front().dueNs - now);
        // Rounds up to whole milliseconds, 0.5 ms to 1; rounding down would give 0 and wake the
        // timer again and again before the byte is due.
        m_tx.start(static_cast<int>((std::max<qint64>(0, waitNs) + kNsPerMs - 1) / kNsPerMs));
        return;
    }
    // Nothing is ready to send, so the timer waits for the earliest held reply. With none held it
    // stays idle until queueReply() starts it.
    if (!m_held.empty()) {
        const qint64 waitNs = m_held.front().dueNs - m_clock.nsecsElapsed();
        m_tx.start(static_cast<int>((std::max<qint64>(0, waitNs) + kNsPerMs - 1) / kNsPerMs));
    }
}

void connect_instrument(SimSerialPort& port, SimInstrument& instrument) {
    // Qt drops both connections when either object is destroyed, so the caller has nothing to
    // undo.
    QObject::connect(&port, &SimSerialPort::wrote, &instrument, &SimInstrument::receive);
    QObject::connect(&instrument, &SimInstrument::transmit, &port, &SimSerialPort::deliver);
}
