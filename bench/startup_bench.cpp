// Start-up: from starting the process to the main window's first frame, the
// program against a bare Qt window program built the same way, in alternating
// rounds so that both meet the same machine. The program finds its port on a
// pty (no box in the way) in settings that name all 255 ports; both report
// their peak resident size and when they reached each step of their start-up,
// printed as the median time each step took: the profile of the start-up.

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

struct Start {
    double ms = 0;
    double rssKb = 0;
    std::vector<std::pair<std::string, double>> steps; // in order, ms since the start
};

qint64 monotonic_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

Start start_once(const QString& program, QProcessEnvironment env) {
    QProcess p;
    env.insert(QStringLiteral("DYRO_STARTUP_T0"), QString::number(monotonic_ns()));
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
    Start s{ms, parts.value(1).toDouble(), {}};
    for (const QByteArray& part : parts.mid(2)) {
        const QList<QByteArray> step = part.split('=');
        if (step.size() == 2)
            s.steps.emplace_back(step[0].toStdString(), step[1].toDouble());
    }
    return s;
}

// Each step's own time (from the step before it, the first from the start),
// median and range over the rounds, in the order the program reached them.
void print_profile(const char* name, const std::vector<Start>& starts) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> took;
    for (const Start& s : starts) {
        double before = 0;
        for (const auto& [step, ms] : s.steps) {
            if (!took.count(step))
                order.push_back(step);
            took[step].push_back(ms - before);
            before = ms;
        }
    }
    for (const std::string& step : order)
        print_spread((std::string(name) + "_step_" + step + "_ms").c_str(), spread_of(took[step]),
                     "%.2f");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchEnvironment env;
    BenchLine line; // the program's COM1, so that its port search ends at once

    QTemporaryDir config;
    {
        // A technician's settings may name every port number; only COM1 is there.
        Settings programSettings(config.filePath(QStringLiteral("dyro/dyro.ini")));
        programSettings.save(QStringLiteral("Ports"), QStringLiteral("COM1"), line.pty.slavePath());
        for (int n = 2; n <= 255; ++n)
            programSettings.save(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                                 QStringLiteral("/dev/dyro-bench-absent-%1").arg(n));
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
    std::vector<Start> programStarts, bareStarts;
    for (int r = 0; r < kRounds; ++r) {
        const Start a = start_once(program, environment);
        const Start b = start_once(bare, environment);
        programStarts.push_back(a);
        bareStarts.push_back(b);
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
    print_profile("startup_program", programStarts);
    print_profile("startup_bare_window", bareStarts);
    print_load_average();
    return 0;
}
