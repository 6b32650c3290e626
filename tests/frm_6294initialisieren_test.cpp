/*
 * Drives the calibration window for the types 6294 and 6549 against a simulated instrument and
 * compares the exact commands it sends, along with texts, boxes, focus and button states. SetUp
 * loads the words; a test then uses open(), which keeps the opening reads in the log, or opened(),
 * after which the log starts empty. The converter and Pt100 steps form a chain in which a finished
 * step passes the focus on. The current output needs both of its readings before corrected codes
 * go out.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/ph/frm_6294initialisieren.h"
#include "support/calibration_checks.h"
#include "support/silent_words.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

namespace {

// Sets up an instrument of type 6549 for the calibration tests, which share their helpers with the
// base fixture.
class Calibration6294 : public CalibrationChecksTest {
protected:
    // The base fixture has to be set up first, as the words go into its simulator. Text set 1 is
    // the German one that the expected messages are written in. In word 39, 0x0105 has limit
    // contacts (0x0001) and Modbus (0x0004) on and USB (0x0002) off.
    void SetUp() override {
        CalibrationChecksTest::SetUp();
        assign_shared_texts(1);
        // A V6549 with firmware 2.10, limit contacts and Modbus.
        const std::pair<int, qint32> words[] = {
            {0, 0x6549}, {1, 0x0100},  {39, 0x0105}, {132, 40000}, {139, 120},
            {140, 7600}, {141, 15800}, {4, 330},     {8, 15700},   {24, 0x210}};
        for (const auto& [address, value] : words)
            sim.setWord(address, value);
    }
    static QString label(QWidget* w, const char* name) {
        return find_child<QLabel>(w, name)->text();
    }
};

TEST_F(Calibration6294, OpeningShowsWhatTheInstrumentHoldsAndWritesNothing) {
    auto w = open<Frm_6294Initialisieren>();
    // The order is part of the check: the unlock comes after word 4 and before words 8 and 24.
    // Although the opening unlocks the instrument, it must not write anything.
    EXPECT_EQ(sim.commands(),
              reads({0, 132, 1, 39, 139, 140, 141, 4}) + QStringList{unlock()} + reads({8, 24}));
    EXPECT_TRUE(sim.writes().isEmpty());
    for (const char* on : {"Opt_6549", "Opt_ADCINT", "Opt_GW", "opt_noUSB", "Opt_Modbus"})
        EXPECT_TRUE(option(w.get(), on)->isChecked()) << on;
    for (const char* off : {"Opt_6294", "Opt_ADCEXT", "Opt_noGW", "Opt_USB", "Opt_noModbus"})
        EXPECT_FALSE(option(w.get(), off)->isChecked()) << off;
    // As a signed 16-bit number 40000 would show as -25536.
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("40000")) << "unsigned";
    EXPECT_EQ(box(w.get(), "Txt_p1000mV")->text(), QStringLiteral("15800"));
    EXPECT_EQ(box(w.get(), "Txt_temp0")->text(), QStringLiteral("330"));
    EXPECT_EQ(label(w.get(), "Lbl_FW"), QStringLiteral("Firmware: V2.10"));
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x210);
    // Just the first step of the chain is open at the start; the 0 mV step stays locked until the
    // one before it is done.
    EXPECT_TRUE(button(w.get(), "But_n1000mV")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_0mV")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_initloeschen")->isEnabled());
    EXPECT_TRUE(button(w.get(), "But_MaxI")->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6294, AFailedFirmwareReadIsShownInItsLabelAndKeepsTheVersion) {
    for (const FailedRead& c : failed_reads(0x210)) {
        SCOPED_TRACE(c.what);
        // Differs from the 0x210 the instrument would report, so a version stored after a failed
        // read would be noticed.
        shared().instrument.g_firmware_version = 0x101;
        auto w = open_failing<Frm_6294Initialisieren>(24, c);
        EXPECT_EQ(label(w.get(), "Lbl_FW"), c.error);
        EXPECT_EQ(shared().instrument.g_firmware_version, 0x101);
        EXPECT_EQ(boxes.shown().size(), 1) << "the link's box only";
        EXPECT_TRUE(sim.writes().isEmpty());
        EXPECT_TRUE(button(w.get(), "But_n1000mV")->isEnabled());
    }
}

TEST_F(Calibration6294, DemoModeShowsTheDemoValues) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6294Initialisieren>();
    EXPECT_TRUE(sim.frames().isEmpty());
    // No type is known without an instrument, so neither button is chosen, while the other options
    // take fixed defaults.
    EXPECT_FALSE(option(w.get(), "Opt_6294")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_6549")->isChecked());
    for (const char* on : {"Opt_ADCINT", "opt_noUSB", "Opt_noModbus", "Opt_noGW"})
        EXPECT_TRUE(option(w.get(), on)->isChecked()) << on;
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("Demo"));
    EXPECT_EQ(label(w.get(), "Lbl_FW"), QStringLiteral("Firmware: Demo"));
    EXPECT_EQ(box(w.get(), "Txt_n1000mV")->text(), QStringLiteral("Demo"));
    EXPECT_EQ(box(w.get(), "Txt_temp100")->text(), QStringLiteral("Demo"));
}

TEST_F(Calibration6294, TheStepsWalkTheChain) {
    auto w = opened<Frm_6294Initialisieren>();
    // Each row names the button, its result box, the command it sends, the word read afterwards
    // and the button that gets the focus.
    const struct {
        const char* button;
        const char* box;
        const char* command;
        int word;
        const char* next;
    } steps[] = {
        {"But_n1000mV", "Txt_n1000mV", "C0", 139, "But_0mV"},
        {"But_0mV", "Txt_0mV", "C1", 140, "But_p1000mV"},
        {"But_p1000mV", "Txt_p1000mV", "C2", 141, "But_temp0"},
        {"But_temp0", "Txt_temp0", "A2", 4, "But_temp100"},
        {"But_temp100", "Txt_temp100", "A7", 8, "But_MinI"},
    };
    int reads = 0;
    for (const auto& s : steps) {
        reads = 0;
        // The first read after a command gets 1 and later ones 2468, so the box shows 2468 only if
        // the window displays the second of its two reads. The counter lives outside the loop,
        // because the handler holds a reference to it.
        sim.onCommand(QStringLiteral("T2"), [&reads](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(++reads == 1 ? 1 : 2468));
        });
        sim.clearLog();
        button(w.get(), s.button)->setFocus();
        QTest::keyClick(button(w.get(), s.button), Qt::Key_Return);
        // The class name is needed here because the local counter hides the fixture's function of
        // the same name.
        EXPECT_EQ(sim.commands(), QStringList{logged(s.command, 0)} +
                                      CalibrationWindowTest::reads({s.word, s.word}))
            << s.button;
        EXPECT_EQ(box(w.get(), s.box)->text(), QStringLiteral("2468")) << s.button;
        EXPECT_EQ(focused(), QString::fromUtf8(s.next)) << s.button;
    }
}

TEST_F(Calibration6294, AFailedPlus1000StepLeavesThePt100ButtonWithoutTheFocus) {
    shortTimeouts();
    auto w = opened<Frm_6294Initialisieren>();
    // Set after opening, since the opening reads word 141 as well and would fail there already.
    never_answer(sim, QStringLiteral("T2"), {141});
    boxes.answer(PromptAnswer::Cancel);
    button(w.get(), "But_p1000mV")->setFocus();
    click(w.get(), "But_p1000mV");
    // The error text takes the place of the reading, and the chain must not go on as if the step
    // had succeeded.
    EXPECT_EQ(box(w.get(), "Txt_p1000mV")->text(), shared().link.g_last_error_text);
    EXPECT_NE(focused(), QStringLiteral("But_temp0"));
}

TEST_F(Calibration6294, TheCurrentOutputIsCorrectedTo1And20mA) {
    auto w = opened<Frm_6294Initialisieren>();
    click(w.get(), "But_MinI");
    // The button puts out a fixed code, and the user then types the current measured for it. The
    // upper point works the same way with 58000.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A4", 27000)}));
    EXPECT_EQ(focused(), QStringLiteral("Txt_MinI"));
    enter_text(w.get(), "Txt_MinI", "1.1");
    EXPECT_EQ(focused(), QStringLiteral("But_MaxI"));
    sim.clearLog();
    click(w.get(), "But_MaxI");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("A9", 58000)}));
    sim.clearLog();
    enter_text(w.get(), "Txt_MaxI", "20.9");
    // Both codes come from a straight line through the two readings: 31000 codes over 20.9 - 1.1 =
    // 19.8 mA are about 1565.66 per mA. For 1 mA that is 27000 - 0.1 * 1565.66, or 26843, and for
    // 20 mA it is 58000 - 0.9 * 1565.66, or 56591.
    EXPECT_EQ(sim.commands(), QStringList({logged("A4", 26843), logged("A9", 56591)}));
    EXPECT_EQ(focused(), QStringLiteral("But_Beenden"));
    EXPECT_TRUE(button(w.get(), "But_MinI")->isEnabled());
    EXPECT_TRUE(button(w.get(), "But_MaxI")->isEnabled());
}

TEST_F(Calibration6294, ReadingsUpTo25mA) {
    // 21 passes unchanged because the upper bound is 25, not the nominal 20. Numbers outside end
    // at 0 or 25, and text that is no number leaves 5.
    const struct {
        const char* typed;
        const char* shown;
        const char* text; // none: accepted
    } cases[] = {
        {"21", "21.0000", nullptr},
        {"26", "25.0000", "Der Wert ist zu hoch, er wird angepasst"},
        {"-1", "0.0000", "Der Wert ist zu klein, er wird angepasst"},
        {"abc", "5.0000", "Es sind nur Werte zwischen 0.00 und 20.00 möglich!"},
    };
    for (const auto& c : cases) {
        auto w = opened<Frm_6294Initialisieren>();
        click(w.get(), "But_MinI");
        boxes.clear();
        if (c.text)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_MinI", QString::fromUtf8(c.typed));
        EXPECT_EQ(box(w.get(), "Txt_MinI")->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(boxes.texts(), c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList{})
            << c.typed;
    }
}

TEST_F(Calibration6294, EqualReadingsSendNoCodes) {
    // With the same reading at both points the line has no slope, and the correction would divide
    // by zero.
    auto w = opened<Frm_6294Initialisieren>();
    expect_no_codes(w.get(), {"But_MinI", "Txt_MinI", "But_MaxI", "Txt_MaxI"}, "10", "10",
                    kEqualReadingsText);
}

TEST_F(Calibration6294, ThePersonalityAsksForTheFactoryReset) {
    auto w = opened<Frm_6294Initialisieren>();
    // 6549 is the type the instrument already has, so choosing it changes nothing.
    expect_type_kept(w.get(), "Opt_6549");
    sim.clearLog();
    expect_type_change(w.get(), "Opt_6294", 0x6294, PromptAnswer::No, false);
    // Puts the other type into word 0, so that going to 6549 is a real change for the instrument
    // too. This time the question is answered with Yes.
    sim.setWord(0, 0x6294);
    sim.clearLog();
    expect_type_change(w.get(), "Opt_6549", 0x6549, PromptAnswer::Yes, true);
}

TEST_F(Calibration6294, OptionBitsAreReadModifiedAndWritten) {
    auto w = opened<Frm_6294Initialisieren>();
    // Changed behind the window's back, which read 0x0100 on opening. The result 0x4123 shows that
    // the word is read again before 0x4000 is added; working from the old value would give 0x4100
    // and lose the other bits.
    sim.setWord(1, 0x0123);
    click(w.get(), "Opt_ADCEXT");
    EXPECT_EQ(sim.word(1), 0x4123);
    const struct {
        const char* option;
        qint32 word39;
    } cases[] = {{"Opt_noGW", 0x0104}, {"Opt_USB", 0x0106}, {"Opt_noModbus", 0x0102}};
    // The rows build on each other: 0x0105 loses 0x0001 and becomes 0x0104, gains 0x0002 and
    // becomes 0x0106, then loses 0x0004 and becomes 0x0102.
    for (const auto& c : cases) {
        sim.clearLog();
        click(w.get(), c.option);
        EXPECT_EQ(sim.word(39), c.word39) << c.option;
        const QStringList expected =
            reads({39}) + QStringList({logged("T0", 39), logged("T1", c.word39)});
        EXPECT_EQ(sim.commands(), expected);
    }
    // A word that could not be read is not written.
    shortTimeouts();
    never_answer(sim, QStringLiteral("T2"), {39});
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    click(w.get(), "Opt_GW");
    EXPECT_TRUE(sim.writes().isEmpty());
    // The choice falls back to the state the instrument still has.
    EXPECT_TRUE(option(w.get(), "Opt_noGW")->isChecked());
}

TEST_F(Calibration6294, StandardValuesSendTD) {
    auto w = opened<Frm_6294Initialisieren>();
    click(w.get(), "But_Standartwerte");
    // The command goes out alone, without an unlock before it.
    EXPECT_EQ(sim.commands(), QStringList{logged("TD", 0)});
}

TEST_F(Calibration6294, TheSerialNumberStaysWithinOneWord) {
    auto w = opened<Frm_6294Initialisieren>();
    // The rows run in one window and depend on their order: abc returns to 1234 because the row
    // before left that number. 50000 shows that numbers above 32767 are accepted.
    const struct {
        const char* typed;
        const char* shown;
        std::optional<qint32> written; // nothing: not one frame
        const char* text;
        const char* title;
    } cases[] = {
        // More than the word holds: refused, not cut to 0xFFFF (the erased word).
        {"70000", "", std::nullopt, "Es sind nur Werte zwischen 0 und 65535 möglich!",
         "Falscheingabe"},
        {"-5", "0", 0, "Die Serienummer ist zu klein, sie wird angepasst", "Wertanpassen"},
        {"1234.5", "1234", 1234, nullptr, nullptr},
        {"abc", "1234", 1234, "Es sind nur Werte zwischen 0 und 65535 möglich!", "Falscheingabe"},
        {"65536", "", std::nullopt, "Es sind nur Werte zwischen 0 und 65535 möglich!",
         "Falscheingabe"},
        {"50000", "50000", 50000, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        boxes.clear();
        if (c.text)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Serial", QString::fromUtf8(c.typed));
        EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.text) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        }
        sim.clearLog();
        click(w.get(), "But_Serial_set");
        // Zero is a valid number to write, as the -5 row shows; an empty optional means that the
        // button sends nothing at all.
        if (c.written) {
            EXPECT_EQ(sim.commands(),
                      QStringList({unlock(), logged("T0", 132), logged("T1", *c.written)}))
                << c.typed;
        } else {
            EXPECT_TRUE(sim.frames().isEmpty()) << c.typed;
        }
    }
}

TEST_F(Calibration6294, ASerialNumberNotReadIsNotWritten) {
    shortTimeouts();
    // Silences the serial number before opening, so the window starts without a known number. The
    // queued Cancel declines the link's offer of demo mode.
    never_answer(sim, QStringLiteral("T2"), {132});
    boxes.answer(PromptAnswer::Cancel);
    auto w = opened<Frm_6294Initialisieren>();
    never_answer(sim, QStringLiteral("T2"), {});
    click(w.get(), "But_Serial_set");
    EXPECT_TRUE(sim.frames().isEmpty());
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Serial", "x");
    // No earlier number exists to return to, so the refused entry leaves the field empty, and the
    // button still sends nothing.
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QString());
    click(w.get(), "But_Serial_set");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration6294, ExitEndsTheSession) {
    auto w = opened<Frm_6294Initialisieren>();
    click(w.get(), "But_Beenden");
    // Closing sends the end of the session even if nothing was calibrated.
    EXPECT_EQ(sim.commands(), QStringList{logged("T7", 0)});
    EXPECT_FALSE(w->isVisible());
}

} // namespace
