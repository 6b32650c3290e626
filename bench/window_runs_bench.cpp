// The runs a technician waits for at a window, from the button to the box
// that ends them, against the time the bytes of the run take on the wire: the
// V6172 read-all of every parameter at 9600 baud, the V6281 range window
// programming its range and 33-point table with read-back, to its status line
// "Uebertragung abgeschlossen!", and the V6203 curve editor programming the
// range word and both 33-point tables with read-back, to its status line
// "Übertragung abgeschlossen!". The simulated instrument answers behind a pty
// at the line's own pace. The curve's tables are also written by the link
// function alone, side by side: the window must not add waits of its own.
//
// Arguments: the runs to make (v6172, v6281, v6203); all without.

#include "bench_support.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/display_values.h"
#include "instruments/display/frm_6281linear.h"
#include "instruments/isolating/frm_6203tabelle.h"
#include "instruments/ph/controller_params.h"
#include "instruments/ph/frm_6172.h"
#include "link/poll_timer.h"
#include "link/table_transfer.h"
#include "support/isolating_fixture.h"
#include "support/pty_peer.h"
#include "support/sim_instrument.h"
#include "support/test_codes.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBaud = 9600;
constexpr int kRounds = 5;

// A V6172 controller with a value in every parameter.
SimInstrument* controller() {
    using namespace v6172;
    auto* sim = new SimInstrument;
    sim->setWord(0, kIdentity);
    sim->setWord(53, 11);
    sim->setWord(1, 4711);
    sim->setLongWord(74, pack_range(-500, 800));
    sim->setLongWord(75, pack_range(200, 1200));
    sim->setLongWord(76, pack_range(4000, 20000));
    for (const int n : {19, 20, 81, 82, 36, 52, 21, 22, 23, 24, 25, 26, 33, 34, 69, 70, 71, 72})
        sim->setWord(n, 300 + n);
    return sim;
}

void read_all(BenchEnvironment&) {
    BenchLine line;
    SimInstrument* sim = controller();
    PtyPeer peer(line.pty.masterFd(), sim, {.baud = kBaud, .ownThread = true, .urgent = true});
    print_peer_priority(peer);
    Frm_6172 window(nullptr);
    std::vector<PacedRound> rounds;
    for (int r = 0; r < kRounds; ++r) {
        bool ok = false;
        rounds.push_back(measure_paced(peer, kBaud, [&] { ok = window.Geraet_auslesen(); }));
        if (!ok)
            bench_fail("the V6172 read-all failed");
    }
    peer.stop();
    delete sim;
    std::printf("v6172_read_all_parameters: %zu\n", v6172::read_all_order().size());
    report_paced("v6172_read_all", rounds);
}

// A V6281 holding 0.2..1 V onto 200..1000 parts, as its window tests have it.
SimInstrument* range_instrument() {
    auto* sim = new SimInstrument;
    sim->setWord(0, 0x6281);
    sim->setWord(1, 0x0003);
    sim->setWord(39, 1);
    sim->setWord(21, 400);
    sim->setWord(22, 2000);
    sim->setLongWord(10, 500);
    sim->setLongWord(11, 700);
    sim->setLongWord(12, 5);
    sim->setLongWord(13, 6);
    sim->setWord(24, 0x210);
    sim->setWord(27, 16);
    sim->setWord(29, 8);
    const UnitWords bar = unit_words(QStringLiteral("bar"));
    sim->setLongWord(35, bar.first);
    sim->setLongWord(36, bar.second);
    sim->setLongWord(62, 2000);
    sim->setLongWord(94, 10000);
    sim->setLongWord(95, 200);
    sim->setLongWord(127, 1000);
    sim->setWord(23, 1000);
    return sim;
}

void range_programming(BenchEnvironment& env) {
    BenchLine line;
    SimInstrument* sim = range_instrument();
    PtyPeer peer(line.pty.masterFd(), sim, {.baud = kBaud, .ownThread = true, .urgent = true});
    print_peer_priority(peer);
    Frm_6281Linear window(nullptr);
    activate(&window);
    if (auto* poll = window.findChild<PollTimer*>(QStringLiteral("Tmr_Messwert")))
        poll->stop(); // the measured value is not part of the run
    std::vector<PacedRound> rounds;
    for (int r = 0; r < kRounds; ++r) {
        env.boxes.clear();
        rounds.push_back(measure_paced(
            peer, kBaud, [&] { click(&window, QStringLiteral("But_Programmieren")); }));
        // The window tells a completed run in its status line.
        const QString status =
            find_child<QLineEdit>(&window, QStringLiteral("Txt_Bereichsanzeige"))->text();
        if (status != QStringLiteral("Uebertragung abgeschlossen!") || !env.boxes.shown().isEmpty())
            bench_fail("the V6281 range programming did not complete");
    }
    peer.stop();
    delete sim;
    report_paced("v6281_range_programming", rounds);
}

// The curve a technician types into the editor: inputs 0..96 % of 0..5 V,
// outputs 0..96 % of 4..20 mA, each column checked as its first cell is left.
void type_curve(Frm_6203Tabelle& editor) {
    find_child<QAbstractButton>(&editor, QStringLiteral("Opt_E0V5"))->click();
    find_child<QAbstractButton>(&editor, QStringLiteral("Opt_A4mA20"))->click();
    for (const QString& column : {QStringLiteral("Txt_E"), QStringLiteral("Txt_A")}) {
        for (int row = 1; row < CurveEditor::kRows; ++row)
            find_child<QLineEdit>(&editor, QStringLiteral("%1_%2").arg(column).arg(row))
                ->setText(QString::number(3 * row));
        enter_text(&editor, QStringLiteral("%1_0").arg(column), QStringLiteral("0"));
    }
}

void curve_programming(BenchEnvironment& env) {
    BenchLine line;
    auto* sim = new SimInstrument;
    accept_range_word(*sim);
    PtyPeer peer(line.pty.masterFd(), sim, {.baud = kBaud, .ownThread = true, .urgent = true});
    print_peer_priority(peer);
    Frm_6203Tabelle editor(nullptr);
    activate(&editor);
    type_curve(editor);
    std::vector<PacedRound> rounds;
    for (int r = 0; r < kRounds; ++r) {
        env.boxes.clear();
        rounds.push_back(measure_paced(
            peer, kBaud, [&] { click(&editor, QStringLiteral("But_Programmieren")); }));
        const QString status =
            find_child<QLineEdit>(&editor, QStringLiteral("Txt_Programmieren"))->text();
        if (status != QStringLiteral("Übertragung abgeschlossen!") || !env.boxes.shown().isEmpty())
            bench_fail("the V6203 curve was not programmed");
    }
    std::vector<PacedRound> alone;
    for (int r = 0; r < kRounds; ++r)
        alone.push_back(measure_paced(peer, kBaud, [&] {
            if (!write_curve_table({}).ok())
                bench_fail("the V6203 tables were not written");
        }));
    peer.stop();
    // Both tables as typed, 96 % of 0..5 V and of 4..20 mA at the last point.
    if (sim->word(1) != 0x12 || sim->word(62 + 32) != 4800 || sim->word(95 + 32) != 9680)
        bench_fail("the V6203 did not get the curve");
    delete sim;
    report_paced("v6203_curve_programming", rounds);
    report_paced("v6203_curve_tables_alone", alone);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchEnvironment env;
    TestCodes::store(settings());
    assign_shared_texts(1);
    // Runs named on the command line, or all of them.
    const QStringList chosen = app.arguments().mid(1);
    const auto run = [&](const char* name, void (*bench)(BenchEnvironment&)) {
        if (!chosen.isEmpty() && !chosen.contains(QLatin1String(name)))
            return;
        bench(env);
        print_load_average();
    };
    run("v6172", read_all);
    run("v6281", range_programming);
    run("v6203", curve_programming);
    return 0;
}
