#include "common/shared.h"
#include "common/texts.h"
#include "instruments/isolating/frm_7537standart.h"
#include "instruments/ph/controller_params.h"
#include "instruments/ph/frm_6172.h"
#include "link/link.h"
#include "support/isolating_fixture.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// How late the late replies come (30 % of them), how many requests reach the
// instrument garbled, and the seed of the fault pattern.
struct LateLine {
    const char* name;
    int holdMinMs;
    int holdMaxMs;
    int garbledPercent;
    quint32 seed;
    friend void PrintTo(const LateLine& l, std::ostream* os) { *os << l.name << " " << l.seed; }
};

// Whole runs of two windows on a real terminal device against an instrument
// whose replies come late (held past the link's three reply phases) on 30 %
// of the frames while some of the requests reach it garbled, each seed a
// fault pattern of its own. Every read returns its own word, and every run
// that reports success leaves the instrument's memory exactly as intended;
// a run may fail, and then says so.
class LateReplyRuns : public PtyLinkFixture, public ::testing::WithParamInterface<LateLine> {
public:
    // The line runs much faster than the 9600 baud the windows open the port
    // at: the link counts the request's time on the line at this speed.
    static constexpr int kBaud = 115200;
    static constexpr int kPortBaud = 9600;
    // The link's timing and the late holds scaled together: 10 ms stand for
    // the 500 ms of a phase, so a hold of 32 ms stands for 1.6 s.
    static constexpr int kReplyMs = 10;

protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(5, {.baud = kBaud});
        LinkTiming& t = link().timing();
        t.reply_ms = kReplyMs;
        t.quiet_characters = 1;
        t.quiet_min_ms = 3;
        t.request_wire_percent = 100 * kPortBaud / kBaud;
        sim.setLateHold(GetParam().holdMinMs, GetParam().holdMaxMs);
        // The link's failure box after ten attempts stays online: the run fails.
        boxes.dismissUnscripted();
    }

    void faults(bool on) {
        sim.setRandomLineFaults(on ? 30 : 0, on ? GetParam().garbledPercent : 0, GetParam().seed);
    }

    // The failure message: wrong reads (a value shown, or a point read back
    // as written, that the instrument's word does not hold), words holding
    // another word's value, runs reported done over wrong words, and what the
    // faults did.
    std::string tally(int wrongReads, int wrongSuccesses, int wordsElsewhere = 0) const {
        return std::string(GetParam().name) + " seed " + std::to_string(GetParam().seed) + ": " +
               std::to_string(wrongReads) + " reads returned another word's value, " +
               std::to_string(wordsElsewhere) + " words hold another word's value, " +
               std::to_string(wrongSuccesses) + " runs reported success over wrong words (" +
               std::to_string(sim.lateReplies()) + " late replies, " +
               std::to_string(sim.garbledRequests()) + " garbled requests)";
    }
};

// Late replies 1.6 to 1.7 s after their request at 500 ms a phase, 20 seeds;
// and later ones, as a worn line or a busy instrument gives them, `laterSeeds`
// seeds each.
std::vector<LateLine> late_lines(quint32 laterSeeds) {
    constexpr int p = LateReplyRuns::kReplyMs;
    std::vector<LateLine> lines;
    for (quint32 s = 1; s <= 20; ++s)
        lines.push_back({"Late1600To1700ms", p * 32 / 10, p * 34 / 10, 20, 0x46000 + s});
    const LateLine later[] = {{"Late2000ms", 4 * p, 4 * p, 15, 0},
                              {"Late2500ms", 5 * p, 5 * p, 15, 0},
                              {"Late3000ms", 6 * p, 6 * p, 15, 0},
                              {"Late500To4000ms", p, 8 * p, 15, 0}};
    for (LateLine line : later) {
        for (quint32 s = 1; s <= laterSeeds; ++s) {
            line.seed = 0x46000 + s;
            lines.push_back(line);
        }
    }
    return lines;
}

std::string late_line_name(const ::testing::TestParamInfo<LateLine>& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.seed - 0x46000);
}

// --- V6172: read-all and programming ------------------------------------------

// Every box, label and option of the window as shown.
QMap<QString, QString> shown(QWidget* w) {
    QMap<QString, QString> out;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        out[e->objectName()] = e->text();
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->objectName().isEmpty())
            out[l->objectName()] = l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            out[b->objectName()] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return out;
}

int differences(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    int n = 0;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        n += b.value(it.key()) != it.value();
    return n;
}

// A controller with a value of its own in every parameter, each one that the
// window shows and writes back unchanged.
std::map<int, qint32> controller_memory() {
    using namespace v6172;
    std::map<int, qint32> m;
    for (const Param& p : params()) {
        const int n = p.number;
        if (p.wide)
            m[n] = -7 * n;
        else if ((n >= 37 && n <= 44) || (n >= 85 && n <= 88) || n == 96)
            m[n] = n + 100;
        else if (n >= 90 && n <= 92)
            m[n] = n - 40;
        else
            m[n] = 300 + n;
    }
    m[kIdentityParam] = kIdentity;
    m[kSerialParam] = 4711;
    m[kVariantParam] = 1; // the controller layout
    m[kFlags1Param] = 0x0104;
    m[kFlags2Param] = 0x1041;
    m[kSensorParam] = 1;
    m[18] = 250;
    m[89] = 20;
    m[kMvRangeParam] = pack_range(-500, 800);
    m[kPhRangeParam] = pack_range(200, 1200);
    m[kOutputRangeParam] = pack_range(4000, 20000);
    return m;
}

using V6172Runs = LateReplyRuns;

TEST_P(V6172Runs, ReadsAndProgramsOnlyTheirOwnWords) {
    std::map<int, qint32> memory = controller_memory();
    for (const auto& [n, v] : memory) {
        if (v6172::param(n)->wide)
            sim.setLongWord(n, v);
        else
            sim.setWord(n, v);
    }
    Frm_6172 w(nullptr); // its read-all, on a clean line
    activate(&w);
    const auto readComplete = [&] {
        return find_child<QPushButton>(&w, "Cmd_programmieren")->isEnabled();
    };
    ASSERT_TRUE(readComplete());

    const std::map<int, qint32> initial = memory;
    enter_text(&w, "Txt_rel1_ph_sollwert", "7.5");
    enter_text(&w, "Txt_rel2_mv_xpband", "-1500");
    memory[21] = 750;
    memory[32] = -1500;

    // The programming run and its read-all over the faulty line.
    faults(true);
    const qsizetype before = boxes.shown().size();
    click(&w, "Cmd_programmieren");
    const bool programmed =
        boxes.texts().mid(before).contains(QStringLiteral("Daten wurden programmiert!"));
    const QMap<QString, QString> afterRun = shown(&w);
    faults(false);

    // What the controller holds, read on a clean line.
    click(&w, "Cmd_Auslesen");
    ASSERT_TRUE(readComplete());
    // The box comes once the writes went through and the read-all after them
    // read every parameter; a run that failed keeps the values as typed.
    const int wrongReads = programmed ? differences(shown(&w), afterRun) : 0;
    // Every parameter holds what it held or what the run meant to write into
    // it, whether the run went through or failed: never another one's value.
    int wordsElsewhere = 0;
    int wrongSuccesses = 0;
    for (const v6172::Param& p : v6172::params()) {
        const int n = p.number;
        const qint32 held = p.wide ? sim.longWord(n) : sim.word(n);
        wordsElsewhere += held != initial.at(n) && held != memory[n];
        wrongSuccesses += programmed && held != memory[n];
    }
    wrongSuccesses = std::min(wrongSuccesses, 1);
    EXPECT_EQ(wrongReads + wordsElsewhere + wrongSuccesses, 0)
        << tally(wrongReads, wrongSuccesses, wordsElsewhere);
    EXPECT_GT(sim.lateReplies(), 0);
    EXPECT_GT(sim.garbledRequests(), 0);
}

// Whenever the late replies come, the programming run that sent a frame
// again reads back what it wrote before it says programmed.
INSTANTIATE_TEST_SUITE_P(Lines, V6172Runs, ::testing::ValuesIn(late_lines(20)), late_line_name);

// --- V7537: a standard range's 33-point tables with read-back -------------------

// 4..20 mA in, 0..10 V out: the range word and both tables of that range.
constexpr qint32 kRangeWord = 0x31;
qint32 input_point(int i) {
    return 2000 + 250 * i;
}
qint32 output_point(int i) {
    return static_cast<qint32>(std::lround(10000.0 * i / 32));
}

using CurveRuns = LateReplyRuns;

// The value the transfer writes into `address`; none for a word it does not write.
std::optional<qint32> curve_word_value(int address) {
    if (address >= 62 && address < 62 + 33)
        return input_point(address - 62);
    if (address >= 95 && address < 95 + 33)
        return output_point(address - 95);
    return std::nullopt;
}

TEST_P(CurveRuns, ATransferReportedDoneHoldsEveryPoint) {
    accept_range_word(sim);
    // An earlier run that failed left every other point written.
    sim.setWord(1, kRangeWord);
    for (int i = 0; i < 33; ++i) {
        sim.setWord(62 + i, input_point(i) - (i % 2));
        sim.setWord(95 + i, output_point(i) - (i % 2));
    }
    Frm_7537Standart w(nullptr);
    activate(&w);
    click(&w, "Opt_E4mA20");
    click(&w, "Opt_A0V10");
    auto* status = find_child<QLineEdit>(&w, "Txt_Programmieren");
    const TextTrail trail(status);

    faults(true);
    click(&w, "But_Programmieren");
    faults(false);

    // The status shows each point pair once both were read back as written.
    const auto verified = trail.texts().filter(QStringLiteral("E:")).size();
    const auto holds = [&](int i) {
        return sim.word(62 + i) == input_point(i) && sim.word(95 + i) == output_point(i);
    };
    int wrongReads = 0;
    for (int i = 0; i < verified; ++i)
        wrongReads += !holds(i);
    int wrongSuccesses = 0;
    if (status->text() == QStringLiteral("Übertragung abgeschlossen!")) {
        bool wrong = sim.word(1) != kRangeWord || verified != 33;
        for (int i = 0; i < 33; ++i)
            wrong = wrong || !holds(i);
        wrongSuccesses += wrong;
    }
    // A run that fails may leave points unwritten, never one word's value in another.
    int wrongWords = 0;
    for (const SimWrite& write : sim.writes())
        wrongWords += curve_word_value(write.address) != write.value;
    EXPECT_EQ(wrongReads + wrongSuccesses + wrongWords, 0)
        << tally(wrongReads, wrongSuccesses) << ", " << wrongWords
        << " words written into another word";
    EXPECT_GT(sim.lateReplies(), 0);
    EXPECT_GT(sim.garbledRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, CurveRuns, ::testing::ValuesIn(late_lines(10)), late_line_name);

} // namespace
