/*
 * Drives the V6459 calibration window against a simulated instrument and checks the exact commands
 * it sends, the text its boxes show afterwards and the step it marks next. A test opens the
 * window, fills a box, clicks a button and compares the simulator's log with the expected frames.
 * Answers to message boxes are queued before the click that raises them, and the log is cleared
 * between steps so that a comparison covers one action. Words set in the simulator play the
 * module's memory, and the link flags in shared() decide whether the window talks to it.
 */
#include "common/back_color.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/custom/frm_6459_initialisieren.h"
#include "support/calibration_fixture.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

namespace {

using Fault = SimInstrument::Fault;

// The V6459 pH amplifier on its two-wire line: "T3" and "T4" are plain
// 16-bit writes of the pH range words 16 and 17, "T7" 1 to 3 measure into
// word 15.
class V6459Window : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_6459_Initialisieren>;

    // T3 and T4 get handlers that store the value and acknowledge it, so a later T0/T2 read of
    // word 16 or 17 returns what the window wrote.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
        for (const auto& [command, word] : {std::pair{"T3", 16}, std::pair{"T4", 17}}) {
            // The copy is needed because a lambda cannot capture a structured binding before
            // C++20.
            const int w = word;
            sim.onCommand(QString::fromLatin1(command),
                          [this, w](const SimFrame& f) -> std::optional<SimReply> {
                              sim.setWord(w, f.value);
                              return SimReply::ack();
                          });
        }
    }
    Window opened() { return CalibrationWindowTest::opened<Frm_6459_Initialisieren>(); }
    static QString text(const Window& w, const char* name) { return box(w.get(), name)->text(); }
    // Compares the background with the highlight colour, which tells a test where the window
    // points the user next.
    static bool marked(QWidget* w) { return back_color(w) == StepHighlight::kColor; }
    // Every attempt of the next transaction fails; the link's box is cancelled.
    void failNext(Fault fault) {
        shortTimeouts();
        sim.injectFault(fault, Link::kAttempts);
        boxes.answer(PromptAnswer::Cancel);
    }
};

// The port starts at 9600 with two-wire mode off, so the expectations hold only if the load itself
// changes both.
TEST_F(V6459Window, LoadReopensAt19200AndSwitchesTwoWireOn) {
    shared().link.g_two_wire_mode = false;
    port.setSettings(QStringLiteral("9600,N,8,1"));
    Window w = opened();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_6459_Initialisieren"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V6459 Initialisieren"));
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(text(w, "Txt_SollZero"), QStringLiteral("7,00"));
    EXPECT_EQ(text(w, "Txt_NTC_Beta"), QStringLiteral("3480"));
    EXPECT_TRUE(sim.commands().isEmpty()) << "nothing is sent at load";
    bool warning = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        warning |= l->text() == QStringLiteral("Hinweis: -Gerät kann nur wärend den ersten 3 "
                                               "Sekunden in den Kommunikationsmodus versetzt "
                                               "werden.");
    EXPECT_TRUE(warning);
}

// The 9600 settings must survive the load, while two-wire mode is still switched on: it is a flag
// in the shared state and needs no port.
TEST_F(V6459Window, WithoutAPortTheLoadLeavesThePortButSwitchesTwoWireOn) {
    shared().link.g_no_port = true;
    shared().link.g_two_wire_mode = false;
    port.setSettings(QStringLiteral("9600,N,8,1"));
    Window w = opened();
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
}

// One click gives five commands: unlock, T0 to select the word, T1 with the value, then T0 and T2
// to read the word back. The box takes its new text from the T2 answer, not from the entry.
TEST_F(V6459Window, ParameterStepsWriteTheirWordAndShowTheReadBack) {
    Window w = opened();
    // Values travel as 16-bit two's complement in hex. 7,00 is scaled by 100 to 700, or 02BC.
    // But_mvMin scales by ten, so -1000 goes out as -10000 (D8F0) and a held -1000 shows as -100.
    // but_mVMinneu shares the box and word 23 but does not scale, giving FC18 and -1000.
    const struct {
        const char* button;
        const char* box;
        const char* typed;
        QStringList sent;
        int word;
        qint32 held; // what the module then answers
        const char* shown;
    } cases[] = {
        {"But_SollZero", "Txt_SollZero", "7,00", {"T0 0014", "T1 02BC"}, 20, 700, "7"},
        {"But_mvMin", "Txt_mvMin", "-1000", {"T0 0017", "T1 D8F0"}, 23, -1000, "-100"},
        {"but_mVMinneu", "Txt_mvMin", "-1000", {"T0 0017", "T1 FC18"}, 23, -1000, "-1000"},
        {"But_hwType", "Txt_hwtype", "2", {"T0 0001", "T1 0002"}, 1, 2, "2"},
        {"But_Filter", "Txt_Filter", "70", {"T0 0019", "T1 0046"}, 25, -7, "-1"},
    };
    for (const auto& c : cases) {
        box(w.get(), c.box)->setText(QString::fromUtf8(c.typed));
        sim.clearLog();
        // The answer is chosen by the case, so it can differ from the word just written and the
        // shown text proves the read-back.
        sim.onCommand(QStringLiteral("T2"), [&c](const SimFrame&) -> std::optional<SimReply> {
            return SimReply::data(c.held);
        });
        click(w.get(), c.button);
        EXPECT_EQ(sim.commands(),
                  (QStringList{unlock()} + c.sent + QStringList{logged("T0", c.word), "T2 0000"}))
            << c.button;
        EXPECT_EQ(text(w, c.box), QString::fromUtf8(c.shown)) << c.button;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// T3 and T4 imply their word, so no T0 precedes the write; the T0 after it belongs to the
// read-back. 14 becomes 1400 (0578) for word 17, and 2,5 becomes 250 (00FA) for word 16. The entry
// takes a comma, the read-back shows a point.
TEST_F(V6459Window, ThePhRangeIsWrittenWithT3AndT4WithoutASelectedWord) {
    Window w = opened();
    box(w.get(), "Txt_pHMax")->setText(QStringLiteral("14"));
    click(w.get(), "But_pHMax");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "T4 0578", "T0 0011", "T2 0000"}));
    EXPECT_EQ(sim.word(17), 1400);
    EXPECT_EQ(text(w, "Txt_pHMax"), QStringLiteral("14"));
    for (const SimFrame& f : sim.frames())
        EXPECT_EQ(f.digits, 4) << f.command.toStdString();

    sim.clearLog();
    box(w.get(), "Txt_pHMin")->setText(QStringLiteral("2,5"));
    click(w.get(), "But_pHMin");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "T3 00FA", "T0 0010", "T2 0000"}));
    EXPECT_EQ(text(w, "Txt_pHMin"), QStringLiteral("2.5"));
}

// T1 writes to the word selected by T0. After a failed selection it could land in the wrong word,
// so the run has to stop there.
TEST_F(V6459Window, AFailedSelectionWritesNothingAndKeepsTheEntry) {
    Window w = opened();
    box(w.get(), "Txt_SollZero")->setText(QStringLiteral("7,2"));
    sim.onCommand(QStringLiteral("T0"), [](const SimFrame&) -> std::optional<SimReply> {
        return SimReply::deviceError();
    });
    shortTimeouts();
    boxes.answer(PromptAnswer::Cancel); // the link's box
    boxes.answer(PromptAnswer::Ok);     // the run's failure
    click(w.get(), "But_SollZero");
    // 02D0 is 720, the scaled 7,2. The loop below widens the check to a T1 with any value.
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("T1 02D0")));
    for (const QString& c : sim.commands())
        EXPECT_FALSE(c.startsWith(QLatin1String("T1"))) << c.toStdString();
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_EQ(text(w, "Txt_SollZero"), QStringLiteral("7,2"));
    EXPECT_FALSE(boxes.pending());
}

// The write succeeds and word 25 holds 70; the T2 goes unanswered. The typed 70 has to stay,
// because a 0 made from the missing answer would look like a real reading.
TEST_F(V6459Window, AFailedReadBackKeepsTheEntryInsteadOfAZero) {
    Window w = opened();
    box(w.get(), "Txt_Filter")->setText(QStringLiteral("70"));
    sim.onCommand(QStringLiteral("T2"),
                  [](const SimFrame&) -> std::optional<SimReply> { return SimReply::none(); });
    shortTimeouts();
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Filter");
    EXPECT_EQ(sim.word(25), 70);
    EXPECT_EQ(text(w, "Txt_Filter"), QStringLiteral("70"));
}

TEST_F(V6459Window, AnEntryThatNoWordHoldsIsRefusedAndNothingSent) {
    Window w = opened();
    // abc is no number, 40000 lies above 32767, the top of a signed 16-bit word, and 4000 passes
    // that limit once it is scaled by ten as But_mvMin scales its entry. The check comes before
    // the unlock, so the log stays empty.
    for (const auto& [button, field, typed] :
         {std::tuple{"But_SollGain_1", "Txt_SollGain_1", "abc"},
          std::tuple{"But_hwType", "Txt_hwtype", "40000"},
          std::tuple{"But_mvMax", "Txt_mvMax", "4000"}}) {
        box(w.get(), field)->setText(QString::fromUtf8(typed));
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), button);
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe")) << button;
        EXPECT_TRUE(sim.commands().isEmpty()) << button;
    }
}

TEST_F(V6459Window, OfflineReadBacksShowNoDemoValue) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // One flag is set in each pass, demo mode first and then the missing port. They are set
        // before the window opens because the load already depends on g_no_port.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        Window w = opened();
        const struct {
            const char* button;
            const char* box;
        } steps[] = {{"But_Filter", "Txt_Filter"},
                     {"But_SollGain_2", "Txt_SollGain_2"},
                     {"But_mvMax", "Txt_mvMax"},
                     {"But_pHMin", "Txt_pHMin"}};
        for (const auto& s : steps) {
            click(w.get(), QString::fromUtf8(s.button));
            EXPECT_EQ(text(w, s.box), QStringLiteral("Demo")) << s.button;
        }
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Leaving a box checks its limits. 150 in Txt_Filter is cut to 100 and 7,6 in Txt_SollZero to
// 7.50, with one message each; 4143 in Txt_NTC_Beta passes, so the count stays at 2.
TEST_F(V6459Window, EntryChecksAdjustOnLeaving) {
    Window w = opened();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Filter", "150");
    EXPECT_EQ(text(w, "Txt_Filter"), QStringLiteral("100"));
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Wertanpassen"));
    EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Information);
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_SollZero", "7,6");
    EXPECT_EQ(text(w, "Txt_SollZero"), QStringLiteral("7.50"));
    enter_text(w.get(), "Txt_NTC_Beta", "4143");
    EXPECT_EQ(text(w, "Txt_NTC_Beta"), QStringLiteral("4143"));
    EXPECT_EQ(boxes.shown().size(), 2);
}

// But_20mA sends code 6800 (1A90), puts "19." into its box as the start of the entry, and focuses
// and marks that box. The current typed there is taken over when the next step starts: the click
// on But_4mA turns 20,2 into 20.2000.
TEST_F(V6459Window, TheOutputStepsLeadToMessenWhichWritesTheCorrectedCodes) {
    Window w = opened();
    click(w.get(), "But_20mA");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "A3 1A90"}));
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("19."));
    EXPECT_EQ(focused(), QStringLiteral("Txt_20mA"));
    EXPECT_TRUE(marked(box(w.get(), "Txt_20mA")));
    type_into(box(w.get(), "Txt_20mA"), QStringLiteral("20,2"));
    click(w.get(), "But_4mA");
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("20.2000"));
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4."));
    enter_text(w.get(), "Txt_4mA", "4.1");
    EXPECT_TRUE(marked(button(w.get(), "But_Emin")));
    sim.clearLog();
    // The expected codes agree with start codes of 600 and 6800 that gave readings of 4.1 and 20.2
    // mA. One mA is then 6200 / 16.1 = 385.1 steps, so the low code is 600 - 0.1 * 385.1 = 561
    // (0231) and the high one 6800 - 0.2 * 385.1 = 6723 (1A43). A5 stores them and the mark
    // returns to the first step.
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.commands(), (QStringList{"A2 0231", "A3 1A43", "A5 0000"}));
    EXPECT_TRUE(marked(button(w.get(), "But_20mA")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6459Window, MessenWithoutReadingsOnlyStoresAndRefusesWhatItCannotSend) {
    Window w = opened();
    click(w.get(), "But_Messen");
    EXPECT_EQ(sim.commands(), (QStringList{"A5 0000"}));

    // 5.6 and 21.6 are turned down as readings. 18.0 and 5.5 pass that check and fail on the code:
    // 6200 / 12.5 = 496 steps per mA, and 600 - 1.5 * 496 = -144. Both checks come before the
    // first command, so no pair is half written.
    const struct {
        const char* r20;
        const char* r4;
        const char* title;
    } refused[] = {
        {"20", "5.6", "Fehler Wert 4mA"},
        {"21.6", "4", "Fehler Wert 20mA"},
        {"18.0", "5.5", "Fehler Ausgangscode"}, // -144 fits no code
    };
    for (const auto& c : refused) {
        enter_text(w.get(), "Txt_20mA", c.r20);
        enter_text(w.get(), "Txt_4mA", c.r4);
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_EQ(boxes.shown().last().title, QString::fromUtf8(c.title)) << c.r4;
        EXPECT_TRUE(sim.commands().isEmpty()) << "not even A5: " << c.r4;
    }
}

TEST_F(V6459Window, CapturesShowWhatTheyDidThenTheWord) {
    Window w = opened();
    sim.setWord(10, 4321);
    // At 10 percent the 2000 ms pause lasts 200 ms, long enough to prove that it happens. The
    // bound of 195 leaves room for timer tolerance.
    link().timing().window_pause_percent = 10;
    QElapsedTimer clock;
    clock.start();
    click(w.get(), "But_PT100min");
    EXPECT_GE(clock.elapsed(), 195) << "2000 ms at a tenth";
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), "AA 0000", "T0 000A", "T2 0000"}));
    EXPECT_EQ(text(w, "Txt_PT100min"), QStringLiteral("4321"));
    EXPECT_TRUE(marked(button(w.get(), "But_PT100max")));
    link().timing().window_pause_percent = kWindowPausePercent;

    // A capture command that fails shows "Fehler", the word still follows.
    sim.setWord(5, -40);
    sim.onCommand(QStringLiteral("A0"), [](const SimFrame&) -> std::optional<SimReply> {
        return SimReply::deviceError();
    });
    shortTimeouts();
    boxes.answer(PromptAnswer::Cancel);
    QString during;
    // The box is sampled when the read-back selects its word, before the number overwrites the
    // text. Returning nullopt leaves the reply to the simulator, so the read goes on as usual.
    sim.onCommand(QStringLiteral("T0"), [&](const SimFrame&) -> std::optional<SimReply> {
        during = text(w, "Txt_Emin");
        return std::nullopt;
    });
    sim.clearLog();
    click(w.get(), "But_Emin");
    EXPECT_EQ(during, QStringLiteral("Fehler"));
    // The stored -40 appears as -1, the same text But_Filter gives for a held -7.
    EXPECT_EQ(text(w, "Txt_Emin"), QStringLiteral("-1"));
    EXPECT_TRUE(marked(button(w.get(), "But_PT100max"))) << "the guidance stays";
}

TEST_F(V6459Window, MeasurementsPwmAndClearing) {
    Window w = opened();
    sim.setWord(15, 812);
    // T7 measures into word 15 (000F), which is then read like any other word. But_Temp below
    // shows the same 812 for that reason.
    click(w.get(), "But_GetMesssignal2");
    EXPECT_EQ(sim.commands(), (QStringList{"T7 0002", "T0 000F", "T2 0000"}));
    EXPECT_EQ(text(w, "Txt_Messsignal2"), QStringLiteral("812"));
    click(w.get(), "But_Temp");
    EXPECT_EQ(text(w, "Txt_PT100"), QStringLiteral("812"));
    // Clearing writes a single space, not an empty text, and leaves the temperature box alone.
    click(w.get(), "But_ClearMeasure");
    EXPECT_EQ(text(w, "Txt_Messsignal2"), QStringLiteral(" "));
    EXPECT_EQ(text(w, "Txt_PT100"), QStringLiteral("812"));

    // The value sent is limited to 0 to 8192 while the box keeps what was typed: 9000 goes out as
    // 2000 hex (8192), -5 as 0, and 8191 unchanged as 1FFF.
    for (const auto& [typed, sent] :
         {std::pair{"9000", "A9 2000"}, std::pair{"-5", "A9 0000"}, std::pair{"8191", "A9 1FFF"}}) {
        box(w.get(), "Txt_PWM")->setText(QString::fromUtf8(typed));
        sim.clearLog();
        click(w.get(), "But_DAC");
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), QString::fromUtf8(sent)})) << typed;
        EXPECT_EQ(text(w, "Txt_PWM"), QString::fromUtf8(typed));
    }
    box(w.get(), "Txt_PWM")->setText(QStringLiteral("x"));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_DAC");
    EXPECT_TRUE(sim.commands().isEmpty());

    // The flag changes while the window is open, so it has to be looked up at the click and not
    // remembered from the load.
    shared().link.g_demo_mode = true;
    click(w.get(), "But_GetMesssignal1");
    EXPECT_EQ(text(w, "Txt_Messsignal1"), QStringLiteral("Demo"));
}

// Words 25 to 27 decide the colour: 60, 3 and 0 give green, and a -1 in word 26 turns the lamp
// red.
TEST_F(V6459Window, CheckInitLightsTheLamp) {
    Window w = opened();
    auto* lamp = find_child<QFrame>(w.get(), "Ind_init_status");
    sim.setWord(25, 60);
    sim.setWord(26, 3);
    sim.setWord(27, 0);
    click(w.get(), "But_chek_EEPROM_init");
    EXPECT_EQ(back_color(lamp), QColor(Qt::green));
    EXPECT_EQ(sim.commands(), reads({25, 26, 27}));
    EXPECT_EQ(text(w, "Txt_init_EEPROM"), QStringLiteral(" "));
    sim.setWord(26, -1);
    click(w.get(), "But_chek_EEPROM_init");
    EXPECT_EQ(back_color(lamp), QColor(Qt::red));

    // A read that fails counts as not initialised.
    sim.setWord(26, 3);
    shortTimeouts();
    // Reading a word takes two transactions, T0 and T2. Two clean ones let word 25 through, and
    // the fault then hits word 26 for as many tries as the link makes, or a repeat would succeed.
    sim.injectFault(Fault::Clean);
    sim.injectFault(Fault::Clean);
    sim.injectFault(Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_chek_EEPROM_init");
    EXPECT_EQ(back_color(lamp), QColor(Qt::red));

    shared().link.g_demo_mode = true;
    sim.setWord(26, 3);
    click(w.get(), "But_chek_EEPROM_init");
    EXPECT_EQ(back_color(lamp), QColor(Qt::red)) << "demo words read -1";
}

TEST_F(V6459Window, InitEepromClearsTheFlagStoresAndChecks) {
    Window w = opened();
    sim.setWord(0, 1);
    QString status;
    // Keeps the first text seen at a T2. Clearing and storing send none, so this is the status
    // while word 25 is being read.
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        if (status.isEmpty())
            status = text(w, "Txt_init_EEPROM");
        return std::nullopt;
    });
    click(w.get(), "But_EEPROM_init");
    EXPECT_EQ(sim.commands(),
              QStringList({unlock(), "T0 0000", "T1 0000", "A5 0000"}) + reads({25, 26, 27}));
    EXPECT_EQ(sim.word(0), 0);
    EXPECT_EQ(status, QStringLiteral("Checking..."));
    EXPECT_EQ(text(w, "Txt_init_EEPROM"), QStringLiteral(" "));
}

// The 18 boxes are numbered without gaps, the words are not. Boxes 0 to 7 take words 0 to 7, the
// next four words 10 to 13, boxes 12 and 13 words 16 and 17, and the last four words 23 to 26. So
// 1400 in word 17 shows as 14 in Txt_EEPROM_13.
TEST_F(V6459Window, GetEepromFillsTheColumnAndClearDataEmptiesIt) {
    Window w = opened();
    sim.setWord(16, 0);
    sim.setWord(17, 1400);
    sim.setWord(26, 2);
    box(w.get(), "Txt_EEPROM_17")->setText(QStringLiteral("old"));
    QString lastDuring;
    sim.onCommand(QStringLiteral("T0"), [&](const SimFrame& f) -> std::optional<SimReply> {
        if (f.value == 0)
            lastDuring = text(w, "Txt_EEPROM_17");
        return std::nullopt;
    });
    click(w.get(), "But_GetAllCalPoints");
    EXPECT_EQ(lastDuring, QStringLiteral("old")) << "the last two keep their text until read";
    EXPECT_EQ(text(w, "Txt_EEPROM_12"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "Txt_EEPROM_13"), QStringLiteral("14"));
    EXPECT_EQ(text(w, "Txt_EEPROM_17"), QStringLiteral("2"));
    EXPECT_EQ(sim.commands(),
              reads({0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 16, 17, 23, 24, 25, 26}));

    click(w.get(), "But_ClearData");
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(text(w, QStringLiteral("Txt_EEPROM_%1").arg(i).toLatin1().constData()),
                  QStringLiteral(" "));

    // A failed read shows "Fehler", never the word before it.
    shortTimeouts();
    sim.clearLog();
    // Three clean transactions cover T0 and T2 of word 0 and the T0 of word 1, so the T2 of word 1
    // fails. The run ends there and Txt_EEPROM_2 keeps its space.
    for (int i = 0; i < 3; ++i)
        sim.injectFault(Fault::Clean);
    sim.injectFault(Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_GetAllCalPoints");
    EXPECT_EQ(text(w, "Txt_EEPROM_0"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "Txt_EEPROM_1"), QStringLiteral("Fehler"));
    EXPECT_EQ(text(w, "Txt_EEPROM_2"), QStringLiteral(" "));

    shared().link.g_demo_mode = true;
    click(w.get(), "But_GetAllCalPoints");
    EXPECT_EQ(text(w, "Txt_EEPROM_12"), QStringLiteral("Demo"));
    EXPECT_EQ(text(w, "Txt_EEPROM_8"), QStringLiteral("Demo"));
    click(w.get(), "But_Init");
    EXPECT_EQ(text(w, "Txt_EEPROM_0"), QStringLiteral("Demo"));
}

TEST_F(V6459Window, AfterTheEepromToolThePortRunsAt19200Again) {
    Window w = opened();
    QString during;
    // The hook runs while the tool is shown. The settings are noted before the click, so 9600 is
    // the rate the tool starts with.
    host.onShow(QStringLiteral("Frm_EepromManipulation"), [&](QDialog* tool) {
        during = port.settings();
        find_child<QRadioButton>(tool, "Opt_9600")->click();
    });
    click(w.get(), "But_EEPROM_Manu");
    EXPECT_EQ(host.opened(), QStringList{"Frm_EepromManipulation"});
    EXPECT_EQ(during, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    sim.clearLog();
    // A read of word 0 shows that the link works again after the tool, which the settings text
    // alone would not prove.
    click(w.get(), "But_Init");
    EXPECT_EQ(sim.commands(), reads({0}));
}

} // namespace
