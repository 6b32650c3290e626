/*
 * Gives the benchmarks their surroundings and their figures. BenchEnvironment installs temporary
 * settings and scripted message boxes, and BenchLine then connects a real serial port object to a
 * pseudo-terminal whose far end is a simulated instrument. measure_paced() runs a task on that
 * line and compares the elapsed time with the time the bytes need on the wire; report_paced()
 * condenses many such rounds into median, minimum and maximum. The environment must exist before
 * the line, because the line stores its port name in the settings.
 */
#include "bench_support.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "link/link.h"
#include "support/pty_peer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

double used_seconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    // User and system time together: 1 s and 500000 us of user time plus 250000 us of system time
    // give 1.75.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

double cpu_seconds() {
    return used_seconds(RUSAGE_SELF);
}

double thread_cpu_seconds() {
    return used_seconds(RUSAGE_THREAD);
}

void print_load_average() {
    double load[3] = {};
    // Prints nothing unless all three averages are available.
    if (::getloadavg(load, 3) != 3)
        return;
    std::printf("load_average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::fflush(stdout);
}

void bench_fail(const char* what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    // exit() does not unwind the stack, so destructors of local objects do not run.
    std::exit(1);
}

// 96 bytes of 10 bits at 9600 baud take 96 * 10 * 1000 / 9600 = 100 ms.
double wire_ms(quint64 bytes, int baud, int bitsPerCharacter) {
    return double(bytes) * bitsPerCharacter * 1000.0 / baud;
}

Spread spread_of(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // With an even count the upper of the two middle values is taken: 1, 2, 3, 4 gives 3.
    return {values[values.size() / 2], values.front(), values.back()};
}

// The format is used three times and must take exactly one double.
void print_spread(const char* name, const Spread& s, const char* format) {
    std::printf("%s: ", name);
    std::printf(format, s.median);
    std::printf(" (");
    std::printf(format, s.min);
    std::printf(" .. ");
    std::printf(format, s.max);
    std::printf(")\n");
    std::fflush(stdout);
}

BenchEnvironment::BenchEnvironment() {
    if (!m_dir.isValid())
        bench_fail("no temporary folder");
    m_store = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("bench.ini")));
    set_settings(m_store.get());
    boxes.dismissUnscripted(); // a benchmark checks the boxes it expects itself
    set_prompts(&boxes);
    reset_shared();
}

BenchEnvironment::~BenchEnvironment() {
    // Withdrawn first, because the members they point to are destroyed after this body.
    set_prompts(nullptr);
    set_settings(nullptr);
}

namespace {

// Set only while a BenchLine exists; without one the code time is reported as 0.
TimedSerialPort* g_benchPort = nullptr;

qint64 monotonic_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

} // namespace

// Empty reads do not count, so the mark stays at the last read that brought data.
QByteArray TimedSerialPort::readAll() {
    QByteArray bytes = QtSerialPort::readAll();
    if (!bytes.isEmpty())
        m_lastReadNs = monotonic_ns();
    return bytes;
}

bool TimedSerialPort::write(const QByteArray& bytes) {
    // Adds the time from the last data read to this write: reads at 5 and 7 ms and a write at 10
    // ms add 3 ms. Clearing the mark keeps a second write without a read between from counting
    // again.
    if (m_lastReadNs > 0)
        m_codeNs += monotonic_ns() - m_lastReadNs;
    m_lastReadNs = 0;
    return QtSerialPort::write(bytes);
}

BenchLine::BenchLine(int number) {
    if (!pty.isValid())
        bench_fail("no pty");
    // Must be saved before open(), since the port itself is given only its number.
    settings().save(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(number), pty.slavePath());
    port.setPortNumber(number);
    if (!port.open())
        bench_fail("the port did not open on the pty");
    set_serial_port(&port);
    g_benchPort = &port;
}

BenchLine::~BenchLine() {
    g_benchPort = nullptr;
    set_serial_port(nullptr);
}

PacedRound measure_paced(PtyPeer& peer, int baud, const std::function<void()>& run) {
    // The counters run on over the life of the peer, so a round is the difference between the
    // values before and after run().
    const quint64 bytes0 = peer.bytesFromProgram() + peer.bytesToProgram();
    const qint64 late0 = peer.lateNs();
    const qint64 gap0 = peer.programGapNs();
    const quint64 answers0 = peer.answers();
    const qint64 code0 = g_benchPort ? g_benchPort->codeNs() : 0;
    QElapsedTimer clock;
    clock.start();
    run();
    PacedRound r;
    r.wallMs = double(clock.nsecsElapsed()) / 1e6;
    // Bytes of both directions are added up, as if they followed one another on the line.
    r.wireMs = wire_ms(peer.bytesFromProgram() + peer.bytesToProgram() - bytes0, baud);
    r.peerLateMs = double(peer.lateNs() - late0) / 1e6;
    r.gapMs = double(peer.programGapNs() - gap0) / 1e6;
    r.codeMs = g_benchPort ? double(g_benchPort->codeNs() - code0) / 1e6 : 0.0;
    r.transactions = peer.answers() - answers0;
    return r;
}

void report_paced(const char* name, const std::vector<PacedRound>& rounds) {
    std::vector<double> wall, wire, ratio, onTime, late, share, gap, code, count;
    for (const PacedRound& r : rounds) {
        // A round without answers is divided by 1 instead of 0.
        const double n = r.transactions > 0 ? double(r.transactions) : 1.0;
        wall.push_back(r.wallMs);
        wire.push_back(r.wireMs);
        ratio.push_back(r.wallMs / r.wireMs);
        // Takes the peer's own delay out: 120 ms elapsed, 10 ms late and 100 ms on the wire give
        // 1.1 here and 1.2 above.
        onTime.push_back((r.wallMs - r.peerLateMs) / r.wireMs);
        late.push_back(r.peerLateMs);
        share.push_back(r.programMs() / n);
        gap.push_back(r.gapMs / n);
        code.push_back(r.codeMs / n);
        count.push_back(double(r.transactions));
    }
    const std::string n(name);
    print_spread((n + "_transactions").c_str(), spread_of(count), "%.0f");
    print_spread((n + "_wall_ms").c_str(), spread_of(wall), "%.1f");
    print_spread((n + "_wire_ms").c_str(), spread_of(wire), "%.1f");
    print_spread((n + "_wall_to_wire_ratio").c_str(), spread_of(ratio));
    print_spread((n + "_peer_late_ms").c_str(), spread_of(late), "%.2f");
    print_spread((n + "_wall_to_wire_ratio_peer_on_time").c_str(), spread_of(onTime));
    print_spread((n + "_program_ms_per_transaction").c_str(), spread_of(share), "%.3f");
    print_spread((n + "_answer_to_request_ms_per_transaction").c_str(), spread_of(gap), "%.3f");
    print_spread((n + "_program_code_ms_per_transaction").c_str(), spread_of(code), "%.4f");
}

void print_peer_priority(const PtyPeer& peer) {
    std::printf("peer_priority: %s\n", qPrintable(peer.priority()));
    std::fflush(stdout);
}
