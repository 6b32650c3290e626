// Measures the ASCII link over a real terminal device (a pty) against the
// simulated instrument: the software overhead per transaction, the wall time
// of paced transfers against their time on the wire, and the CPU a waiting
// transaction uses. Prints one "name: value" line per figure.

#include "common/settings.h"
#include "common/shared.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/scripted_prompts.h"
#include "support/sim_instrument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kBaud = 9600;
constexpr int kFrameBytes = 11; // every command frame and every acknowledgement

double cpu_seconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "link_bench: %s\n", what);
    std::exit(1);
}

// One pty line with the production port open on it as COM1.
struct Line {
    PtyPair pty;
    QtSerialPort port;

    Line() {
        if (!pty.isValid())
            fail("no pty");
        settings().save(QStringLiteral("Ports"), QStringLiteral("COM1"), pty.slavePath());
        port.setPortNumber(1);
        if (!port.open())
            fail("port did not open");
        set_serial_port(&port);
    }
    ~Line() { set_serial_port(nullptr); }
};

// Writes `count` words; each write_word is two transactions (select, write).
double write_words(int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (!link().write_word(i % 128, i))
            fail("a transaction failed");
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// (a) The instrument answers at once: all the time is software. Several
// rounds, the median reported, so that a burst of load elsewhere on the
// machine does not stand for the program.
void instant_overhead() {
    Line line;
    auto* sim = new SimInstrument;
    PtyPeer peer(line.pty.masterFd(), sim, {.ownThread = true});
    write_words(50); // warm up
    constexpr int kRounds = 5;
    constexpr int kWords = 200;
    std::vector<double> perTransaction;
    const qsizetype frames0 = sim->frames().size();
    for (int r = 0; r < kRounds; ++r)
        perTransaction.push_back(write_words(kWords) / (2 * kWords));
    const qsizetype attempts = sim->frames().size() - frames0;
    peer.stop();
    delete sim;
    std::printf("instant_overhead_ms_per_transaction: %.3f\n", median(perTransaction));
    std::printf("instant_overhead_ms_per_transaction_best: %.3f\n",
                *std::min_element(perTransaction.begin(), perTransaction.end()));
    std::printf("instant_repeated_attempts: %lld\n",
                static_cast<long long>(attempts - 2 * kRounds * kWords));
}

// (b) Every byte takes its time on a 9600 baud line, both ways: 100 word
// writes against their time on the wire, median of three rounds.
void paced_ratio() {
    Line line;
    auto* sim = new SimInstrument;
    PtyPeer peer(line.pty.masterFd(), sim, {.baud = kBaud, .ownThread = true});
    constexpr int kRounds = 3;
    constexpr int kWords = 100;
    const double byteMs = double(PtyPeer::byteNs(kBaud)) / 1e6;
    std::vector<double> ratios;
    double wallMs = 0;
    double wireMs = 0;
    quint64 repeated = 0;
    for (int r = 0; r < kRounds; ++r) {
        const quint64 before = peer.bytesFromProgram() + peer.bytesToProgram();
        const double ms = write_words(kWords);
        // Repeated attempts count too: their bytes were on the wire.
        const quint64 bytes = peer.bytesFromProgram() + peer.bytesToProgram() - before;
        repeated += bytes / (2 * kFrameBytes) - 2 * kWords;
        ratios.push_back(ms / (double(bytes) * byteMs));
        wallMs += ms / kRounds;
        wireMs += double(bytes) * byteMs / kRounds;
    }
    peer.stop();
    delete sim;
    std::printf("paced_byte_ms: %.4f\n", byteMs);
    std::printf("paced_repeated_attempts: %llu\n", static_cast<unsigned long long>(repeated));
    std::printf("paced_wall_ms: %.1f\n", wallMs);
    std::printf("paced_wire_ms: %.1f\n", wireMs);
    std::printf("paced_wall_to_wire_ratio: %.4f\n", median(ratios));
}

// (c) Nobody answers: one transaction waits out all its attempts.
void waiting_cpu(ScriptedPrompts& boxes) {
    Line line;
    LinkTiming& t = link().timing();
    const LinkTiming saved = t;
    t.reply_ms = 100; // 10 attempts x 3 phases x 100 ms
    boxes.answer(PromptAnswer::Cancel);
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpu_seconds();
    const bool ok = link().send_command(QStringLiteral("T8"), 0, 0);
    const double cpu = cpu_seconds() - cpu0;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    t = saved;
    if (ok || boxes.shown().size() != 1)
        fail("the silent line did not end in the failure box");
    std::printf("waiting_wall_s: %.3f\n", wall);
    std::printf("waiting_cpu_s_per_s: %.4f\n", cpu / wall);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings store(dir.filePath(QStringLiteral("bench.ini")));
    set_settings(&store);
    ScriptedPrompts boxes;
    set_prompts(&boxes);
    reset_shared();

    instant_overhead();
    paced_ratio();
    waiting_cpu(boxes);

    set_prompts(nullptr);
    set_settings(nullptr);
    return 0;
}
