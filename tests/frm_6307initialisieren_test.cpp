/*
 * Exercises the calibration window of the V6307 and its 0x6507 sibling against a simulated
 * instrument holding a calibrated set of words. Opening unlocks the device and reads its words;
 * each later click sends a command or rewrites a word, and the tests compare the log with the
 * exact sequence. Current calibration spans four steps in one row: low set point, low reading,
 * high set point, high reading, and the last one sends the corrected codes. Leaving with the exit
 * button sends T7, which ends the session.
 */
#include "app/frm_haupt.h"
#include "common/config.h"
#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/conductivity/frm_6307initialisieren.h"
#include "support/calibration_checks.h"
#include "support/silent_words.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Adds to the shared calibration checks a device with known contents and a helper for the current
// rows. Tests overwrite single words before opening the window, because the window takes its
// values while it loads.
class Calibration6307 : public CalibrationChecksTest {
protected:
    void SetUp() override {
        CalibrationChecksTest::SetUp();
        // Language 1 is German, which the message texts expected below depend on.
        assign_shared_texts(1);
        // A calibrated V6307 with firmware 2.21.
        sim.setWord(0, 0x6307);
        sim.setWord(1, 0x0003);
        sim.setWord(4, 440);
        sim.setWord(8, 15700);
        sim.setWord(14, 26000);
        sim.setWord(15, 57000);
        sim.setWord(24, 0x221);
        sim.setWord(39, 0);
        // Each capture word gets its own value, 1040 to 1059, so a box that shows the wrong word
        // fails its comparison.
        for (int w = 40; w <= 59; ++w)
            sim.setWord(w, 1000 + w);
        sim.setWord(132, 4711);
    }

    // Runs a row through both readings.
    void calibrate(QWidget* w, int row, const char* low, const char* high) {
        // Builds the name of a control in a row: "Txt_0mA" and row 1 give "Txt_0mA_1".
        const auto name = [row](const char* array) {
            return Controls::element(QString::fromUtf8(array), row);
        };
        // The order matters. The first click outputs the low set point, the low reading is only
        // kept, the second click outputs the high set point, and the high reading then triggers
        // the computation. That makes four commands before the results, which is why callers skip
        // four entries of the log.
        click(w, name("But_Eichen_mAmin"));
        enter_text(w, name("Txt_0mA"), QString::fromUtf8(low));
        click(w, name("But_Eichen_mAmax"));
        enter_text(w, name("Txt_20mA"), QString::fromUtf8(high));
    }
};

TEST_F(Calibration6307, OpeningSelectsTheOptionsAsClickedAndShowsTheCaptures) {
    sim.setWord(0, 0x6507);
    // The two top bits are set. Bit 15 selects five digits and bit 14 the external ADC, so both
    // options of this word should come up in their non-default state.
    sim.setWord(1, static_cast<qint32>(0xC000));
    sim.setWord(39, 0b101);
    auto w = open<Frm_6307Initialisieren>();
    QStringList expected{unlock()};
    // The load order is fixed: identity, serial number and word 1 come first, then the options,
    // and after them the captures and the firmware.
    expected << reads({0, 132, 1});
    // Each option of word 1 reads it again and writes it back unchanged.
    for (int i = 0; i < 2; ++i)
        expected << reads({1}) << logged("T0", 1) << logged("T1", 0xC000);
    // Word 39 is read once to select its three options, and each selection then runs the same read
    // and write as a click by the user. The value 0b101 has bit 1 clear, which means no USB.
    expected << reads({39});
    for (int i = 0; i < 3; ++i)
        expected << reads({39}) << logged("T0", 39) << logged("T1", 0b101);
    expected << reads({40, 42, 44, 46, 48, 50, 52, 54, 56, 58});
    expected << reads({41, 49, 43, 51, 45, 53, 57, 59, 47, 55});
    expected << reads({4, 8, 14, 15, 24});
    EXPECT_EQ(sim.commands(), expected);
    // The log of writes gives words as signed 16-bit numbers: 0xC000 is 49152, and 49152 - 65536 =
    // -16384.
    EXPECT_EQ(written(),
              (QList<QPair<int, qint32>>{{1, -16384}, {1, -16384}, {39, 5}, {39, 5}, {39, 5}}));

    EXPECT_TRUE(option(w.get(), "Opt_6573LW")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_6307")->isChecked());
    for (const char* on : {"Opt_ADCEXT", "Opt_5Digit", "Opt_GW", "opt_noUSB", "Opt_Modbus"})
        EXPECT_TRUE(option(w.get(), on)->isChecked()) << on;
    for (const char* off : {"Opt_ADCINT", "Opt_4Digit", "Opt_noGW", "Opt_USB", "Opt_noModbus"})
        EXPECT_FALSE(option(w.get(), off)->isChecked()) << off;

    const struct {
        const char* box;
        int word;
    } shown[] = {{"Txt_uSmin_0", 40}, {"Txt_uSmin_9", 58}, {"Txt_20uS", 41},
                 {"Txt_20uS100", 49}, {"Txt_2mS_LF", 57},  {"Txt_2mS100_HF", 59},
                 {"Txt_20mS100", 55}, {"Txt_temp0", 4},    {"Txt_temp100", 8},
                 {"Txt_0mA_0", 14}};
    // The list samples boxes from each group, including both ends of the ten-box array, whose
    // index i belongs to word 40 + 2 x i: box 9 shows word 58.
    for (const auto& s : shown) {
        EXPECT_EQ(box(w.get(), s.box)->text(), QString::number(sim.word(s.word))) << s.box;
        EXPECT_TRUE(highlighted(box(w.get(), s.box))) << s.box;
    }
    // Taken as signed 16 bits, 57000 would appear as -8536.
    EXPECT_EQ(box(w.get(), "Txt_20mA_0")->text(), QStringLiteral("57000")); // a code is unsigned
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("4711"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_FW")->text(), QStringLiteral("FW: V2.21"));
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x221);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6307, DemoModeSendsNothingAndShowsTheDemoValues) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6307Initialisieren>();
    EXPECT_TRUE(sim.frames().isEmpty());
    // No identity was read, so neither type may be selected, while the bit options show the state
    // of a zero word.
    EXPECT_FALSE(option(w.get(), "Opt_6307")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_6573LW")->isChecked());
    for (const char* on : {"Opt_ADCINT", "Opt_4Digit", "opt_noUSB", "Opt_noModbus", "Opt_noGW"})
        EXPECT_TRUE(option(w.get(), on)->isChecked()) << on;
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_FW")->text(), QStringLiteral("FW: Demo"));
    for (const char* name : {"Txt_uSmin_3", "Txt_2mS100_HF", "Txt_temp0", "Txt_20mA_0"})
        EXPECT_EQ(box(w.get(), name)->text(), QStringLiteral("Demo")) << name;
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("Demo"));
}

TEST_F(Calibration6307, AWordThatCouldNotBeReadSelectsNoOptionAndIsNotWritten) {
    shortTimeouts();
    never_answer(sim, QStringLiteral("T2"), {1});
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    auto w = open<Frm_6307Initialisieren>();
    // Writing an option back needs the rest of its word. With word 1 unread there is nothing to
    // merge the bit into, so no write may go to that address, not even during the load.
    for (const SimWrite& s : sim.writes())
        EXPECT_NE(s.address, 1);
    for (const char* name : {"Opt_ADCEXT", "Opt_ADCINT", "Opt_5Digit", "Opt_4Digit"})
        EXPECT_FALSE(option(w.get(), name)->isChecked()) << name;
    // The failure stays confined to word 1: word 39 was read as 0 and its options are selected as
    // usual.
    EXPECT_TRUE(option(w.get(), "Opt_noGW")->isChecked());
    // The queued Cancel has been used, so the prompt did appear.
    EXPECT_FALSE(boxes.pending());
}

TEST_F(Calibration6307, SetPointsFollowTheFirmwareAndTheRow) {
    // The set points change between firmware 2.20 and 2.21, and the two rows have different pairs.
    // The cases sit directly on both sides of that boundary.
    const struct {
        qint32 firmware;
        int row;
        qint32 low, high;
    } cases[] = {{0x220, 0, 8300, 17500},
                 {0x220, 1, 7700, 11750},
                 {0x221, 0, 27000, 58000},
                 {0x221, 1, 25000, 38000}};
    for (const auto& c : cases) {
        sim.setWord(24, c.firmware);
        // Here the log starts after the load, so the comparison below holds the commands of the
        // two clicks alone.
        auto w = opened<Frm_6307Initialisieren>();
        click(w.get(), Controls::element("But_Eichen_mAmin", c.row));
        enter_text(w.get(), Controls::element("Txt_0mA", c.row), "2");
        click(w.get(), Controls::element("But_Eichen_mAmax", c.row));
        // The low reading of 2 sends nothing by itself, so no command stands between the two set
        // points.
        EXPECT_EQ(sim.commands(),
                  QStringList({unlock(), logged("A4", c.low), unlock(), logged("A9", c.high)}))
            << c.firmware << " row " << c.row;
        w->close();
    }
}

TEST_F(Calibration6307, FullRangeRowSendsTheCodesFor1And20mA) {
    auto w = opened<Frm_6307Initialisieren>();
    calibrate(w.get(), 0, "4.02", "19.95");
    // The codes lie on the line through both readings. From 27000 at 4.02 mA to 58000 at 19.95 mA
    // the slope is 31000 / 15.93, about 1946.01 per mA. For 1 mA that gives 27000 - 3.02 x 1946.01
    // = 21123, or 0x5283; for 20 mA it gives 27000 + 15.98 x 1946.01 = 58097, or 0xE2F1.
    EXPECT_EQ(frames().mid(4), QStringList({":A45283B9", ":A9E2F198"}));
    EXPECT_EQ(box(w.get(), "Txt_0mA_0")->text(), QStringLiteral("4.0200"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_0mA_0")));
    EXPECT_EQ(focused(), QStringLiteral("But_Beenden"));
    // Both buttons are there again; the high reading may be taken anew.
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_0")->isEnabled());
    EXPECT_TRUE(button(w.get(), "But_Eichen_mAmax_0")->isEnabled());
    // The half-range row: 25000 + (1 - 2) x 13000 / 8 and 25000 + 18 x 13000 / 8.
    sim.clearLog();
    calibrate(w.get(), 1, "2", "10");
    // Both readings are whole numbers here, 8 mA apart, so the slope is exactly 1625 per mA and no
    // rounding is involved.
    EXPECT_EQ(sim.commands().mid(4), QStringList({logged("A4", 23375), logged("A9", 54250)}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6307, AHighReadingWithoutALowReadingOfItsRowSendsNothing) {
    auto w = opened<Frm_6307Initialisieren>();
    click(w.get(), "But_Eichen_mAmin_0");
    enter_text(w.get(), "Txt_0mA_0", "4");
    ASSERT_TRUE(button(w.get(), "But_Eichen_mAmax_1")->isEnabled());
    click(w.get(), "But_Eichen_mAmax_1");
    // The click has already sent its set point; clearing here leaves only what the reading itself
    // causes.
    sim.clearLog();
    // Row 0 has a low reading but row 1 has none. Each row keeps its own, so the value is accepted
    // and formatted without a computation.
    enter_text(w.get(), "Txt_20mA_1", "19");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_20mA_1")->text(), QStringLiteral("19.0000"));
}

TEST_F(Calibration6307, ReadingsAreBoundedAndATextIsNoReading) {
    // Numbers beyond the range are moved to its nearest end, 0 to 20 for the low reading and 0 to
    // 21 for the high one. A text has no nearest value and is replaced by a fixed one, 5 or 15.
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
        const char* message;
        PromptIcon icon;
    } cases[] = {
        {"Txt_0mA_0", "25", "20.0000", "Der Wert ist zu hoch, er wird angepasst",
         PromptIcon::Information},
        {"Txt_0mA_0", "-0.5", "0.0000", "Der Wert ist zu klein, er wird angepasst",
         PromptIcon::Information},
        {"Txt_0mA_0", "vier", "5.0000", "Es sind nur Werte zwischen 0.00 und 20.00 möglich!",
         PromptIcon::Critical},
        {"Txt_20mA_0", "21.5", "21.0000", "Der Wert ist zu hoch, er wird angepasst",
         PromptIcon::Information},
        {"Txt_20mA_0", "x", "15.0000", "Es sind nur Werte zwischen 0.00 und 21.00 möglich!",
         PromptIcon::Critical},
    };
    for (const auto& c : cases) {
        auto w = opened<Frm_6307Initialisieren>();
        // A box takes its reading after the button of its own side was clicked, so the case picks
        // the button from the box name.
        const bool high = QByteArray(c.box).startsWith("Txt_20mA");
        if (high)
            click(w.get(), "But_Eichen_mAmax_0");
        else
            click(w.get(), "But_Eichen_mAmin_0");
        // Boxes and commands from opening and from the click are dropped, so exactly one message
        // and no frame are expected from the entry.
        boxes.clear();
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.box, c.typed);
        EXPECT_EQ(box(w.get(), c.box)->text(), QString::fromUtf8(c.shown)) << c.typed;
        ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown()[0].title, c.icon == PromptIcon::Critical
                                              ? QStringLiteral("Falscheingabe")
                                              : QStringLiteral("Wertanpassen"));
        EXPECT_EQ(boxes.shown()[0].icon, c.icon);
        // No low reading was taken: nothing is computed.
        EXPECT_TRUE(sim.frames().isEmpty()) << c.typed;
        const bool text = c.icon == PromptIcon::Critical;
        // An adjusted number counts as a reading and closes the box; after a text the box stays
        // open for another try.
        EXPECT_EQ(box(w.get(), c.box)->isEnabled(), text) << c.typed;
        EXPECT_TRUE(button(w.get(), "But_Eichen_mAmin_0")->isEnabled() || !high);
        w->close();
    }
}

TEST_F(Calibration6307, FirmwareLabelShowsOneNumberPerHexadecimalDigit) {
    // The last digit A is printed as 10 behind the 1, so 0x21A reads 2.110 and not 2.26 or 2.1A.
    sim.setWord(24, 0x21A);
    auto w = opened<Frm_6307Initialisieren>();
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_FW")->text(), QStringLiteral("FW: V2.110"));
}

TEST_F(Calibration6307, ChangingTheTypeWritesWord0AndAsksForAFactoryReset) {
    const struct {
        PromptAnswer answer;
        bool reset;
    } cases[] = {{PromptAnswer::Yes, true}, {PromptAnswer::No, false}};
    for (const auto& c : cases) {
        // The previous pass left 0x6507 in the word, and the option has to start unselected for
        // the click to count as a change.
        sim.setWord(0, 0x6307);
        auto w = opened<Frm_6307Initialisieren>();
        expect_type_change(w.get(), "Opt_6573LW", 0x6507, c.answer, c.reset);
        // The fourth frame carries the new identity. Asking with value() gives an empty string if
        // fewer frames were sent, which fails the comparison instead of reading past the end.
        EXPECT_EQ(frames().value(3), QStringLiteral(":T16507A9"));
    }
    // The word still holds 0x6507 from the last pass, so this click hits the type already
    // selected.
    auto w = opened<Frm_6307Initialisieren>();
    expect_type_kept(w.get(), "Opt_6573LW");
}

TEST_F(Calibration6307, AnOptionChangesItsOneBit) {
    sim.setWord(39, 0b101);
    auto w = opened<Frm_6307Initialisieren>();
    click(w.get(), "Opt_USB");
    // The word is read again right before the write and only bit 1 is added: 0b101 becomes 0b111.
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 39), logged("T2", 0), logged("T0", 39),
                                           logged("T1", 0b111)}));
    // Changed behind the window's back after loading. The result 0x8007 proves that the click
    // merges its bit into the current word; a value remembered from the load, 0x0003, would have
    // given 0x8003.
    sim.setWord(1, 0x0007);
    sim.clearLog();
    click(w.get(), "Opt_5Digit");
    // The mask removes the sign extension that a set bit 15 brings to a 16-bit word.
    EXPECT_EQ(sim.word(1) & 0xFFFF, 0x8007);
    EXPECT_TRUE(option(w.get(), "Opt_5Digit")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_4Digit")->isChecked());
}

TEST_F(Calibration6307, SerialNumberShowsWhatWillBeWritten) {
    auto w = opened<Frm_6307Initialisieren>();
    // Untouched, the number read is written back.
    click(w.get(), "But_Serial_set");
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 132), logged("T1", 4711)}));

    boxes.answer(PromptAnswer::Ok);
    // A negative number is raised to 0 with a notice, whereas 65536 further down is refused and
    // the former number comes back.
    enter_text(w.get(), "Txt_Serial", "-5");
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("0"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Die Serienummer ist zu klein, sie wird angepasst"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wertanpassen"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Information);

    enter_text(w.get(), "Txt_Serial", "1234.5");
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("1234")); // halves to even
    for (const char* refused : {"65536", "Nr. 7"}) {
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Serial", refused);
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("Nur Werte zwischen 0 und 65535 möglich!"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Ungültige Eingabe"));
        EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("1234")) << refused;
    }
    sim.clearLog();
    click(w.get(), "But_Serial_set");
    // The refused entries left no trace: the number written is the last one accepted.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("T0", 132), logged("T1", 1234)}));

    // The refusal speaks the language, as in the settings windows.
    shared().options.g_language = 2;
    // The language number and the shared texts are separate state, and both have to change for the
    // message to appear in English.
    assign_shared_texts(2);
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Serial", "x");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Only values between 0 and 65535 possible!"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Invalid entry"));
}

TEST_F(Calibration6307, WithoutASerialNumberNothingIsSet) {
    shortTimeouts();
    never_answer(sim, QStringLiteral("T2"), {132});
    boxes.answer(PromptAnswer::Cancel);
    auto w = opened<Frm_6307Initialisieren>();
    EXPECT_EQ(box(w.get(), "Txt_Serial")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // The box holds an error text now, not a number, so the click must not even unlock the device.
    click(w.get(), "But_Serial_set");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Calibration6307, CaptureStepsReadTheirWordsWithTheirWidth) {
    auto w = opened<Frm_6307Initialisieren>();
    // The new values appear only when the capture command arrives, so they can reach the boxes
    // only if the window reads after the command. Returning an empty optional lets the simulator
    // answer normally.
    sim.onCommand(QStringLiteral("AA"), [this](const SimFrame&) {
        sim.setLongWord(40, 100000); // beyond 16 bits
        sim.setWord(58, -12);
        return std::optional<SimReply>();
    });
    click(w.get(), "But_uSmin");
    // The first eight words are read with T4 as long words, the last two with T2. Cut to 16 bits,
    // 100000 would show as 34464. The -12 in word 58 checks that short words are signed.
    EXPECT_EQ(sim.commands(), QStringList({unlock(), logged("AA", 0)}) +
                                  reads({40, 42, 44, 46, 48, 50, 52, 54}, "T4") + reads({56, 58}));
    EXPECT_EQ(box(w.get(), "Txt_uSmin_0")->text(), QStringLiteral("100000"));
    EXPECT_EQ(box(w.get(), "Txt_uSmin_9")->text(), QStringLiteral("-12"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_uSmin_5")));
    EXPECT_EQ(focused(), QStringLiteral("But_20uS"));

    // Each step reads just the words it has captured and moves the focus to the next step; the
    // last one keeps the focus on its own button. Only the 20 uS step needs the long read.
    const struct {
        const char* button;
        const char* command;
        QStringList reads;
        const char* next;
    } steps[] = {
        {"But_20uS", "AB", reads({41, 49}, "T4"), "But_200uS"},
        {"But_200uS", "AC", reads({43, 51}), "But_2mS"},
        {"But_2mS", "AD", reads({45, 53, 57, 59}), "But_20mS"},
        {"But_20mS", "AE", reads({47, 55}), "But_20mS"},
    };
    for (const auto& s : steps) {
        sim.clearLog();
        click(w.get(), QString::fromUtf8(s.button));
        EXPECT_EQ(sim.commands(), QStringList({unlock(), logged(s.command, 0)}) + s.reads)
            << s.button;
        EXPECT_EQ(focused(), QString::fromUtf8(s.next));
    }
    // "AB" is framed as every other command.
    sim.clearLog();
    click(w.get(), "But_20uS");
    // A frame is a colon, the command, four hexadecimal digits and a checksum, the two's
    // complement of the sum of the character codes. For AB0000 the sum is 0x143, and 0x100 - 0x43
    // = 0xBD.
    EXPECT_EQ(frames().value(1), QStringLiteral(":AB0000BD"));
    EXPECT_EQ(box(w.get(), "Txt_2mS100_HF")->text(), QStringLiteral("1059"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6307, AFailedCaptureShowsItsError) {
    auto w = opened<Frm_6307Initialisieren>();
    // Shortened after opening, so the load still runs with the normal timeouts.
    shortTimeouts();
    sim.onCommand(QStringLiteral("AD"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_2mS");
    EXPECT_EQ(box(w.get(), "Txt_2mS")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_FALSE(highlighted(box(w.get(), "Txt_2mS")));
    // Without an answer to the capture the words would be old values, so they are not read at all.
    EXPECT_FALSE(sim.commands().contains(logged("T0", 45)));

    sim.clearLog();
    // This time the capture is answered and only the reading behind it fails, which must end in
    // the same error text.
    never_answer(sim, QStringLiteral("T2"), {8});
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_temp100");
    EXPECT_EQ(sim.commands().mid(0, 2), QStringList({unlock(), logged("A7", 0)}));
    EXPECT_EQ(box(w.get(), "Txt_temp100")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // The neighbouring box keeps its value from the load, so the error stays with its own step.
    EXPECT_EQ(box(w.get(), "Txt_temp0")->text(), QStringLiteral("440"));
}

TEST_F(Calibration6307, Pt100StepsCaptureAndShowTheirWord) {
    auto w = opened<Frm_6307Initialisieren>();
    for (const auto& [button, command, word] :
         {std::tuple{"But_temp0", "A2", 4}, std::tuple{"But_temp100", "A7", 8}}) {
        sim.clearLog();
        click(w.get(), QString::fromUtf8(button));
        EXPECT_EQ(sim.commands(), QStringList({unlock(), logged(command, 0)}) + reads({word}));
    }
}

TEST_F(Calibration6307, StandardValuesEraseExitAndEsc) {
    auto w = opened<Frm_6307Initialisieren>();
    EXPECT_EQ(button(w.get(), "But_Standartwerte")->toolTip(),
              QStringLiteral("Setzt Grenzwerte = 0, Hysterese = 5, Gain = 100%, Null = 0%"));
    click(w.get(), "But_Standartwerte");
    // This command goes out without an unlock in front of it, unlike the capture steps.
    EXPECT_EQ(sim.commands(), QStringList({logged("TD", 0)}));
    sim.clearLog();
    click(w.get(), "But_Initloeschen");
    EXPECT_EQ(host.opened(), QStringList({"Frm_Initlöschen"}));
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // A QDialog closes on Esc by default. Here that would leave the session open, since T7 is sent
    // by the exit button.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
    click(w.get(), "But_Beenden");
    EXPECT_EQ(frames(), QStringList({":T70000B5"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration6307, OnlyCaptionExitAndHeadingFollowTheLanguage) {
    shared().options.g_language = 2;
    auto w = open<Frm_6307Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V6307/R6573"));
    EXPECT_EQ(button(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Configuration input circuit:"));
    // The captions are set from the language number alone, and this button keeps its German text
    // whatever that number is.
    EXPECT_EQ(button(w.get(), "But_Serial_set")->text(), QStringLiteral("Serienummer setzen"));
}

TEST_F(Calibration6307, TheCodeBoxOpensItAndItsExitEndsTheSession) {
    Frm_Haupt main;
    // Set inside the handler. Without this check the test would pass even if the window was not
    // opened, because the expectations in the handler would not run.
    bool driven = false;
    host.onShow(QStringLiteral("Frm_6307Initialisieren"), [&](QDialog* w) {
        driven = true;
        EXPECT_EQ(sim.commands().first(), unlock());
        EXPECT_TRUE(option(w, "Opt_6307")->isChecked());
        sim.clearLog();
        click(w, "But_Beenden");
        EXPECT_EQ(frames(), QStringList({":T70000B5"}));
    });
    // The code is queued first, because the main window asks for it within the call below and
    // opens the matching window before that call returns.
    boxes.answerInput(TestCodes::v6307);
    main.run_code_box();
    EXPECT_TRUE(driven);
    EXPECT_EQ(host.opened(), QStringList({"Frm_6307Initialisieren"}));
}

} // namespace
