// Start-up: from starting the process to the main window's first frame, the
// program against a bare Qt window program built the same way, in alternating
// rounds so that both meet the same machine. The program finds its port on a
// pty (no box in the way); both report their peak resident size.

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

struct Start {
    double ms = 0;
    double rssKb = 0;
};

Start start_once(const QString& program, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        bench_fail("a program did not start");
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(20000))
            bench_fail("a program did not report its first frame");
        out += p.readAllStandardOutput();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    p.waitForFinished(10000);
    const QList<QByteArray> parts = out.trimmed().split(' ');
    if (parts.value(0) != "shown")
        bench_fail("a program reported something else than its first frame");
    return {ms, parts.value(1).toDouble()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchEnvironment env;
    BenchLine line; // the program's COM1, so that its port search ends at once

    QTemporaryDir config;
    {
        Settings programSettings(config.filePath(QStringLiteral("dyro/dyro.ini")));
        programSettings.save(QStringLiteral("Ports"), QStringLiteral("COM1"), line.pty.slavePath());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DYRO_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    line.port.close(); // the program opens it itself

    const QString program = QStringLiteral(DYRO_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW);
    start_once(program, environment); // both from the disk cache from here on
    start_once(bare, environment);

    constexpr int kRounds = 7;
    std::vector<double> programMs, bareMs, ratios, programKb, bareKb, rssRatios;
    for (int r = 0; r < kRounds; ++r) {
        const Start a = start_once(program, environment);
        const Start b = start_once(bare, environment);
        programMs.push_back(a.ms);
        bareMs.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
        programKb.push_back(a.rssKb);
        bareKb.push_back(b.rssKb);
        rssRatios.push_back(b.rssKb > 0 ? a.rssKb / b.rssKb : 0);
    }
    print_spread("startup_program_ms", spread_of(programMs), "%.1f");
    print_spread("startup_bare_window_ms", spread_of(bareMs), "%.1f");
    print_spread("startup_ratio", spread_of(ratios), "%.3f");
    print_spread("startup_program_peak_rss_kb", spread_of(programKb), "%.0f");
    print_spread("startup_bare_window_peak_rss_kb", spread_of(bareKb), "%.0f");
    print_spread("startup_rss_ratio", spread_of(rssRatios), "%.3f");
    return 0;
}
