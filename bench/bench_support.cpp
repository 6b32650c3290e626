#include "bench_support.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "link/link.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double used_seconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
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
    if (::getloadavg(load, 3) != 3)
        return;
    std::printf("load_average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::fflush(stdout);
}

void bench_fail(const char* what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

double wire_ms(quint64 bytes, int baud, int bitsPerCharacter) {
    return double(bytes) * bitsPerCharacter * 1000.0 / baud;
}

Spread spread_of(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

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
    set_prompts(nullptr);
    set_settings(nullptr);
}

BenchLine::BenchLine(int number) {
    if (!pty.isValid())
        bench_fail("no pty");
    settings().save(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(number), pty.slavePath());
    port.setPortNumber(number);
    if (!port.open())
        bench_fail("the port did not open on the pty");
    set_serial_port(&port);
}

BenchLine::~BenchLine() {
    set_serial_port(nullptr);
}
