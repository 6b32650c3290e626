// Measures the ASCII link over a real terminal device (a pty) against the
// simulated instrument: the software overhead per transaction, the wall time
// of paced transfers against their time on the wire, and the CPU a waiting
// transaction uses. Prints one "name: value" line per figure.

#include "bench_support.h"
#include "common/shared.h"
#include "link/link.h"
#include "support/pty_peer.h"
#include "support/scripted_prompts.h"
#include "support/sim_instrument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBaud = 9600;
constexpr int kFrameBytes = 11; // every command frame and every acknowledgement

// Writes `count` words; each write_word is two transactions (select, write).
double write_words(int count) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (!link().write_word(i % 128, i))
            bench_fail("a transaction failed");
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// (a) The instrument answers at once: all the time is software. Several
// rounds, the median reported, so that a burst of load elsewhere on the
// machine does not stand for the program.
void instant_overhead() {
    BenchLine line;
    // The line carries the characters at once, faster than the port's 9600
    // baud: the link must not count the request's time on the wire.
    LinkTiming& t = link().timing();
    const LinkTiming saved = t;
    t.request_wire_percent = 0;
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
    t = saved;
    std::printf("instant_overhead_ms_per_transaction: %.3f\n", spread_of(perTransaction).median);
    std::printf("instant_overhead_ms_per_transaction_best: %.3f\n",
                *std::min_element(perTransaction.begin(), perTransaction.end()));
    std::printf("instant_repeated_attempts: %lld\n",
                static_cast<long long>(attempts - 2 * kRounds * kWords));
}

// (b) Every byte takes its time on a 9600 baud line, both ways: 100 word
// writes against their time on the wire, five rounds, with the peer's
// lateness apart from the program's own share of each transaction.
void paced_ratio() {
    BenchLine line;
    auto* sim = new SimInstrument;
    PtyPeer peer(line.pty.masterFd(), sim, {.baud = kBaud, .ownThread = true, .urgent = true});
    print_peer_priority(peer);
    constexpr int kRounds = 5;
    constexpr int kWords = 100;
    std::vector<PacedRound> rounds;
    quint64 repeated = 0;
    for (int r = 0; r < kRounds; ++r) {
        const quint64 before = peer.bytesFromProgram() + peer.bytesToProgram();
        rounds.push_back(measure_paced(peer, kBaud, [] { write_words(kWords); }));
        // Repeated attempts count too: their bytes were on the wire.
        const quint64 bytes = peer.bytesFromProgram() + peer.bytesToProgram() - before;
        repeated += bytes / (2 * kFrameBytes) - 2 * kWords;
    }
    peer.stop();
    delete sim;
    std::printf("paced_byte_ms: %.4f\n", double(PtyPeer::byteNs(kBaud)) / 1e6);
    std::printf("paced_repeated_attempts: %llu\n", static_cast<unsigned long long>(repeated));
    report_paced("paced", rounds);
}

// (c) Nobody answers: one transaction waits out all its attempts.
void waiting_cpu(ScriptedPrompts& boxes) {
    BenchLine line;
    LinkTiming& t = link().timing();
    const LinkTiming saved = t;
    // 10 attempts of 3 phases of 100 ms; before each after the first, the
    // reply the one before still owes is awaited up to its bound.
    t.reply_ms = 100;
    boxes.answer(PromptAnswer::Cancel);
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpu_seconds();
    const bool ok = link().send_command(QStringLiteral("T8"), 0, 0);
    const double cpu = cpu_seconds() - cpu0;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    t = saved;
    if (ok || boxes.shown().size() != 1)
        bench_fail("the silent line did not end in the failure box");
    std::printf("waiting_wall_s: %.3f\n", wall);
    std::printf("waiting_cpu_s_per_s: %.4f\n", cpu / wall);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchEnvironment env;
    instant_overhead();
    paced_ratio();
    waiting_cpu(env.boxes);
    return 0;
}
