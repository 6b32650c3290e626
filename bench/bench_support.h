#pragma once

#include "common/settings.h"
#include "link/qt_serial_port.h"
#include "support/pty_pair.h"
#include "support/scripted_prompts.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class PtyPeer;

// What every benchmark of the project needs: its own settings and scripted
// boxes, the production serial port on a pty, the time a byte takes on the
// wire, and the median and range of several rounds.

double cpu_seconds(); // user + system time of this process
// The same of the calling thread: run on the program's thread, the program's
// own time without the simulated peers' threads.
double thread_cpu_seconds();

// "load_average: 1 min, 5 min, 15 min" of the machine: the figures of a
// shared machine are read beside it.
void print_load_average();

[[noreturn]] void bench_fail(const char* what);

// Milliseconds that `bytes` characters of `bitsPerCharacter` take at `baud`.
double wire_ms(quint64 bytes, int baud, int bitsPerCharacter = 10);

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};
Spread spread_of(std::vector<double> values);
// "name: median (min .. max)"
void print_spread(const char* name, const Spread& s, const char* format = "%.4f");

// Settings in a temporary folder, boxes answered by script, the shared state
// reset: the program's globals as a benchmark starts them.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();
    ScriptedPrompts boxes;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_store;
};

// The production port, noting how long the program's own code takes from
// taking in the last characters of an answer to handing the next request to
// the system: the part of its share that neither the kernel's pty nor the
// waking of a sleeping thread adds.
class TimedSerialPort : public QtSerialPort {
public:
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 codeNs() const { return m_codeNs; }

private:
    qint64 m_lastReadNs = 0; // when input was last taken, 0 after a write
    qint64 m_codeNs = 0;     // summed from there to the next write
};

// One pty line with the production port open on it as COM `number`.
struct BenchLine {
    explicit BenchLine(int number = 1);
    ~BenchLine();
    PtyPair pty;
    TimedSerialPort port;
};

// One run against a paced peer, split into whose time it was: the bytes'
// time on the wire, how late the peer ended its answers against their due
// times, and the rest, the program's own share (from its start to its end,
// with the time from each answer's last byte to the next request's first
// byte). The kernel's handing of the bytes through the pty counts with the
// program.
struct PacedRound {
    double wallMs = 0;
    double wireMs = 0;
    double peerLateMs = 0;
    double gapMs = 0;  // answer's end to the next request, measured by the peer
    double codeMs = 0; // within it, the program's code from input taken to request written
    quint64 transactions = 0;
    double programMs() const { return wallMs - wireMs - peerLateMs; }
};

// Times `run` against what crossed `peer`'s line at `baud` while it ran
// (through the open BenchLine's port).
PacedRound measure_paced(PtyPeer& peer, int baud, const std::function<void()>& run);

// The rounds' figures under `name`: wall and wire, their ratio, the peer's
// lateness summed per run, the ratio had the peer been on time, and the
// program's share per transaction (median, minimum and maximum of rounds).
void report_paced(const char* name, const std::vector<PacedRound>& rounds);

// "peer_priority: ..." for the peer's thread.
void print_peer_priority(const PtyPeer& peer);
