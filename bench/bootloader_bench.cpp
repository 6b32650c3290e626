// The phase-module bootloader window flashing a 262,144-byte image (1024
// pages) through the simulated application board behind a pty at 38400 baud,
// every page acknowledged as written, then the boot configuration bit: wall
// time against the wire time of the bytes that crossed, the board's lateness
// and the program's share of each page, pages a second, the CPU of the
// program's thread (the board's pacing thread apart); then the same flash with
// the window hidden (no painting), and what the reopening of the port before
// every page costs alone.
//
// The board answers as soon as a page is in, and its line does not echo. A
// whole acknowledgement is taken as soon as its last byte is in, not after the
// 50 ms quiet gap that ends other received frames.
//
// Arguments: [rounds] (3 unless given; 0: the cost of the reopening alone).

#include "bench_support.h"
#include "common/shared.h"
#include "instruments/modules/frm_6217phasenmodulbootloader.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "support/pty_peer.h"
#include "support/sim_bus_peer.h"
#include "support/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kImageBytes = 262'144;
constexpr int kPages = 1024;
constexpr int kReopens = 300;

QByteArray image() {
    QByteArray bytes(kImageBytes, '\0');
    for (int i = 0; i < kImageBytes; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The port closed and opened again as before every page, alone.
void reopen_cost() {
    if (!open_halvik_port())
        bench_fail("the port did not open for the bus");
    const double cpu0 = thread_cpu_seconds();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kReopens; ++i) {
        if (!open_halvik_port())
            bench_fail("the port did not reopen");
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("port_reopen_ms: %.3f\n", ms / kReopens);
    std::printf("port_reopen_cpu_ms: %.3f\n", (thread_cpu_seconds() - cpu0) * 1000.0 / kReopens);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int roundCount = argc > 1 ? std::max(0, std::atoi(argv[1])) : 3;
    BenchEnvironment env;
    BenchLine line;
    shared().options.g_comm_port = 1;

    auto* board = new SimBusPeer(kHalvikModule);
    board->answer_delay_ms = 0;
    board->setAnswer("S581", "s581", QByteArray(1, '\x01'));
    board->setAnswer("S582", "s582", QByteArray(1, '\x01'));
    PtyPeer peer(line.pty.masterFd(), board,
                 {.baud = kHalvikBaud, .ownThread = true, .urgent = true});

    // Shown, as the technician has it: its counters and trace are painted.
    Frm_6217PhasenmodulBootloader window(nullptr);
    activate(&window);
    const QByteArray bytes = image();
    struct Flash {
        PacedRound paced;
        double cpuMs = 0;
        double processCpuMs = 0;
    };
    const auto flash = [&] {
        env.boxes.clear();
        Flash f;
        const double cpu0 = thread_cpu_seconds();
        const double processCpu0 = cpu_seconds();
        bool ok = false;
        f.paced = measure_paced(peer, kHalvikBaud, [&] { ok = window.flash_phase_module(bytes); });
        f.cpuMs = (thread_cpu_seconds() - cpu0) * 1000.0;
        f.processCpuMs = (cpu_seconds() - processCpu0) * 1000.0;
        if (!ok || window.pages_written() != kPages || window.failed_attempts() != 0)
            bench_fail("the image was not flashed page by page at the first attempt");
        return f;
    };
    if (roundCount > 0) {
        print_peer_priority(peer);
        std::vector<PacedRound> rounds;
        std::vector<double> pagesPerSecond, cpuShare, processCpuShare, pageMs, pageProgramMs;
        for (int r = 0; r < roundCount; ++r) {
            const Flash f = flash();
            const double ms = f.paced.wallMs;
            rounds.push_back(f.paced);
            pagesPerSecond.push_back(kPages * 1000.0 / ms);
            pageMs.push_back(ms / kPages);
            pageProgramMs.push_back(f.paced.programMs() / kPages);
            cpuShare.push_back(f.cpuMs / ms);
            processCpuShare.push_back(f.processCpuMs / ms);
            std::printf("round_%d_wall_ms: %.1f\n", r + 1, ms);
            print_load_average();
        }
        std::printf("image_bytes: %d\npages: %d\n", kImageBytes, kPages);
        std::printf("pages_per_s_on_the_wire: %.2f\n", kPages * 1000.0 / rounds.back().wireMs);
        report_paced("flash", rounds);
        print_spread("wall_ms_per_page", spread_of(pageMs), "%.3f");
        print_spread("program_ms_per_page", spread_of(pageProgramMs), "%.3f");
        print_spread("pages_per_s", spread_of(pagesPerSecond), "%.2f");
        print_spread("cpu_s_per_s", spread_of(cpuShare));
        print_spread("cpu_s_per_s_with_the_simulated_board", spread_of(processCpuShare));

        // The same flash with the window hidden: nothing is painted, so the
        // difference is what painting its counters and trace costs a page.
        window.hide();
        const Flash hidden = flash();
        std::printf("hidden_program_ms_per_page: %.3f\n", hidden.paced.programMs() / kPages);
        std::printf("hidden_cpu_ms_per_page: %.3f\n", hidden.cpuMs / kPages);
        std::printf("shown_cpu_ms_per_page: %.3f\n",
                    spread_of(cpuShare).median * spread_of(pageMs).median);
    }
    reopen_cost();
    print_load_average();
    peer.stop();
    delete board;
    return 0;
}
