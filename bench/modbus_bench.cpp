// The Modbus RTU requests of the V6195 window against the independent
// libmodbus server of the tests, paced at the window's line settings: a
// one-shot read of the four registers of the register group and a one-register
// write as the window's buttons make it, each against the time its bytes take
// on the wire plus the 3.5-character silences that end the request and the
// answer; then tasks 1 and 2 running together as the open window runs them,
// and again with their ticks meeting every second, with the CPU of the
// program's thread (the server's threads apart) and whether a request ever
// went out while an answer was still owed (two requests on the line at once).

#include "bench_support.h"
#include "common/shared.h"
#include "instruments/custom/v6195_link.h"
#include "instruments/custom/v6195_model.h"
#include "link/modbus_rtu_master.h"
#include "support/modbus_rtu_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 5;
constexpr int kSlave = 127;
constexpr int kRequests = 40; // per round of one-shots
constexpr int kRounds = 5;
constexpr int kTaskRounds = 3;
constexpr int kTaskSeconds = 10;
constexpr int kRequestBytes = 8; // every read and one-register write request

quint64 bytes_of(const QList<ModbusRtuServer::Chunk>& log) {
    quint64 bytes = 0;
    for (const ModbusRtuServer::Chunk& c : log)
        bytes += quint64(c.bytes.size());
    return bytes;
}

// What the server owes for an intact request: function 03 echoes address and
// function, a count byte, two bytes a register and the CRC; 06 echoes itself.
int answer_length(const QByteArray& request) {
    if (request.at(1) == 0x03)
        return 5 + 2 * ((quint8(request.at(4)) << 8) | quint8(request.at(5)));
    return kRequestBytes;
}

// A request that follows an answer this closely was waiting for the line: the
// two tasks' ticks met.
constexpr qint64 kQueuedNs = 30'000'000;

struct LineCheck {
    int requests = 0;
    int overlaps = 0; // request bytes that crossed while an answer was still owed
    int queued = 0;   // requests sent right behind the answer to another
};

// Walks the line in the order it carried its bytes.
LineCheck one_at_a_time(const QList<ModbusRtuServer::Chunk>& log) {
    LineCheck check;
    QByteArray request;
    qsizetype owed = 0;
    qint64 answeredNs = -1; // when the last answer was through
    for (const ModbusRtuServer::Chunk& c : log) {
        if (!c.fromProgram) {
            owed = std::max<qsizetype>(0, owed - c.bytes.size());
            if (owed == 0)
                answeredNs = c.doneNs;
            continue;
        }
        if (owed > 0)
            ++check.overlaps;
        if (request.isEmpty() && answeredNs >= 0 && c.doneNs - answeredNs < kQueuedNs)
            ++check.queued;
        request += c.bytes;
        while (request.size() >= kRequestBytes) {
            owed += answer_length(request.left(kRequestBytes));
            request.remove(0, kRequestBytes);
            ++check.requests;
        }
    }
    return check;
}

// Runs the task once and waits for its event; false when it failed.
bool run_and_wait(ModbusMaster& master, int task) {
    QEventLoop loop;
    bool ok = false;
    const auto done = QObject::connect(&master, &ModbusMaster::result_ok, &loop, [&](int t) {
        if (t == task) {
            ok = true;
            loop.quit();
        }
    });
    const auto failed = QObject::connect(&master, &ModbusMaster::failed, &loop, [&](int t, int) {
        if (t == task)
            loop.quit();
    });
    if (!master.run_once(task))
        bench_fail("a request could not be sent");
    loop.exec();
    QObject::disconnect(done);
    QObject::disconnect(failed);
    return ok;
}

// Rounds of `kRequests` requests, each against the wire time of the bytes that
// crossed and two silences of 3.5 characters a request.
void one_shots(ModbusRtuServer& server, const LineSettings& line, const char* name,
               const std::function<bool(int)>& request) {
    const double characterMs = double(character_ns(line)) / 1e6;
    if (!request(0)) // the first request opens nothing more than the later ones
        bench_fail("a request failed");
    std::vector<double> wall, ratio;
    for (int r = 0; r < kRounds; ++r) {
        server.clearLineLog();
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= kRequests; ++i) {
            if (!request(i))
                bench_fail("a request failed");
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const QList<ModbusRtuServer::Chunk> log = server.lineLog();
        if (one_at_a_time(log).requests != kRequests)
            bench_fail("the line did not carry one request for each");
        const double wire = (double(bytes_of(log)) + kRequests * 2 * 3.5) * characterMs;
        wall.push_back(ms / kRequests);
        ratio.push_back(ms / wire);
        if (r == 0)
            std::printf("%s_wire_with_silences_ms: %.3f\n", name, wire / kRequests);
    }
    const std::string n(name);
    print_spread((n + "_wall_ms").c_str(), spread_of(wall), "%.3f");
    print_spread((n + "_ratio").c_str(), spread_of(ratio));
    print_load_average();
}

void requests_alone(ModbusRtuServer& server, const LineSettings& line) {
    // The tasks stay defined but are not started: the one-shots have the line.
    V6195Timing& timing = v6195_timing();
    const V6195Timing saved = timing;
    timing.group_interval_ms = 3'600'000;
    timing.measured_interval_ms = 3'600'000;
    V6195Link link(new ModbusRtuMaster, nullptr);
    link.set_line({line, 1000});
    if (!link.open())
        bench_fail("the V6195 link did not open");
    for (int i = 0; i < 4; ++i)
        server.setRegister(v6195::kRegRange + i, quint16(0x1111 * (i + 1)));

    one_shots(server, line, "read_4_registers", [&](int) {
        return run_and_wait(link.master(), v6195::kTaskGroup) &&
               link.master().task_value(v6195::kTaskGroup, 3) == qint16(0x4444);
    });
    one_shots(server, line, "write_1_register", [&](int i) {
        const quint16 value = quint16(1000 + i);
        return link.write_register(v6195::kRegCellConstant, value) &&
               server.registerValue(v6195::kRegCellConstant) == value;
    });
    link.close();
    timing = saved;
}

// The tasks at the intervals in `timing`, their figures named `name`.
void tasks_together(ModbusRtuServer& server, const LineSettings& line, const char* name,
                    const V6195Timing& timing) {
    const V6195Timing saved = v6195_timing();
    v6195_timing() = timing;
    V6195Link link(new ModbusRtuMaster, nullptr);
    link.set_line({line, 1000});
    int failures = 0;
    int results = 0;
    QObject::connect(&link.master(), &ModbusMaster::failed, [&](int, int) { ++failures; });
    QObject::connect(&link.master(), &ModbusMaster::result_ok, [&](int) { ++results; });
    if (!link.open())
        bench_fail("the V6195 link did not open");
    link.start_tasks();
    std::vector<double> cpuShare, processCpuShare;
    int requests = 0;
    int overlaps = 0;
    int queued = 0;
    for (int r = 0; r < kTaskRounds; ++r) {
        server.clearLineLog();
        const double cpu0 = thread_cpu_seconds();
        const double processCpu0 = cpu_seconds();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(kTaskSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        cpuShare.push_back((thread_cpu_seconds() - cpu0) / wall);
        processCpuShare.push_back((cpu_seconds() - processCpu0) / wall);
        const LineCheck check = one_at_a_time(server.lineLog());
        requests += check.requests;
        overlaps += check.overlaps;
        queued += check.queued;
    }
    link.close();
    v6195_timing() = saved;
    const auto print = [name](const char* what, int value) {
        std::printf("%s_%s: %d\n", name, what, value);
    };
    print("seconds", kTaskRounds * kTaskSeconds);
    print("interval_ms_task_1", timing.group_interval_ms);
    print("interval_ms_task_2", timing.measured_interval_ms);
    print("requests_on_the_line", requests);
    print("requests_queued_behind_the_other_task", queued);
    print("answers", results);
    print("failed_requests", failures);
    print("requests_sent_while_an_answer_was_owed", overlaps);
    const std::string n(name);
    print_spread((n + "_cpu_s_per_s").c_str(), spread_of(cpuShare));
    print_spread((n + "_cpu_s_per_s_with_the_server").c_str(), spread_of(processCpuShare));
    print_load_average();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchEnvironment env;
    const LineSettings line = *parse_line_settings(kV6195LineDefault);
    ModbusRtuServer server({.slave = kSlave,
                            .paceBaud = line.baud,
                            .paceParity = line.parity != LineSettings::Parity::None});
    if (!server.isValid())
        bench_fail("the Modbus server did not start");
    settings().save(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(kPort), server.device());
    shared().options.g_comm_port = kPort;
    std::printf("line: %s\n", qPrintable(kV6195LineDefault));
    requests_alone(server, line);
    // As the window runs them, where the tasks' ticks meet now and then; and
    // with task 1 at task 2's interval, so that every tick of one meets a tick
    // of the other and one request must wait for the line.
    const V6195Timing window;
    tasks_together(server, line, "tasks", window);
    V6195Timing meeting = window;
    meeting.group_interval_ms = window.measured_interval_ms;
    tasks_together(server, line, "tasks_meeting", meeting);
    return 0;
}
