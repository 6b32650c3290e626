/*
 * Drives the V6172 settings window and its service read-out window against a simulated instrument,
 * and checks the widgets, the frames sent and the words kept. Contents, link flags, faults and
 * prompt answers are set up first; opening the settings window then reads the parameters at once,
 * and clicks trigger programming, saving, loading or another read. The simulator's command log
 * shows the protocol order: T8 with the unlock word, T0 to select an address, T1 for a 16-bit
 * write, T2 or T4 to read 16 or 32 bits, T7 at the end. Faults and prompt answers are used up in
 * the order queued.
 */
#include "instruments/ph/frm_6172.h"

#include "common/config.h"
#include "common/shared.h"
#include "instruments/ph/controller_params.h"
#include "instruments/ph/frm_6172auslesen.h"
#include "support/display_table_files.h"
#include "support/settings_window_fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <memory>

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace frm_6172_tests {

using namespace v6172;

namespace {

class V6172Window : public TableFiles<SettingsWindowTest> {
protected:
    // The unlock word is padded to four hex digits and upper-cased, because the tests compare
    // whole frames as text.
    static QString unlock6172() {
        return QStringLiteral("T8 %1")
            .arg(Config::write_unlock_word_6172(), 4, 16, QLatin1Char('0'))
            .toUpper();
    }

    // A controller that identifies itself, with a value in every parameter.
    void controller(qint32 variant, qint32 flags1 = 0) {
        // Tests that need other contents set them after this call, which overwrites every word
        // listed here.
        sim.setWord(0, kIdentity);
        sim.setWord(53, variant);
        sim.setWord(1, 4711);
        sim.setWord(2, flags1);
        sim.setLongWord(3, 0);
        sim.setWord(66, 1);
        // A range holds both ends in one 32-bit value: -500 and 800 show as the mV limits, 200 and
        // 1200 as 2.00 and 12.00 pH, 4000 and 20000 as 4.000 and 20.000.
        sim.setLongWord(74, pack_range(-500, 800));
        sim.setLongWord(75, pack_range(200, 1200));
        sim.setLongWord(76, pack_range(4000, 20000));
        // Values derived from the address make a mixed-up parameter visible: word 19 holds 319,
        // long word 31 holds -31, word 41 holds 141. The negative long words also exercise the
        // sign.
        for (const int n :
             {19, 20, 81, 82, 36, 52, 21, 22, 23, 24, 25, 26, 33, 34, 69, 70, 71, 72, 93, 94})
            sim.setWord(n, 300 + n);
        sim.setWord(18, 250);
        sim.setWord(89, 20);
        for (const int n : {27, 28, 29, 30, 31, 32, 35, 51, 83, 84})
            sim.setLongWord(n, -n);
        for (const int n : {37, 38, 41, 42, 43, 44, 85, 86, 87, 88, 96})
            sim.setWord(n, n + 100);
        for (const int n : {90, 91, 92})
            sim.setWord(n, n - 40);
    }

    // Opening already runs the read-all, so contents, faults and box answers meant for that read
    // must be in place before this call.
    std::unique_ptr<Frm_6172> open_window() { return open<Frm_6172>(); }

    // The addresses selected with "T0", in order.
    QList<int> selected() const {
        // A select that is sent again appears again here, since every logged T0 frame counts,
        // answered or not.
        QList<int> out;
        for (const SimFrame& f : sim.frames())
            if (f.command == QLatin1String("T0"))
                out << f.value;
        return out;
    }

    static QList<int> list(std::span<const int> order) { return {order.begin(), order.end()}; }

    // isHidden() tests the widget's own hidden state. isVisible() would also depend on whether the
    // parents are on screen.
    static bool hidden(QWidget* w, const char* name) {
        return find_child<QWidget>(w, QString::fromUtf8(name))->isHidden();
    }

    // The log is cleared first, so the returned commands start with this run's T8. The one queued
    // Ok closes the final message; a test that expects more boxes must queue its answers itself.
    QStringList program(QWidget* w) {
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w, "Cmd_programmieren");
        return sim.commands();
    }
};

// A single raw 11 appears with the decimals of each field: 0.11 pH, 11 mV, 0.011 for the output
// and 1.1 for the temperature. No frame may be sent and no box shown while the form fills.
TEST_F(V6172Window, DemoReadAllShowsTheDemoValuesInTheLimitLayout) {
    shared().link.g_demo_mode = true;
    auto w = open_window();
    // The demo identity is no instrument's: neither identified nor a wrong one.
    QLineEdit* schirm = find_child<QLineEdit>(w.get(), "Txt_Schirm");
    EXPECT_EQ(schirm->text(), QStringLiteral("Demo"));
    // Compared with the default palette rather than a fixed colour, since the normal text colour
    // depends on the platform theme.
    EXPECT_EQ(schirm->palette().color(QPalette::Text), QPalette().color(QPalette::Text));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Serienummer_ausgelesen")->text(), "Demo");
    expect_texts(w.get(), {{"Txt_pH_min", "0.00"},
                           {"Txt_pH_max", "0.11"},
                           {"Txt_mV_min", "0"},
                           {"Txt_mV_max", "11"},
                           {"Txt_out_min", "0.000"},
                           {"Txt_out_max", "0.011"},
                           {"Txt_tempman", "1.1"},
                           {"Txt_digitalfilter", "10"},
                           {"Txt_rel1phsollwert", "0.11"},
                           {"Txt_rel1mvsollwert", "11"},
                           {"Txt_alarm2_mV", "11"},
                           {"Txt_rel4ausschaltver", "2"},
                           {"Txt_alarmzeit", "2"},
                           {"Txt_rel12_hysterese", "2"}});
    EXPECT_TRUE(checked(w.get(), "Opt_2draht"));
    for (const char* o : {"Opt_pH", "Opt_temp_hand", "Opt_gw_hand", "Opt_alarm1aus",
                          "Opt_al2unterergw", "Opt_rel1_base_aufwärts", "Opt_rel2_säure_abwärts",
                          "Opt_rel4lednor", "Opt_rel3norm", "Opt_rel4unterergw", "Opt_alarmnor"})
        EXPECT_TRUE(checked(w.get(), o)) << o;
    // Variant 11: the limit switch.
    EXPECT_FALSE(hidden(w.get(), "Lbl_ver_gw"));
    EXPECT_TRUE(hidden(w.get(), "Lbl_ver_regler"));
    EXPECT_FALSE(hidden(w.get(), "Txt_rel1phsollwert"));
    EXPECT_FALSE(hidden(w.get(), "Frm_gw1_oben_unten"));
    EXPECT_TRUE(hidden(w.get(), "Txt_rel1_ph_sollwert"));
    EXPECT_TRUE(hidden(w.get(), "Frm_rel1_säurebase"));
    for (const char* t : {"Txt_rel1_xtan", "Txt_rel1_xtan_mV", "Lbl_rel2_xtaus_mV"})
        EXPECT_TRUE(hidden(w.get(), t)) << t;
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6172Window, OfflineTheStatusIdentifiesNothingAndNoSerialNumberIsRead) {
    // Both flags are assigned in each pass, so the second pass tests the missing port alone,
    // without demo mode left over from the first.
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open_window();
        QLineEdit* schirm = find_child<QLineEdit>(w.get(), "Txt_Schirm");
        EXPECT_EQ(schirm->text(), QStringLiteral("Demo"));
        const QColor shown = schirm->palette().color(QPalette::Text);
        EXPECT_NE(shown, QColor(255, 0, 0)) << "no wrong instrument";
        EXPECT_NE(shown, QColor(0, 192, 0)) << "no instrument identified";
        EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Serienummer_ausgelesen")->text(), "Demo");
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(V6172Window, ControllerLayoutShowsTheTimesOfTheMeasuringMode) {
    // Bit 0 of word 2 selects mV. Together with variant 1 this must show the controller fields
    // and, of the two sets of times, only the mV one.
    controller(1, 1); // mV mode
    auto w = open_window();
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Schirm")->text(), "Gerät identifiziert!!!");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Schirm")->palette().color(QPalette::Text),
              QColor(0, 192, 0));
    EXPECT_TRUE(hidden(w.get(), "Lbl_ver_gw"));
    EXPECT_FALSE(hidden(w.get(), "Lbl_ver_regler"));
    EXPECT_FALSE(hidden(w.get(), "Txt_rel1_mv_xpband"));
    EXPECT_TRUE(hidden(w.get(), "Txt_rel1mvsollwert"));
    for (const char* t :
         {"Txt_rel1_xtan_mV", "Txt_rel1_xtaus_mV", "Txt_rel2_xtan_mV", "Txt_rel2_xtaus_mV"})
        EXPECT_FALSE(hidden(w.get(), t)) << t;
    for (const char* t : {"Txt_rel1_xtan", "Txt_rel1_xtaus", "Txt_rel2_xtan", "Txt_rel2_xtaus"})
        EXPECT_TRUE(hidden(w.get(), t)) << t;
    // Choosing pH changes the bit only; the boxes follow the next read.
    click(w.get(), "Opt_pH");
    EXPECT_FALSE(hidden(w.get(), "Txt_rel1_xtan_mV"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Serienummer_ausgelesen")->text(), "4711");
    expect_texts(w.get(), {{"Txt_mV_min", "-500"},
                           {"Txt_mV_max", "800"},
                           {"Txt_pH_min", "2.00"},
                           {"Txt_pH_max", "12.00"},
                           {"Txt_out_min", "4.000"},
                           {"Txt_out_max", "20.000"},
                           {"Txt_rel1_mv_xpband", "-31"},
                           {"Txt_tempman", "25.0"}});
    // Word 66 holds the sensor type: the 1 set by controller() checks this button, and a 2 belongs
    // to Opt_2draht.
    EXPECT_TRUE(checked(w.get(), "Opt_1wire"));
}

TEST_F(V6172Window, ReadAllReadsInItsOrderWithTheWidthOfEachParameter) {
    controller(11);
    auto w = open_window();
    EXPECT_EQ(selected(), list(read_all_order()));
    const QList<SimFrame> frames = sim.frames();
    // Frames come in pairs, a T0 select followed by its read, so the loop steps by two. The
    // select's value is the address whose table entry decides between T4 for 32 bits and T2 for
    // 16.
    for (int i = 0; i + 1 < frames.size(); i += 2) {
        ASSERT_EQ(frames[i].command, "T0");
        EXPECT_EQ(frames[i + 1].command, param(frames[i].value)->wide ? "T4" : "T2")
            << frames[i].value;
    }
    // Opening the window must leave the instrument as it was.
    EXPECT_TRUE(sim.writes().isEmpty());
}

TEST_F(V6172Window, ProgrammingWritesEveryParameterInItsOrderThenLocksAndReadsBack) {
    // As a signed 16-bit word 0xB0F8 is -20232. It must come back unchanged after programming, so
    // the form has to carry bits that no option button shows.
    controller(14, static_cast<qint16>(0xB0F8)); // bit 15 and undriven bits
    sim.setLongWord(3, (1 << 3) | (1 << 20) | (1 << 12));
    // Type 7 matches none of the three sensor buttons. All stay unchecked, and the 7 must still be
    // written back rather than replaced by a default.
    sim.setWord(66, 7);
    sim.setLongWord(76, pack_range(4000, 4125));
    auto w = open_window();
    EXPECT_TRUE(checked(w.get(), "Opt_rel2_base_aufwärts"));
    EXPECT_TRUE(checked(w.get(), "Opt_rel1oberergw"));
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_out_max")->text(), "4.125");
    for (const char* o : {"Opt_analog", "Opt_1wire", "Opt_2draht"})
        EXPECT_FALSE(checked(w.get(), o)) << o;
    // A decimal comma is accepted as well as a point; 7,25 is stored in word 81 as 725.
    enter_text(w.get(), "Txt_rel3phsollwert", "7,25");

    const QStringList commands = program(w.get());
    EXPECT_EQ(boxes.texts(), QStringList{"Daten wurden programmiert!"});
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.first(), unlock6172());
    QList<int> addresses;
    for (const SimWrite& s : sim.writes()) {
        addresses << s.address;
        EXPECT_EQ(s.wide, param(s.address)->wide) << s.address;
    }
    EXPECT_EQ(addresses, list(program_order()));
    const int lock = static_cast<int>(commands.indexOf(QStringLiteral("T7 0000")));
    // Index 0 is T8, and 52 parameters take a select and a write each, so indexes 1 to 104 are the
    // writes and T7 sits at 105. A parameter added to the program order changes the 52 here and in
    // the test for an unidentified instrument.
    ASSERT_EQ(lock, 1 + 2 * 52) << "T7 right after the last write";
    EXPECT_EQ(commands.mid(lock + 1, 2), (QStringList{"T0 0000", "T2 0000"}))
        << "the read-back follows";
    EXPECT_EQ(sim.word(2), static_cast<qint16>(0xB0F8));
    // Unlike word 2, which keeps its undriven bits, long word 3 loses bit 20 on the way through
    // the form.
    EXPECT_EQ(sim.longWord(3), (1 << 3) | (1 << 12)) << "bit 20 dropped";
    EXPECT_EQ(sim.word(66), 7);
    EXPECT_EQ(sim.longWord(76), pack_range(4000, 4125));
    EXPECT_EQ(sim.word(81), 725);
    EXPECT_EQ(sim.word(18), 250);
    EXPECT_EQ(sim.longWord(74), pack_range(-500, 800));
    // The negative value must survive the trip through the text field and the 32-bit write with
    // its sign.
    EXPECT_EQ(sim.longWord(31), -31);
    // The limit-switch words are written in the controller layout too.
    EXPECT_EQ(sim.word(41), 141);
}

// A run in which a frame went again reads every parameter back before "T7";
// the word the controller did not keep is written again.
TEST_F(V6172Window, ProgrammingThroughAFlakyLineReadsBackEveryParameterBeforeT7) {
    controller(11);
    auto w = open_window();
    enter_text(w.get(), "Txt_rel2phsollwert", "7.25");
    // The first write of word 20 is acknowledged but not kept, as when a
    // reply was taken for another request.
    const auto dropped = std::make_shared<bool>(false);
    // The hook acknowledges the first T1 for word 20 without storing it; returning nullopt leaves
    // other writes to the simulator's normal handling. The flag sits behind a shared pointer
    // because the lambda is not mutable and any copy of it must see the same state.
    sim.onCommand(QStringLiteral("T1"),
                  [this, dropped](const SimFrame&) -> std::optional<SimReply> {
                      if (sim.selectedAddress() != 20 || *dropped)
                          return std::nullopt;
                      *dropped = true;
                      return SimReply::ack();
                  });
    sim.clearLog();
    // One lost answer is enough to mark the run as flaky. T8 has to pass cleanly so that the fault
    // hits a parameter frame.
    sim.injectFault(SimInstrument::Fault::Clean);    // T8
    sim.injectFault(SimInstrument::Fault::NoAnswer); // the first select, sent again
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Cmd_programmieren");
    EXPECT_EQ(boxes.texts(), QStringList{"Daten wurden programmiert!"});
    EXPECT_EQ(sim.word(20), 725);

    // Every parameter read back, word 20 written again, then every one read
    // back once more.
    QStringList readBack;
    // The first pass finds word 20 wrong and repairs it on the spot, with a fresh select and T1
    // 02D5, which is 725 in hex. The second pass reads everything again and finds nothing to
    // repair, so T7 may follow.
    for (const bool again : {true, false}) {
        for (const int n : program_order()) {
            const QString select =
                QStringLiteral("T0 %1").arg(n, 4, 16, QLatin1Char('0')).toUpper();
            readBack << select << (param(n)->wide ? "T4 0000" : "T2 0000");
            if (again && n == 20)
                readBack << select << "T1 02D5";
        }
    }
    readBack << "T7 0000";
    const QStringList commands = sim.commands();
    // The log was cleared after the window opened, so the first T2 or T4 belongs to the read-back.
    // Its select is one frame earlier, hence the -1 below. Comparing only as many frames as
    // expected leaves out whatever follows T7.
    const qsizetype firstRead = commands.indexOf(QRegularExpression("^T[24] 0000$"));
    ASSERT_GT(firstRead, 0);
    EXPECT_EQ(commands.mid(firstRead - 1, readBack.size()), readBack);
}

TEST_F(V6172Window, OptionClicksEditOnlyTheirBitsAndTheSensorType) {
    controller(1, 0);
    auto w = open_window();
    click(w.get(), "Opt_mV");
    click(w.get(), "Opt_rel1_säure_abwärts");
    click(w.get(), "Opt_rel4ledinvers");
    click(w.get(), "Opt_alarminv");
    click(w.get(), "Opt_2draht");
    EXPECT_TRUE(sim.writes().isEmpty()) << "a click sends nothing";
    program(w.get());
    // All flags began at zero, so the exact values prove that the clicks set two bits in word 2
    // and two in long word 3 and touched no other bit.
    EXPECT_EQ(sim.word(2), 1 | (1 << 14));
    EXPECT_EQ(sim.longWord(3), (1 << 4) | (1 << 9));
    EXPECT_EQ(sim.word(66), 2);
    // The read-back of the programming run settles the mV times.
    EXPECT_FALSE(hidden(w.get(), "Txt_rel1_xtan_mV"));
}

TEST_F(V6172Window, AWriteFailingHalfwayStopsTheRunWithoutT7OrReadBack) {
    // The user ends the run in the link's box: staying online, or going to
    // demo mode. Either way nothing more is asked of the controller.
    for (const PromptAnswer answer : {PromptAnswer::Cancel, PromptAnswer::Ok}) {
        SCOPED_TRACE(int(answer));
        // Each pass must start online, whichever answer the previous one gave to the demo-mode
        // question.
        shared().link.g_demo_mode = false;
        controller(11);
        boxes.clear();
        auto w = open_window();
        enter_text(w.get(), "Txt_rel2phsollwert", "7.25");
        sim.clearLog();
        // T8 and four writes answer; the fifth write's address is never taken.
        sim.injectFault(SimInstrument::Fault::Clean, 9);
        sim.injectFault(SimInstrument::Fault::NoAnswer, 10);
        boxes.answer(answer);           // the link's demo-mode question
        boxes.answer(PromptAnswer::Ok); // the error box
        click(w.get(), "Cmd_programmieren");
        // The first box is the link's question, the second the window's error message. A third
        // would mean that the run went on after the failure.
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].title, shared().texts.g_txt_comm_error);
        EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Daten wurden programmiert!")));
        QList<int> addresses;
        for (const SimWrite& s : sim.writes())
            addresses << s.address;
        EXPECT_EQ(addresses, list(program_order()).mid(0, 4));
        EXPECT_FALSE(sim.commands().contains(QStringLiteral("T7 0000")));
        // The fifth write's address, tried ten times, is the last the
        // controller saw: no read-all behind the run.
        EXPECT_EQ(sim.commands().size(), 9 + 10);
        EXPECT_FALSE(sim.commands().contains(QStringLiteral("T2 0000")));
        // The typed value stays in its field and the button stays enabled, so the user can start
        // the run again. A read-all after the failure would have overwritten the entry.
        EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_rel2phsollwert")->text(), "7.25");
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "Cmd_programmieren")->isEnabled());
    }
}

TEST_F(V6172Window, AReadFailingHalfwayStopsTheReadAllAndBlocksProgrammingAndSaving) {
    controller(11);
    sim.setWord(20, 1234);
    // Identity, variant, serial number and ten 32-bit values answer.
    sim.injectFault(SimInstrument::Fault::Clean, 2 * 13);
    sim.injectFault(SimInstrument::Fault::NoAnswer, 10);
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open_window();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, shared().texts.g_txt_comm_error);
    EXPECT_EQ(selected().last(), 74);
    EXPECT_FALSE(selected().contains(75));
    // Fields read before the break keep their values, while those after it stay empty. Programming
    // or saving such a half-filled form would pass on blanks, so both buttons must be disabled.
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_rel2_mv_sollwert")->text(), "-30");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_mV_min")->text(), "");
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "Cmd_programmieren")->isEnabled());
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "Cmd_daten_speichern")->isEnabled());
    // A complete read opens both again (the empty field that holds the focus
    // was never edited: nothing is checked first).
    click(w.get(), "Cmd_Auslesen");
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "Cmd_programmieren")->isEnabled());
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_rel2phsollwert")->text(), "12.34");
}

TEST_F(V6172Window, DemoModeChosenInTheReadAllSaysTheValuesWereNotRead) {
    controller(11);
    sim.injectFault(SimInstrument::Fault::Clean, 2 * 13);
    sim.injectFault(SimInstrument::Fault::NoAnswer, 10);
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok);
    auto w = open_window();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht aus dem Gerät gelesen."));
    // A window opened offline may still be programmed, with only a message as the result. Here the
    // form is partly filled from the real instrument, so the button stays blocked even though demo
    // mode is now on.
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "Cmd_programmieren")->isEnabled());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Demo Modus – ")));
}

TEST_F(V6172Window, ProgrammingAndLoadingOfflineSayNothingWasProgrammed) {
    const QString demoText = QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert.");
    controller(1);
    {
        // The file is saved while still online, because saving offline writes none. The scope
        // closes this window before the link flags change.
        auto online = open_window();
        chooseFile("Frm_SaveTabelle", "But_Sichern", "v6172.tab");
        click(online.get(), "Cmd_daten_speichern");
    }
    sim.clearLog();
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = open_window();
        EXPECT_TRUE(boxes.shown().isEmpty()) << "the read-all tells nothing of its own";
        program(w.get());
        EXPECT_EQ(boxes.texts(), QStringList{demoText});
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Information);

        boxes.clear();
        chooseFile("Frm_OpenTabelle", "But_Laden", "v6172.tab");
        boxes.answer(PromptAnswer::Ok); // transfer prompt
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "Cmd_daten_laden");
        // Loading offline goes through the file dialog and the transfer prompt as it does online;
        // only the last message differs, and no frame is sent.
        EXPECT_EQ(boxes.texts(),
                  (QStringList{"Daten werden übertragen, Gerät bitte anschliessen und einschalten!",
                               demoText}));
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(V6172Window, ProgrammingAnUnidentifiedInstrumentAsksFirst) {
    controller(11);
    // Set after controller(), which would otherwise restore the matching identity.
    sim.setWord(0, 0x6294);
    auto w = open_window();
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Schirm")->text(), " Falsches Gerät!!!");
    sim.clearLog();
    boxes.answer(PromptAnswer::No);
    click(w.get(), "Cmd_programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              "Das Gerät wurde nicht als V6172 identifiziert. Trotzdem programmieren?");
    EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::YesNoDefaultNo);
    // The question comes before T8, so after a No the instrument has received nothing at all.
    EXPECT_TRUE(sim.frames().isEmpty());
    boxes.answer(PromptAnswer::Yes);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Cmd_programmieren");
    EXPECT_EQ(sim.writes().size(), 52);
    // Loading asks the same.
    sim.clearLog();
    boxes.clear();
    boxes.answer(PromptAnswer::No);
    click(w.get(), "Cmd_daten_laden");
    EXPECT_TRUE(sim.frames().isEmpty());
    // For loading, the question comes even before the file dialog, which must not have opened.
    EXPECT_FALSE(host.opened().contains(QStringLiteral("Frm_OpenTabelle")));
}

TEST_F(V6172Window, CancellingTheOpenDialogSendsOnlyT8) {
    controller(11);
    auto w = open_window();
    sim.clearLog();
    // Polling is switched off beforehand so that the check below proves the cancelled path turns
    // it on, rather than finding it on already.
    shared().instrument.g_poll_enabled = false;
    host.onShow(QStringLiteral("Frm_OpenTabelle"), [](QDialog* d) { click(d, "But_Beenden"); });
    click(w.get(), "Cmd_daten_laden");
    // T8 goes out before the file dialog opens. After a cancel neither a write nor T7 follows.
    EXPECT_EQ(sim.commands(), QStringList{unlock6172()});
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6172Window, SaveThenLoadProgramsTheSavedValuesInTheLoadOrder) {
    controller(1);
    auto w = open_window();
    // The delay takes whole numbers only: 3600.4 is stored as 3600, which is also what the field
    // shows after loading.
    enter_text(w.get(), "Txt_alarm1verzögerung", "3600.4");
    enter_text(w.get(), "Txt_out_max", "4.125");
    chooseFile("Frm_SaveTabelle", "But_Sichern", "v6172.tab");
    click(w.get(), "Cmd_daten_speichern");
    ASSERT_TRUE(QFile::exists(path("v6172.tab")));
    EXPECT_TRUE(sim.writes().isEmpty()) << "saving sends nothing";

    // Another instrument content, then the file goes in.
    sim.setWord(37, 0);
    sim.setLongWord(76, 0);
    sim.setWord(19, 0);
    sim.clearLog();
    chooseFile("Frm_OpenTabelle", "But_Laden", "v6172.tab");
    boxes.answer(PromptAnswer::Ok); // transfer prompt
    boxes.answer(PromptAnswer::Ok); // loaded
    click(w.get(), "Cmd_daten_laden");
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Daten werden übertragen, Gerät bitte anschliessen und einschalten!",
                           "Daten wurden geladen!"}));
    QList<int> addresses;
    for (const SimWrite& s : sim.writes())
        addresses << s.address;
    // Loading writes in an order of its own, separate from the one used by the program button.
    EXPECT_EQ(addresses, list(file_load_order()));
    EXPECT_EQ(sim.word(37), 3600);
    EXPECT_EQ(sim.longWord(76), pack_range(4000, 4125));
    EXPECT_EQ(sim.word(19), 319);
    const QStringList commands = sim.commands();
    EXPECT_EQ(commands.first(), unlock6172());
    EXPECT_EQ(commands.last(), "T7 0000");
    // The read-back comes before "T7".
    EXPECT_EQ(commands.mid(commands.size() - 3, 2), (QStringList{"T0 0003", "T4 0000"}));
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_alarm1verzögerung")->text(), "3600");
}

TEST_F(V6172Window, OfflineSavingWritesNoFile) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        auto w = open_window();
        ASSERT_TRUE(find_child<QPushButton>(w.get(), "Cmd_daten_speichern")->isEnabled());
        // The dialog is prepared to save if it opens, so a missing file shows that it was never
        // reached.
        chooseFile("Frm_SaveTabelle", "But_Sichern", "demo.tab");
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "Cmd_daten_speichern");
        EXPECT_FALSE(host.opened().contains(QStringLiteral("Frm_SaveTabelle")));
        EXPECT_FALSE(QFile::exists(path("demo.tab")));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen, keine Datei "
                                 "geschrieben."));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Demo Modus"));
    }
}

TEST_F(V6172Window, SavingWritesTheFlagWordUnsigned) {
    controller(11);
    auto w = open_window();
    // This option is bit 15 of word 2. Read as a signed word it would be -32768, but the file must
    // hold 32768.
    click(w.get(), "Opt_rel2_base_aufwärts");
    chooseFile("Frm_SaveTabelle", "But_Sichern", "demo.tab");
    click(w.get(), "Cmd_daten_speichern");
    QFile f(path("demo.tab"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 41);
    // Splitting at the line feed removes it from each entry, so it is added back to compare the
    // whole line, with its surrounding blanks and CR LF ending.
    EXPECT_EQ(lines[40] + '\n', QByteArray(" 32768 \r\n"));
}

TEST_F(V6172Window, RefusedFilesWriteNothing) {
    controller(11);
    auto w = open_window();
    TableState tables;
    for (qint32& p : tables.g_table_params)
        p = 0;
    writeTables("points.tab", tables, 0);
    // An isolating amplifier's file: range word and types, zeros elsewhere.
    tables.g_table_params[0] = 0x31;
    tables.g_table_params[1] = 6;
    tables.g_table_params[2] = 5;
    writeTables("amplifier.tab", tables);
    // A controller file with a digital filter beyond its bound.
    chooseFile("Frm_SaveTabelle", "But_Sichern", "good.tab");
    click(w.get(), "Cmd_daten_speichern");
    QFile good(path("good.tab"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = good.readAll().split('\n');
    good.close();
    // Index 39 is the line just before the flag word, which the previous test finds at index 40.
    // The rest of the file stays valid, so only this value can cause the refusal.
    lines[33 + 6] = " 101 \r";
    QFile bad(path("filter.tab"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(lines.join('\n'));
    bad.close();

    for (const char* file : {"points.tab", "amplifier.tab", "filter.tab"}) {
        sim.clearLog();
        boxes.clear();
        chooseFile("Frm_OpenTabelle", "But_Laden", file);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "Cmd_daten_laden");
        EXPECT_TRUE(sim.writes().isEmpty()) << file;
        // T8 has already gone out when the file is checked. A refused file must end there, without
        // the transfer prompt, a write or T7.
        EXPECT_EQ(sim.commands(), QStringList{unlock6172()}) << file;
        ASSERT_EQ(boxes.shown().size(), 1) << file;
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Element"))) << file;
    }
    // The boxes are cleared at the start of each pass, so this looks at the message for the last
    // file, filter.tab, which must name the field at fault.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Digitalfilter")));
}

// The read-out window of the service menu.
class V6172Readout : public SettingsWindowTest {};

TEST_F(V6172Readout, DemoModeShowsNoDemoValueAsRead) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6172Auslesen>();
    click(w.get(), "Cmd_Auslesen_V6172");
    expect_texts(w.get(), {{"Txt_Firmware", "Demo"}, {"Txt_Serial", "Demo"}});
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6172Readout, WithoutAPortNoValueAndThePortUntouched) {
    shared().link.g_no_port = true;
    // Counted before the window opens, so that an attempt to open the port by either the window or
    // the click would show.
    const int opens = static_cast<int>(port.opens().size());
    auto w = open<Frm_6172Auslesen>();
    click(w.get(), "Cmd_Auslesen_V6172");
    expect_texts(w.get(), {{"Txt_Firmware", "Demo"}, {"Txt_Serial", "Demo"}});
    EXPECT_EQ(port.opens().size(), opens);
}

TEST_F(V6172Readout, ReopensAt9600FourWireAndShowsTheSerialUnsigned) {
    // As a two-wire module window leaves the line.
    shared().link.g_two_wire_mode = true;
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    sim.setWord(54, 100);
    sim.setWord(1, 12345);
    auto w = open<Frm_6172Auslesen>();
    // Checked before the click, because opening the window alone must restore the line settings
    // and four-wire mode.
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_FALSE(shared().link.g_two_wire_mode);
    click(w.get(), "Cmd_Auslesen_V6172");
    expect_texts(w.get(), {{"Txt_Firmware", "100"}, {"Txt_Serial", "12345"}});
    sim.setWord(54, -1);
    sim.setWord(1, -1);
    click(w.get(), "Cmd_Auslesen_V6172");
    // The same bits, 0xFFFF, are shown in two ways: the firmware word is signed and gives -1, the
    // serial number is unsigned and gives 65535.
    expect_texts(w.get(), {{"Txt_Firmware", "-1"}, {"Txt_Serial", "65535"}});
    EXPECT_TRUE(sim.writes().isEmpty());
}

TEST_F(V6172Readout, AFailedReadShowsTheLinkErrorAndNoValue) {
    // Ten lost answers use up the attempts for one frame. The simulator would answer again after
    // that, yet neither field may show a value.
    sim.injectFault(SimInstrument::Fault::NoAnswer, 10);
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_6172Auslesen>();
    click(w.get(), "Cmd_Auslesen_V6172");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, shared().link.g_last_error_text);
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(boxes.shown()[1].text.isEmpty());
    expect_texts(w.get(), {{"Txt_Firmware", ""}, {"Txt_Serial", ""}});
}

} // namespace

} // namespace frm_6172_tests
