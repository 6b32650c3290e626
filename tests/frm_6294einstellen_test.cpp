/*
 * Drives the 6294 settings window against a simulated instrument and checks the texts, enabled
 * states, message boxes and frames that result. A test loads the simulator's words, opens the
 * window, which reads them, then types or clicks and compares the stored words and the command log
 * with what it expects. Answers to boxes are queued beforehand, because a box opens inside the
 * call that causes it. The log is cleared after opening wherever the opening reads would disturb a
 * comparison. Demo mode, language and firmware version pass through the shared state, so tests set
 * them before the window opens.
 */
#include "instruments/ph/frm_6294einstellen.h"

#include "common/shared.h"
#include "link/poll_timer.h"
#include "support/keys.h"
#include "support/logged_frame.h"
#include "support/settings_window_fixture.h"
#include "support/silent_words.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds the 6294's words, its measured-value replies and a shortcut for programming to the common
// window fixture, which supplies the simulator and the scripted boxes.
class V6294Settings : public SettingsWindowTest {
protected:
    // A V6294 with firmware 2.10 in pH mode with limit contacts, Pt100,
    // 4...20 mA over pH 2...12 and -500...500 mV.
    void factory_words() {
        // Words hold scaled integers: 21 and 22 are hundredths of a mA (400 is 4.00), 144, 145, 10
        // and 11 hundredths of a pH, 129 tenths of a degree, 148 and 149 whole mV. In option word
        // 39, 0x0100 selects pH and 0x0001 stands for limit contacts; 0x0080 would mean manual
        // temperature and is clear here, which leaves Pt100 on.
        set_words({{1, 0x0100},
                   {39, 0x0101},
                   {24, 0x210},
                   {21, 400},
                   {22, 2000},
                   {148, -500},
                   {149, 500},
                   {144, 200},
                   {145, 1200},
                   {129, 250},
                   {10, 700},
                   {11, 900}});
    }
    // The measured value the instrument reports.
    void report(qint32 high, qint32 low, qint32 decimals) {
        // The handlers capture the numbers by value, since they run on later frames, after
        // report() has returned.
        sim.onCommand(QStringLiteral("TC"), [high](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(high, "TC"));
        });
        sim.onCommand(QStringLiteral("TB"), [low](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(low, "TB"));
        });
        sim.onCommand(QStringLiteral("TA"), [decimals](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(decimals, "TA"));
        });
    }
    // Gives null if the window has no timer of that name, so the demo test asserts the pointer
    // before using it.
    static PollTimer* poll(QWidget* w) {
        return w->findChild<PollTimer*>(QStringLiteral("Tmr_Messwert"));
    }
    // Queues the Ok first, because the click does not return until the closing box is answered. It
    // fits runs that show a single box; the failure tests queue their own answers and click
    // directly.
    void program(QWidget* w) {
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programmieren");
    }
};

TEST_F(V6294Settings, DemoLoadShowsTheDemoValuesAndPolls) {
    // Has to be set before opening, since the opening decides between demo values and real reads.
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6294Einstellen>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Demo Modus – 6294 Einstellen"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(), "Firmware: Demo");
    // 528 is 0x210, the number that word 24 holds for firmware 2.10.
    EXPECT_EQ(shared().instrument.g_firmware_version, 528);
    // The range frame of the mode not chosen is locked, and a checked Pt100 locks the manual
    // temperature.
    EXPECT_TRUE(checked(w.get(), "Opt_mV"));
    EXPECT_FALSE(enabled(w.get(), "Fra_Bereich_pH"));
    EXPECT_TRUE(enabled(w.get(), "Fra_Bereich_mV_0"));
    EXPECT_TRUE(checked(w.get(), "Chk_Pt100"));
    EXPECT_FALSE(enabled(w.get(), "Txt_Temperatur"));
    // The demo option word tells nothing of limit contacts.
    EXPECT_TRUE(enabled(w.get(), "But_GWEinstellen"));
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    // 400 and 2000 stay whole in the mV fields and become 4.00 and 20.00 in the fields that count
    // hundredths. 2000 mV and pH 20.00 lie outside the bounds put on typed input, so the demo
    // values are shown without being cut to them.
    expect_texts(w.get(), {{"Txt_Temperatur", "25.0"},
                           {"Txt_Stromausgang_min", "4.00"},
                           {"Txt_Stromausgang_max", "20.00"},
                           {"Txt_mV_min_0", "400"},
                           {"Txt_mV_max_0", "2000"},
                           {"Txt_pH_min", "4.00"},
                           {"Txt_pH_max", "20.00"}});
    ASSERT_TRUE(poll(w.get()));
    EXPECT_TRUE(poll(w.get())->isActive());
    EXPECT_EQ(poll(w.get())->interval(), 1000);
    // A demo tick still counts as run, so poll_now() returns true, but it writes a fixed word into
    // the field and sends no frame.
    ASSERT_TRUE(poll(w.get())->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), "Demo");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6294Settings, TheTemperatureStaysFromMinus10To150) {
    factory_words();
    // The factory 0x0101 plus 0x0080, the manual temperature bit. Without it Pt100 would be on and
    // the field locked.
    sim.setWord(39, 0x0181); // manual temperature
    auto w = open<Frm_6294Einstellen>();
    ASSERT_TRUE(enabled(w.get(), "Txt_Temperatur"));
    const struct {
        const char* typed;
        const char* shown;
        const char* box;
        const char* title;
    } cases[] = {
        {"abc", "25.0", "Nur Temperaturen zwischen -10.0 und 150.0 möglich!", "Ungültige Eingabe"},
        {"200", "150.0", "Die eingegebene Temperatur ist zu hoch, sie wird angepasst!",
         "Wert wird angepasst"},
        {"-20", "-10.0", "Die eingegebene Temperatur ist zu tief, sie wird angepasst!",
         "Wert wird angepasst"},
        {"25.04", "25.0", nullptr, nullptr},
    };
    // The rows share one window, so a row starts from the text the previous one left. Clearing the
    // boxes first makes the count of one belong to this row alone; a row with a null box expects
    // silence.
    for (const auto& c : cases) {
        boxes.clear();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Temperatur", c.typed);
        EXPECT_EQ(text(w.get(), "Txt_Temperatur"), QString::fromUtf8(c.shown)) << c.typed;
        if (c.box) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.typed;
        }
    }
    sim.clearLog();
    program(w.get());
    // 25.04 degrees are 250.4 tenths, stored as 250.
    EXPECT_EQ(sim.word(129), 250) << "the number typed, not the one decimal shown";
}

// A field that shows another number than the one typed says so in a box; a
// whole number within the bounds is taken as typed, without a box.
TEST_F(V6294Settings, RangeFieldsKeepWholeNumbersWithinTheirBounds) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    // The factory words open the window in pH mode, where the mV fields are locked, so mV has to
    // be chosen before typing into them.
    click(w.get(), "Opt_mV");
    boxes.answer(PromptAnswer::Ok);
    // 1500 is above the upper bound and is cut to 1000, which is the number word 148 receives at
    // the end.
    enter_text(w.get(), "Txt_mV_min_0", "1500");
    EXPECT_EQ(text(w.get(), "Txt_mV_min_0"), "1000");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Nur ganze Zahlen von -1000 bis 1000 möglich, der Wert wird "
                             "angepasst!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wert wird angepasst"));
    // Going back to pH sets 0x0100 again, so word 39 ends at its factory value below. The mV
    // number entered before the switch is kept and still written.
    click(w.get(), "Opt_pH");
    EXPECT_FALSE(enabled(w.get(), "Fra_Bereich_mV_0"));
    // Halves go to the even neighbour: 4.5 becomes 4, 5.5 becomes 6 and 2.5 becomes 2. Numbers
    // outside the range end at its edge: 17 at 16, -3 at -1, 25 at 20. Text that is no number
    // becomes 0. A comma counts as the decimal point, so 13,0 is a whole number and brings no box.
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
        bool told;
    } cases[] = {
        {"Txt_pH_min", "4.5", "4.00", true},
        {"Txt_pH_min", "5.5", "6.00", true},
        {"Txt_pH_max", "17", "16.00", true},
        {"Txt_pH_max", "abc", "0.00", true},
        {"Txt_pH_max", "12", "12.00", false},
        {"Txt_pH_max", "13,0", "13.00", false},
        {"Txt_pH_max", "-3", "-1.00", true},
        {"Txt_Stromausgang_min", "5.5", "6.00", true},
        {"Txt_Stromausgang_min", "2.5", "2.00", true},
        {"Txt_Stromausgang_max", "25", "20.00", true},
        {"Txt_Stromausgang_max", "20", "20.00", false},
    };
    for (const auto& c : cases) {
        boxes.clear();
        if (c.told)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.typed);
        EXPECT_EQ(text(w.get(), c.field), QString::fromUtf8(c.shown)) << c.field << c.typed;
        EXPECT_EQ(boxes.shown().size(), c.told ? 1 : 0) << c.field << " " << c.typed;
    }
    sim.clearLog();
    program(w.get());
    // The last entry in a field counts: pH minimum 5.5 became 6.00 and is stored as 600, pH
    // maximum -3 became -1.00 and is stored as -100, and the current minimum 2.5 became 2.00 and
    // is stored as 200.
    EXPECT_EQ(sim.word(148), 1000);
    EXPECT_EQ(sim.word(144), 600);
    EXPECT_EQ(sim.word(145), -100);
    EXPECT_EQ(sim.word(21), 200);
    EXPECT_EQ(sim.word(22), 2000);
    EXPECT_EQ(sim.word(39), 0x0101);
}

TEST_F(V6294Settings, ProgrammingWritesItsWordsInOrderInOneChange) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    click(w.get(), "Opt_mV");
    // The factory words leave Pt100 checked, so this click unchecks it.
    click(w.get(), "Chk_Pt100"); // manual temperature
    sim.clearLog();
    program(w.get());
    // The list is compared in order, so moving a write in the window breaks this test. Both ranges
    // go out whichever mode is chosen, and word 1 is written although no control here changed it.
    EXPECT_EQ(written(), QList<int>({1, 129, 39, 21, 22, 148, 149, 144, 145}));
    // The unlock has to come before the first write, and T7 closes the change session after the
    // last one.
    EXPECT_EQ(sim.commands().first(), unlock());
    EXPECT_EQ(sim.commands().last(), QStringLiteral("T7 0000"));
    // 0x0101 without 0x0100 is 0x0001, and adding 0x0080 gives 0x0081. The limit contact bit
    // survives because the word is modified, not built anew.
    EXPECT_EQ(sim.word(39), 0x0081) << "pH bit cleared, manual temperature set, the rest kept";
    EXPECT_EQ(sim.word(1), 0x0100) << "the flags word as read";
    EXPECT_EQ(sim.word(148), -500);
    EXPECT_EQ(sim.word(144), 200);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Neue Werte programmiert");
    EXPECT_EQ(boxes.shown()[0].title, "Werte programmiert!");
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
}

TEST_F(V6294Settings, AWriteFailingHalfwayStopsTheRun) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    sim.clearLog();
    // Word 21 is the fourth in the writing order, so the run breaks with three words written and
    // five more still to come after it.
    never_answer(sim, "T1", {21});
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_Programmieren");
    // Nothing is rolled back: the words written before the failure stay in the instrument.
    EXPECT_EQ(written(), QList<int>({1, 129, 39}));
    EXPECT_FALSE(sim.commands().contains("T7 0000"));
    // 0016 is hexadecimal for 22, the word that would follow 21. Its absence shows that the run
    // stopped at the failure instead of skipping one word.
    EXPECT_FALSE(sim.commands().contains("T0 0016"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    EXPECT_FALSE(boxes.texts().contains("Neue Werte programmiert"));
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
}

TEST_F(V6294Settings, DemoModeChosenWhileProgrammingIsNoSuccess) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    sim.clearLog();
    // The instrument goes quiet once word 129 is written, so the next write, that of word 39, is
    // the one that fails.
    fall_silent_after_write(sim, 129);
    boxes.answer(PromptAnswer::Ok); // demo mode
    boxes.answer(PromptAnswer::Ok); // the run's failure
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(written(), QList<int>({1, 129}));
    // Accepting demo mode in the middle of a run must not let the remaining writes pass as done,
    // since just two of the nine words have reached the instrument.
    EXPECT_FALSE(boxes.texts().contains("Neue Werte programmiert"));
    EXPECT_FALSE(sim.commands().contains("T7 0000"));
}

TEST_F(V6294Settings, ProgrammingInDemoModeOrWithoutAPortEndsWithTheDemoTextNeverTheSuccess) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // One of the two flags is set in each pass and the other cleared, so the passes don't
        // influence each other. Both lead to the same refusal and differ only in the window title.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = open<Frm_6294Einstellen>();
        EXPECT_EQ(w->windowTitle(), noPort ? QStringLiteral("Demo Modus, kein Serialport – 6294 "
                                                            "Einstellen")
                                           : QStringLiteral("Demo Modus – 6294 Einstellen"));
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Programmieren");
        // Not even the unlock goes out, and the button stays enabled afterwards.
        EXPECT_TRUE(sim.frames().isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text,
                  QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Demo Modus"));
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);
        EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    }
}

TEST_F(V6294Settings, AFailedReadOfAWrittenFlagsWordRefusesProgrammingAndLimits) {
    // Words 1 and 39 are written back with the bits the window does not control, so without a good
    // read those bits would be lost. An unread 129 blocks programming in the same way, unlike the
    // range words, which are merely left out of the run.
    for (const int word : {1, 39, 129}) {
        SCOPED_TRACE(word);
        sim.clearLog();
        factory_words();
        never_answer(sim, "T2", {word});
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel); // stay online
        boxes.answer(PromptAnswer::Ok);     // told
        auto w = open<Frm_6294Einstellen>();
        // An empty list lifts the silence again, so the next pass starts with an instrument that
        // answers.
        never_answer(sim, "T2", {});
        EXPECT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
        EXPECT_FALSE(enabled(w.get(), "But_Programmieren"));
        EXPECT_FALSE(enabled(w.get(), "But_GWEinstellen"));
    }
}

TEST_F(V6294Settings, AFailedFirmwareReadIsShownInItsLabelAndKeepsTheVersion) {
    // failed_reads() supplies the kinds of failed reply, each with the text the label has to show
    // for it.
    for (const FailedRead& c : failed_reads(0x210)) {
        SCOPED_TRACE(c.what);
        factory_words();
        answer_words(sim, "T2", {24}, c.reply);
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
        // Differs from the 0x210 in the instrument, so a version stored in spite of the failure
        // would be noticed.
        shared().instrument.g_firmware_version = 0x101;
        auto w = open<Frm_6294Einstellen>();
        never_answer(sim, "T2", {});
        EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(), c.error);
        EXPECT_EQ(shared().instrument.g_firmware_version, 0x101);
        EXPECT_EQ(boxes.shown().size(), 1) << "the link's box only";
        // The rest of the opening went on.
        EXPECT_EQ(text(w.get(), "Txt_mV_min_0"), "-500");
        EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    }
}

TEST_F(V6294Settings, ARangeWordThatWasNotReadIsWrittenOnlyOnceEntered) {
    factory_words();
    // One word of the mV pair and one of the current pair stay unread. Each brings two boxes, the
    // link's offer of demo mode and the window's own message, hence four in all.
    never_answer(sim, "T2", {148, 21});
    for (int i = 0; i < 2; ++i) {
        boxes.answer(PromptAnswer::Cancel); // stay online
        boxes.answer(PromptAnswer::Ok);     // its own box
    }
    auto w = open<Frm_6294Einstellen>();
    never_answer(sim, "T2", {});
    EXPECT_EQ(boxes.shown().size(), 4);
    EXPECT_EQ(text(w.get(), "Txt_mV_min_0"), "-1000") << "the first text stays";
    // A value that was read would appear with two decimals as 4.00; the bare 4 is the text the
    // field had before any reading.
    EXPECT_EQ(text(w.get(), "Txt_Stromausgang_min"), "4");
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    // Passing through the field is no entry.
    find_child<QLineEdit>(w.get(), "Txt_mV_min_0")->setFocus();
    find_child<QLineEdit>(w.get(), "Txt_pH_min")->setFocus();
    sim.clearLog();
    program(w.get());
    // 21 and 148 are missing, so the texts 4 and -1000, which did not come from the instrument,
    // don't overwrite its values.
    EXPECT_EQ(written(), QList<int>({1, 129, 39, 22, 149, 144, 145}));
    // mV mode unlocks the field. The typed number counts as an entry and brings 148 back into the
    // run at its usual place, while 21, still not entered, stays out.
    click(w.get(), "Opt_mV");
    enter_text(w.get(), "Txt_mV_min_0", "-200");
    sim.clearLog();
    program(w.get());
    EXPECT_EQ(written(), QList<int>({1, 129, 39, 22, 148, 149, 144, 145}));
    EXPECT_EQ(sim.word(148), -200);
}

TEST_F(V6294Settings, TheLimitDialogTakesThePhModeFromTheOptionWord) {
    factory_words();
    // 2345 would be pH 23.45. It is above the dialog's upper limit of 14.00 and has to arrive
    // there as 1400.
    set_words({{1, 0x0001}, {11, 2345}}); // bit 0 of the flags word is no mV mode here
    auto w = open<Frm_6294Einstellen>();
    ASSERT_TRUE(enabled(w.get(), "But_GWEinstellen"));
    sim.clearLog();
    QStringList seen;
    bool pollSkipped = false;
    // The click below returns after the dialog has closed, so the handler can fill locals by
    // reference and the test can check them afterwards.
    host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
        seen << find_child<QLabel>(d, "Lbl_Limitunten")->text()
             << find_child<QLabel>(d, "Lbl_Limitoben")->text() << text(d, "Txt_Gw1")
             << text(d, "Txt_Gw2");
        EXPECT_FALSE(enabled(d, "Txt_Hy1"));
        pollSkipped = !poll(w.get())->poll_now();
    });
    click(w.get(), "But_GWEinstellen");
    EXPECT_EQ(seen, QStringList({"0.00", "14.00", "7.00", "14.00"}));
    EXPECT_TRUE(pollSkipped) << "no poll while the dialog is open";
    // Addresses are hexadecimal: T0 000A selects word 10 and T2 reads it, then 000B does the same
    // for word 11. The exact list also shows that no poll command slipped in between.
    EXPECT_EQ(sim.commands(), QStringList({"T0 000A", "T2 0000", "T0 000B", "T2 0000"}));
    const LimitDialogContext& c = shared().limits;
    // The dialog works from this shared context, which the window fills before opening it. The
    // type handed over is 5294, not 6294, and the hysteresis addresses are passed although those
    // fields are locked.
    EXPECT_EQ(c.g_device_type, 5294);
    EXPECT_EQ(c.g_limit2, 1400);
    EXPECT_EQ(c.g_limit_millivolts, std::optional<bool>(false));
    EXPECT_TRUE(c.g_hysteresis_locked);
    EXPECT_EQ(std::make_pair(c.g_limit_addr1, c.g_limit_addr2), std::make_pair(10, 11));
    EXPECT_EQ(std::make_pair(c.g_limit_addr_hyst1, c.g_limit_addr_hyst2), std::make_pair(12, 13));
    EXPECT_EQ(shared().instrument.g_config_word, 0x0001) << "the flags word is not bent";

    // Choosing mV on screen is enough. Word 39 in the instrument still says pH, as nothing was
    // programmed, yet the dialog works in mV. Word 10 is read again for this opening, and its
    // -1500 is cut to -1000.
    click(w.get(), "Opt_mV");
    set_words({{10, -1500}});
    host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
        EXPECT_EQ(find_child<QLabel>(d, "Lbl_Limitunten")->text(), "-1000");
        EXPECT_EQ(text(d, "Txt_Gw1"), "-1000");
    });
    click(w.get(), "But_GWEinstellen");
    EXPECT_EQ(shared().limits.g_limit1, -1000);
}

TEST_F(V6294Settings, ARefusedTemperatureEndsTheProgrammingHoweverItIsAskedFor) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    factory_words();
    sim.setWord(39, 0x0181); // manual temperature
    enum class How { AltKey, Click };
    for (const How how : {How::AltKey, How::Click}) {
        SCOPED_TRACE(how == How::AltKey ? "Alt+P" : "click");
        auto w = open<Frm_6294Einstellen>();
        QLineEdit* temperature = find_child<QLineEdit>(w.get(), "Txt_Temperatur");
        sim.clearLog();
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        // The text is left in the field unchecked, so the check runs as part of the key press or
        // click that asks for programming.
        type_into(temperature, "abc");
        if (how == How::AltKey)
            alt(Qt::Key_P);
        else
            click(w.get(), "But_Programmieren");
        // Gives a programming run that starts late the time to show up in the log. The wait stays
        // below the poll interval of 1000 ms, because a tick would send frames as well.
        QTest::qWait(250);
        EXPECT_EQ(boxes.texts(), QStringList{"Nur Temperaturen zwischen -10.0 und 150.0 möglich!"});
        EXPECT_TRUE(sim.frames().isEmpty()) << "nothing is sent after the box";
        EXPECT_EQ(temperature->text(), "25.0");

        // The next press acts on the value the check left.
        boxes.answer(PromptAnswer::Ok);
        if (how == How::AltKey)
            alt(Qt::Key_P);
        else
            click(w.get(), "But_Programmieren");
        // The run may still be going on when the press returns; an empty script means that its
        // closing box has been answered.
        ASSERT_TRUE(wait_until([&] { return !boxes.pending(); }));
        EXPECT_EQ(boxes.texts().last(), "Neue Werte programmiert");
        EXPECT_TRUE(written().contains(129));
        EXPECT_EQ(sim.word(129), 250);
    }
}

TEST_F(V6294Settings, ADecimalCommaIsTheDecimalPoint) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    factory_words();
    sim.setWord(39, 0x0181); // manual temperature
    // The word holds tenths: 12,5 and 12.5 both give 125, and ,5 is read as 0.5 and gives 5. -3,25
    // is -32.5 tenths and is stored as -32.
    const struct {
        const char* typed;
        qint32 word;
    } cases[] = {{"12,5", 125}, {"12.5", 125}, {"-3,25", -32}, {",5", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = open<Frm_6294Einstellen>();
        sim.clearLog();
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        type_into(find_child<QLineEdit>(w.get(), "Txt_Temperatur"), QString::fromUtf8(c.typed));
        alt(Qt::Key_P);
        ASSERT_TRUE(wait_until([&] { return !boxes.pending(); }));
        EXPECT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"}) << "accepted as typed";
        EXPECT_EQ(sim.word(129), c.word);
    }
}

TEST_F(V6294Settings, TheLimitDialogProgramsACommaAndNothingAfterItsBox) {
    link().timing().reply_ms = kReplyMs; // no reply is lost here: room for a busy machine
    factory_words();
    sim.setWord(39, 0x0181); // manual temperature
    auto w = open<Frm_6294Einstellen>();
    // The order of the rows matters: the first stores 7,5 as 750, and the refused second one has
    // to leave that 750 alone.
    const struct {
        const char* typed;
        bool refused;
        qint32 limit1; // word 10 afterwards
    } cases[] = {
        {"7,5", false, 750},
        {"abc", true, 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.clearLog();
        boxes.clear();
        QStringList seen;
        host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
            boxes.answer(PromptAnswer::Ok); // the check's box, or the done box
            type_into(find_child<QLineEdit>(d, "Txt_Gw1"), QString::fromUtf8(c.typed));
            alt(Qt::Key_P);
            seen = boxes.texts();
        });
        click(w.get(), "But_GWEinstellen");
        EXPECT_EQ(sim.word(10), c.limit1);
        if (c.refused) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_NE(seen.first(), "Grenzwerte programmiert !");
            // The log is not empty here, because opening the dialog reads the limits. The test
            // therefore looks for the unlock, which comes before any change.
            EXPECT_FALSE(sim.commands().contains(logged_unlock())) << "no change session begun";
        } else {
            EXPECT_EQ(seen, QStringList{"Grenzwerte programmiert !"});
        }
    }
}

TEST_F(V6294Settings, ThePollShowsTheMeasuredValueOnlyForAnAnsweringFirmware) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    PollTimer* timer = poll(w.get());
    // The two parts form one number, high * 65536 + low, with the low part taken as unsigned: 5678
    // * 65536 + 1234 is 372114642, and two decimals make it 3721146.42. A low part of -1 therefore
    // reads 65535. With 5 as the number of decimals the field stays empty, although all three
    // replies arrived.
    const struct {
        qint32 high;
        qint32 low;
        qint32 decimals;
        const char* shown;
    } cases[] = {{5678, 1234, 2, "3721146.42"}, {0, -1, 0, "65535"}, {0, 1234, 5, ""}};
    for (const auto& c : cases) {
        report(c.high, c.low, c.decimals);
        sim.clearLog();
        ASSERT_TRUE(timer->poll_now());
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QString::fromUtf8(c.shown));
        EXPECT_EQ(sim.commands(), QStringList({"TC 0000", "TB 0000", "TA 0000"}));
    }
    // With this version the tick still runs, but it asks nothing and empties the field.
    shared().instrument.g_firmware_version = 0x101;
    sim.clearLog();
    ASSERT_TRUE(timer->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), "");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6294Settings, ExitEndsTheChangeSession) {
    factory_words();
    auto w = open<Frm_6294Einstellen>();
    sim.clearLog();
    click(w.get(), "But_Beenden");
    EXPECT_FALSE(w->isVisible());
    // T7 goes out on exit even though nothing was programmed in this window.
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(poll(w.get())->isActive());
}

TEST_F(V6294Settings, CaptionsInEnglish) {
    // Language and demo mode are set before opening, when the captions are filled in. In the
    // button text the & marks the letter used with Alt.
    shared().options.g_language = 2;
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6294Einstellen>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Demo mode – 6294 User adjustment"));
    EXPECT_EQ(find_child<QGroupBox>(w.get(), "Fra_Stromausgang")->title(), "Signal output");
    EXPECT_EQ(find_child<QGroupBox>(w.get(), "Fra_Bereich_pH")->title(), "Range pH");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_GWEinstellen")->text(),
              "&Adjust the limit contacts");
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Aktuelle_Anzeige")->text(),
              "Actual measuring value");
}

} // namespace

// Each Alt+P programs, whenever it comes relative to the measured-value poll:
// a press is never lost to a poll that holds the window's busy flag. The poll
// runs between the presses, and they land at every moment of its cycle.
TEST_F(V6294Settings, EveryAltPProgramsWhileThePollRuns) {
    link().timing().reply_ms = kReplyMs;
    factory_words();
    sim.setWord(39, 0x0181); // manual temperature
    report(0, 700, 2);
    sim.setReplyDelay(8); // a tick of three reads takes some 30 ms
    auto w = open<Frm_6294Einstellen>();
    PollTimer* timer = poll(w.get());
    timer->setInterval(30);
    ASSERT_TRUE(timer->isActive());
    QLineEdit* temperature = find_child<QLineEdit>(w.get(), "Txt_Temperatur");
    constexpr int kPresses = 50;
    int programmed = 0;
    for (int i = 0; i < kPresses; ++i) {
        // Each press carries its own number, from 20.0 to 24.9 degrees, so word 129 equal to 200 +
        // i proves that this press was carried out and not an earlier one.
        const qint32 tenths = 200 + i;
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        type_into(temperature, QString::number(tenths / 10.0, 'f', 1));
        const int ticks = timer->ticks_run();
        ASSERT_TRUE(wait_until([&] { return timer->ticks_run() > ticks; })) << "the poll runs";
        // Shifts the press by 0 to 45 ms after a finished tick, in steps of 5 ms. That spans more
        // than one 30 ms interval, and fifty presses use each offset five times.
        QTest::qWait(i % 10 * 5);
        QTest::keyClick(temperature, Qt::Key_P, Qt::AltModifier);
        // Misses are counted instead of ending the test, so the final comparison tells how many
        // presses were lost.
        if (wait_until([&] { return !boxes.pending(); }, 600) && sim.word(129) == tenths)
            ++programmed;
        // Removes a box left over from a missed press, which would otherwise get in the way of the
        // next one.
        boxes.dismissUnscripted();
    }
    EXPECT_EQ(programmed, kPresses);
}
