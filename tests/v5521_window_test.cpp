/*
 * Drives the V5521 calibration window against a simulated instrument and checks what it sends,
 * shows and asks. The fixture answers the window's commands from members that a test may change,
 * and records each frame, so a test opens the window, types or clicks, and compares the log with
 * the expected commands in order. A coloured mark moves from control to control to lead the user
 * through the trim, the input capture and the final storing. Answers to message boxes have to be
 * queued before the action that raises them, and logs cleared before the action under test.
 */
#include "common/back_color.h"
#include "common/config.h"
#include "common/shared.h"
#include "instruments/conductivity/frm_5521initialisieren.h"
#include "link/ascii_frame.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The mark for the next step in the calibration; the colours after it show the firmware hint, a
// passed check, a deviation out of tolerance and an unusable value.
const QColor kMarked(0, 255, 255);
const QColor kLightGreen(192, 255, 192);
const QColor kGreen(0, 192, 0);
const QColor kOrange(255, 128, 0);
const QColor kRed(255, 0, 0);

// Builds a command as the simulator logs it: name, space, four hex digits. cmd("A3", 3650) ends in
// 0E42. The cast lets a negative value through as its bit pattern.
QString cmd(const char* command, qint32 value) {
    return QString::fromLatin1(command) + QLatin1Char(' ') +
           QString::fromLatin1(hex_digits(static_cast<quint32>(value), 4));
}

// The window sends this ahead of the commands that change the instrument, so it heads most of the
// expected lists below.
QString unlock() {
    return cmd("T8", Config::write_unlock_word());
}

// T0 selects a word and T2 reads the selected one, so the two belong together and in this order.
const QStringList kFirmwareRead{cmd("T0", 13), cmd("T2", 0)};

// The V5521 on the simulated line: word 13 holds its firmware, "T9" reads its
// values, "A0" and "A1" capture the raw input into words 1 and 2.
class V5521Window : public WindowTest {
protected:
    using Window = std::unique_ptr<Frm_5521Initialisieren>;

    // The base fixture has to be set up first, since the lines after it configure its simulator.
    // 0x231 is the lowest firmware word with automatic frequency, which makes that the default for
    // these tests.
    void SetUp() override {
        WindowTest::SetUp();
        sim.setWord(13, 0x231);
        // The handlers capture the fixture and look at its members when a command arrives, so a
        // test can still change values or the raw readings after this. An index missing from
        // values reads as 0.
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame& f) -> std::optional<SimReply> {
            return SimReply::data(values.value(f.value), "T9");
        });
        // The captured value appears in its word as a side effect of the command, and the window
        // has to read the word afterwards to show it.
        sim.onCommand(QStringLiteral("A0"), [this](const SimFrame&) -> std::optional<SimReply> {
            sim.setWord(1, rawMinimum);
            return std::nullopt;
        });
        sim.onCommand(QStringLiteral("A1"), [this](const SimFrame&) -> std::optional<SimReply> {
            sim.setWord(2, rawMaximum);
            return std::nullopt;
        });
    }

    // The window after its load, with the instrument's log cleared.
    Window openWindow() {
        // Loading already reads the firmware, and clearing the log keeps those commands out of
        // what a test compares.
        Window w = open<Frm_5521Initialisieren>();
        sim.clearLog();
        return w;
    }

    // Control names contain umlauts, so the name is decoded as UTF-8.
    template <class T = QWidget> T* get(const Window& w, const char* name) {
        return find_child<T>(w.get(), QString::fromUtf8(name));
    }
    QString text(const Window& w, const char* name) { return get<QLineEdit>(w, name)->text(); }
    QString label(const Window& w, const char* name) { return get<QLabel>(w, name)->text(); }
    // A control without a colour of its own yields std::nullopt, which compares unequal to the
    // mark.
    bool marked(const Window& w, const char* name) { return back_color(get(w, name)) == kMarked; }
    // The controls that carry the mark.
    QStringList marks(const Window& w) {
        // Collected in the fixed order of the list, whatever order the marks were set in.
        // Comparing the result with a single name proves both that the mark arrived and that the
        // previous control lost it.
        QStringList out;
        for (const char* n : {"But_20mA", "But_4mA", "But_ENull", "But_GEingang", "But_Messen",
                              "Txt_20mA", "Txt_4mA"})
            if (marked(w, n))
                out << QString::fromLatin1(n);
        return out;
    }
    // The default readings are the pair that leads to the codes 1668 and 3620. Both pass the
    // tolerances, so "But_Messen" can go on to send.
    void enterReadings(const Window& w, const char* r20 = "20.25", const char* r4 = "4.10") {
        enter_text(w.get(), "Txt_20mA", r20);
        enter_text(w.get(), "Txt_4mA", r4);
    }
    // The configuration byte as "Messen" sends it ("A6").
    qint32 storedConfig(const Window& w) {
        // Needs valid readings in both boxes beforehand, because a refused store sends no A6. It
        // empties the log and fills it with a complete store, so a test that inspects commands
        // afterwards has to clear it again.
        sim.clearLog();
        click(w.get(), "But_Messen");
        for (const SimFrame& f : sim.frames())
            if (f.command == QStringLiteral("A6"))
                return f.value;
        // ADD_FAILURE is used because the fatal assertions return without a value and do not
        // compile in a function returning qint32.
        ADD_FAILURE() << "no A6 sent";
        return -1;
    }
    // Drops the other commands, so that the order of the T9 reads can be compared by itself.
    QStringList t9Reads() const {
        QStringList out;
        for (const QString& c : sim.commands())
            if (c.startsWith(QStringLiteral("T9")))
                out << c;
        return out;
    }

    // Keyed by the value sent with T9, which is not the word number used with T0.
    QHash<int, qint32> values;
    qint32 rawMinimum = 234;
    qint32 rawMaximum = 3890;
};

// Controls that have to stay disabled when the port could not be reopened.
const char* const kSendingControls[] = {"But_20mA",       "But_4mA",    "But_ENull",
                                        "But_GEingang",   "But_Messen", "But_GWasser",
                                        "But_DatenLesen", "But_Init",   "Chk_Standartfreq"};

// Port 3 and two-wire mode differ from the defaults, so the test shows that the window takes the
// port from the options and leaves the sending mode alone while it changes the baud rate.
TEST_F(V5521Window, LoadReopensAt19200AndKeepsTheSendingMode) {
    useTwoWire();
    port.setPortAvailable(3, true);
    shared().options.g_comm_port = 3;
    Window w = open<Frm_5521Initialisieren>();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5521Initialisieren"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5521 Initialisieren"));
    // Guards the call to last() below, which must not be made on an empty list.
    ASSERT_FALSE(port.opens().isEmpty());
    EXPECT_EQ(port.opens().last(), (QPair<int, QString>{3, QStringLiteral("19200,N,8,1")}));
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(sim.commands(), kFirmwareRead) << "the load sends nothing but the firmware read";
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Firmware: V2.31"));
    for (const char* b : {"But_20mA", "But_4mA", "But_ENull", "But_GEingang", "But_Messen",
                          "But_DatenLesen", "But_Init"})
        EXPECT_TRUE(get(w, b)->isEnabled()) << b;
    // Calibration begins at the 20 mA point, so the mark starts there.
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_20mA")});
    // The reference box is empty: no water calibration yet.
    EXPECT_FALSE(get(w, "But_GWasser")->isEnabled());
    // An empty reference is no number, which is shown in red, unlike a number that is out of
    // tolerance.
    EXPECT_EQ(back_color(get(w, "Txt_Lw_Refferenz")), kRed);
    EXPECT_EQ(label(w, "Lbl_Lw_max"), QStringLiteral("500"));
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_4bis20mA")->isChecked());
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_OhneTK")->isChecked());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The box appears during the load, so its answer is queued before the window opens.
TEST_F(V5521Window, AFailedReopenSaysSoAndNothingCanSend) {
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    Window w = open<Frm_5521Initialisieren>();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Serialport nicht mehr verfügbar!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kommunikationsfehler"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(port.isOpen());
    for (const char* c : kSendingControls)
        EXPECT_FALSE(get(w, c)->isEnabled()) << c;
    // A reference in tolerance does not bring the water calibration back.
    enter_text(w.get(), "Txt_Lw_Refferenz", "512");
    // 512 against the maximum of 500 is 2.4 percent off and would enable the button on an open
    // port. The check of the reference therefore has to respect the failed reopen.
    EXPECT_FALSE(get(w, "But_GWasser")->isEnabled());
    EXPECT_TRUE(sim.frames().isEmpty());
}

// Unlike after a failed reopen, the buttons stay usable here: the window runs through its steps as
// a demonstration and no frame leaves it.
TEST_F(V5521Window, WithoutAPortThePortIsLeftAlone) {
    shared().link.g_no_port = true;
    const auto opensBefore = port.opens();
    Window w = open<Frm_5521Initialisieren>();
    EXPECT_EQ(port.opens(), opensBefore);
    // Still the setting from before the window, so the change to 19200 was skipped as well.
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(get(w, "But_20mA")->isEnabled());
    // The word read without a port is none of the instrument's: no version,
    // no verdict that it is too old.
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Firmware: Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    enterReadings(w);
    click(w.get(), "But_Messen");
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Messen mit Firmware: Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

// Follows the mark through button, reading box, next button and next reading box. Each click
// drives the output to its nominal code, and the user then types what the meter shows.
TEST_F(V5521Window, TheTrimDrivesBothPointsAndTheMarkLeadsOn) {
    Window w = openWindow();
    click(w.get(), "But_20mA");
    // The log was cleared after the load, so this firmware read comes from the click itself. The 4
    // mA step further down does not repeat it.
    EXPECT_EQ(sim.commands(), kFirmwareRead + QStringList({unlock(), cmd("A3", 3650)}));
    // A frame is a colon, the command, four hex digits, two check digits and CR LF. The check
    // digits are the two's complement of the sum of the characters after the colon: A30E42 sums to
    // 0x14F, and 0x100 - 0x4F = 0xB1.
    EXPECT_EQ(sim.rawFrames().last(), QByteArray(":A30E42B1\r\n"));
    auto* r20 = get<QLineEdit>(w, "Txt_20mA");
    EXPECT_EQ(r20->text(), QStringLiteral("20."));
    EXPECT_TRUE(r20->hasFocus());
    // The cursor stands behind "20.", so the user only adds the decimals; were the text selected
    // or the cursor at the front, the digits typed next would give another number.
    EXPECT_EQ(r20->cursorPosition(), 3);
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("Txt_20mA")});

    QTest::keyClicks(r20, "25"); // the user completes the reading
    // Leaving the box is what formats the number and moves the mark on, here with four decimals.
    // The 4 mA box uses three.
    leave(r20);
    EXPECT_EQ(r20->text(), QStringLiteral("20.2500"));
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_4mA")});

    sim.clearLog();
    click(w.get(), "But_4mA");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), cmd("A2", 1680)}));
    EXPECT_EQ(sim.rawFrames().last(), QByteArray(":A20690BE\r\n"));
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4."));
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("Txt_4mA")});
    enter_text(w.get(), "Txt_4mA", "4.1");
    EXPECT_EQ(text(w, "Txt_4mA"), QStringLiteral("4.100"));
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_ENull")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Numbers outside 0 to 25 are pulled to the nearer bound after a message, in both boxes alike.
// Text that is no number is replaced by 4.5, even in the 20 mA box. Leaving a box sends nothing to
// the instrument.
TEST_F(V5521Window, ReadingsAreCheckedWhenTheirBoxIsLeft) {
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
        const char* box; // "" for none
        const char* title;
    } cases[] = {
        {"Txt_20mA", "19.99995", "20.0000", "", ""},
        {"Txt_20mA", "30", "25.0000", "Der Wert ist zu hoch, er wird angepasst", "Wertanpassen"},
        {"Txt_4mA", "4.12345", "4.123", "", ""},
        {"Txt_4mA", "25.5", "25.000", "Der Wert ist zu hoch, er wird angepasst", "Wertanpassen"},
        {"Txt_4mA", "-1", "0.000", "Der Wert ist zu klein, er wird angepasst", "Wertanpassen"},
        {"Txt_20mA", "xyz", "4.5", "Es sind nur Werte zwischen 0.00 und 20.00 möglich!",
         "Falscheingabe"},
    };
    Window w = openWindow();
    for (const auto& c : cases) {
        boxes.clear();
        // An empty text has a terminating zero as its first character, which marks a case without
        // a box.
        if (*c.box)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.typed);
        EXPECT_EQ(text(w, c.field), QString::fromUtf8(c.shown)) << c.typed;
        if (*c.box) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.typed;
        }
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

// The unlock comes first, then both output codes, the configuration byte, the five parameters in
// words 8 to 12 and a closing T7. Each parameter is a T0 that selects the word followed by a T1
// that writes it, so separating or swapping a pair would put a value into the wrong word.
TEST_F(V5521Window, MessenStoresTheCodesAndWordsInOrder) {
    Window w = openWindow();
    enterReadings(w);
    click(w.get(), "But_Messen");
    EXPECT_EQ(
        sim.commands(),
        (QStringList{unlock(), cmd("A2", 1668), cmd("A3", 3620), cmd("A6", 0x45), cmd("T0", 8),
                     cmd("T1", 225), cmd("T0", 9), cmd("T1", 500), cmd("T0", 10), cmd("T1", 1800),
                     cmd("T0", 11), cmd("T1", 250), cmd("T0", 12), cmd("T1", 1), cmd("T7", 0)}));
    const QList<QByteArray> raw = sim.rawFrames();
    // Index 0 is the unlock. 0x0684 is 1668 and 0x0E24 in the next frame is 3620.
    EXPECT_EQ(raw[1], QByteArray(":A20684BB\r\n"));
    EXPECT_EQ(raw[2], QByteArray(":A30E24B1\r\n"));
    EXPECT_EQ(sim.word(8), 225);
    EXPECT_EQ(sim.word(12), 1);
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Messen mit Firmware: V2.31"));
    // With everything stored, mark and focus return to the first step, ready for the next
    // instrument.
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_20mA")});
    EXPECT_TRUE(get(w, "But_20mA")->hasFocus());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The whole input is checked before the unlock goes out, so a refusal leaves the instrument as it
// was and the user sees a single message. With neither reading entered, the 4 mA field is the one
// named.
TEST_F(V5521Window, MessenRefusesBeforeSendingAnything) {
    const char* const tolerance4 =
        "Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA bis 5.5mA)";
    const char* const tolerance20 =
        "Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (18.0mA bis 21.5mA)";
    const struct {
        const char* r20; // nullptr: never entered
        const char* r4;
        const char* field; // a parameter typed besides
        const char* typed;
        const char* box;
        const char* title;
    } cases[] = {
        {"20.0", "3.4", nullptr, nullptr, tolerance4, "Fehler Wert 4mA"},
        {"20.0", "5.6", nullptr, nullptr, tolerance4, "Fehler Wert 4mA"},
        {"17.9", "4.0", nullptr, nullptr, tolerance20, "Fehler Wert 20mA"},
        {nullptr, nullptr, nullptr, nullptr, tolerance4, "Fehler Wert 4mA"},
        {"20.0", "4.0", "Txt_Alarmverzögerung", "70000",
         "Das Feld Alarmverzögerung liegt ausserhalb des Wertebereichs des Geräts. Bitte "
         "korrigieren (-32768 bis 65535).",
         "Fehler Wert Alarmverzögerung"},
        {"20.0", "4.0", "Txt_Steilheit", "2;25",
         "Das Feld Steilheit enthält keine Zahl. Bitte korrigieren.", "Fehler Wert Steilheit"},
        {"20.0", "4.0", "Txt_Hysterese", "",
         "Das Feld Hysterese enthält keine Zahl. Bitte korrigieren.", "Fehler Wert Hysterese"},
    };
    for (const auto& c : cases) {
        // A fresh window for each case keeps readings and texts of the previous case from deciding
        // the result.
        Window w = openWindow();
        // r20 decides for both readings, so a case gives either both or neither.
        if (c.r20)
            enterReadings(w, c.r20, c.r4);
        if (c.field)
            enter_text(w.get(), QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
        // Typing may already have left entries, and what follows must count only what the click
        // causes.
        boxes.clear();
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_TRUE(sim.frames().isEmpty()) << c.box;
        ASSERT_EQ(boxes.shown().size(), 1) << c.box;
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
    }
}

// The substitute 4.5 lies within 3.5 to 5.5, so in the 4 mA box it would pass as a measurement if
// the window went by the text alone. The window has to remember that no number was typed and
// refuse the store.
TEST_F(V5521Window, LettersInAReadingBoxAreNoReading) {
    for (const char* field : {"Txt_4mA", "Txt_20mA"}) {
        Window w = openWindow();
        enterReadings(w, "20.0", "4.0");
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), field, "abc");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text,
                  QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscheingabe"));
        EXPECT_EQ(text(w, field), QStringLiteral("4.5"));
        // Leaving the substitute again neither asks again nor makes it a reading.
        leave(get<QLineEdit>(w, field));
        EXPECT_EQ(boxes.shown().size(), 1);

        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Messen");
        EXPECT_TRUE(sim.frames().isEmpty()) << field;
        // The boxes were not cleared since the first message, so the refusal is the second entry.
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].title, QString::fromLatin1(field) == "Txt_4mA"
                                              ? QStringLiteral("Fehler Wert 4mA")
                                              : QStringLiteral("Fehler Wert 20mA"));

        // A number typed over it is a reading again.
        enter_text(w.get(), field, QString::fromLatin1(field) == "Txt_4mA" ? "4.0" : "20.0");
        click(w.get(), "But_Messen");
        EXPECT_FALSE(sim.frames().isEmpty()) << field;
    }
}

TEST_F(V5521Window, TheInputStepsStoreTheRangeCaptureAndShowTheRawValues) {
    rawMinimum = 1234;
    rawMaximum = 30000;
    Window w = openWindow();
    QElapsedTimer clock;
    clock.start();
    click(w.get(), "But_ENull");
    // The step waits five times for the instrument; 20 ms are allowed for timers that fire
    // slightly early.
    EXPECT_GE(clock.elapsed(), 5 * Frm_5521Initialisieren::kPauseMs - 20) << "five pauses";
    // The range and the configuration byte are stored before A0, so the capture runs with the
    // settings shown in the window. Word 1 is then selected twice before it is read.
    EXPECT_EQ(sim.commands(),
              (QStringList{unlock(), cmd("T0", 9), cmd("T1", 500), cmd("A6", 0x45), cmd("A0", 0),
                           cmd("T0", 1), cmd("T0", 1), cmd("T2", 0)}));
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("1234"));
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_GEingang")});

    sim.clearLog();
    // The log is already clear here, so the list below also shows that changing the maximum sends
    // nothing by itself. The step writes the maximum currently typed, 2000, to word 9.
    enter_text(w.get(), "Txt_LeitwertMaximum", "2000");
    click(w.get(), "But_GEingang");
    EXPECT_EQ(sim.commands(),
              (QStringList{unlock(), cmd("T0", 9), cmd("T1", 2000), cmd("A6", 0x45), cmd("A1", 0),
                           cmd("T0", 2), cmd("T0", 2), cmd("T2", 0)}));
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("30000"));
    EXPECT_EQ(marks(w), QStringList{QStringLiteral("But_Messen")});

    // A range that does not fit word 9 is not sent.
    enter_text(w.get(), "Txt_LeitwertMaximum", "70000");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_ENull");
    EXPECT_TRUE(sim.frames().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Fehler Wert Max. Leitwert"));
}

// Green on the label means in tolerance and enables the button. Orange on label and box means a
// number too far off, red on the box alone means that no comparison was possible. 510 against the
// fallback of 500 gives 1020 per mille, shown as "2" without a decimal.
TEST_F(V5521Window, TheReferenceDecidesOnTheWaterCalibration) {
    const struct {
        const char* maximum;
        const char* reference;
        const char* deviation;
        std::optional<QColor> labelColor;
        std::optional<QColor> boxColor;
        bool enabled;
    } cases[] = {
        {"500", "512", "2.4", kGreen, std::nullopt, true},
        {"500", "513", "2.6", kOrange, kOrange, false},
        {"500", "487", "-2.6", kOrange, kOrange, false},
        {"500", "488", "-2.4", kGreen, std::nullopt, true},
        {"500", "abc", "", std::nullopt, kRed, false},
        {"0", "500", "", std::nullopt, kRed, false},
        {"xyz", "510", "2", kGreen, std::nullopt, true}, // the maximum falls back to 500
    };
    for (const auto& c : cases) {
        Window w = openWindow();
        // The maximum goes in first, so that the reference is judged against it when its own box
        // is left.
        enter_text(w.get(), "Txt_LeitwertMaximum", c.maximum);
        enter_text(w.get(), "Txt_Lw_Refferenz", c.reference);
        EXPECT_EQ(label(w, "Lbl_Tolleranz"), QString::fromUtf8(c.deviation)) << c.reference;
        EXPECT_EQ(back_color(get(w, "Lbl_Tolleranz")), c.labelColor) << c.reference;
        EXPECT_EQ(back_color(get(w, "Txt_Lw_Refferenz")), c.boxColor) << c.reference;
        EXPECT_EQ(get(w, "But_GWasser")->isEnabled(), c.enabled) << c.reference;
    }

    // A new maximum is checked against the reference as well.
    Window w = openWindow();
    enter_text(w.get(), "Txt_Lw_Refferenz", "512");
    ASSERT_TRUE(get(w, "But_GWasser")->isEnabled());
    // 512 against 600 is 853 per mille, far out of tolerance, so the button has to be disabled
    // although the reference itself was not touched.
    enter_text(w.get(), "Txt_LeitwertMaximum", "600");
    EXPECT_EQ(label(w, "Lbl_Lw_max"), QStringLiteral("600"));
    EXPECT_FALSE(get(w, "But_GWasser")->isEnabled());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The step captures the raw maximum for the reference liquid and scales it to the nominal one:
// 30000 * 500 / 510 = 29411.76, so 29412. The box keeps the captured value and the label shows the
// corrected one.
TEST_F(V5521Window, TheWaterCalibrationCorrectsTheRawMaximum) {
    rawMaximum = 30000;
    Window w = openWindow();
    enter_text(w.get(), "Txt_Lw_Refferenz", "510");
    click(w.get(), "But_GWasser");
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("30000"));
    EXPECT_EQ(label(w, "Lbl_AD_max"), QStringLiteral("29412"));
    const QStringList sent = sim.commands();
    ASSERT_GE(sent.size(), 3);
    // The correction is written after a second unlock, at the end of the sequence.
    EXPECT_EQ(sent.mid(sent.size() - 3), (QStringList{unlock(), cmd("T0", 2), cmd("T1", 29412)}));
    // A1 itself puts 30000 into word 2, so this value also proves that the corrected one was
    // written after the capture.
    EXPECT_EQ(sim.word(2), 29412);
    EXPECT_TRUE(sent.contains(cmd("A1", 0))) << "the maximum is captured first";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Manual and automatic frequency exclude each other: the two frequency frames are enabled exactly
// when the third one is not, and the green hint goes with the automatic one.
TEST_F(V5521Window, TheFirmwareWordDecidesOnTheFrequencyFrames) {
    const struct {
        qint32 word;
        const char* label;
        bool automatic;
    } cases[] = {
        {0x205, "Firmware: Erst ab V2.20 verfügbar!", false},
        {0x231, "Firmware: V2.31", true},
        {0x900, "Firmware: V9.00", false},
        {0x2A3, "Firmware: V2.103", true},
    };
    for (const auto& c : cases) {
        // Must precede openWindow, because the load reads this word.
        sim.setWord(13, c.word);
        Window w = openWindow();
        EXPECT_EQ(label(w, "Lbl_Firmware"), QString::fromUtf8(c.label)) << c.word;
        // The raw word is kept in the shared state even when it is too old to be named in the
        // label.
        EXPECT_EQ(shared().instrument.g_firmware_version, c.word);
        EXPECT_EQ(get(w, "Fra_Frequenz120")->isEnabled(), !c.automatic) << c.word;
        EXPECT_EQ(get(w, "Fra_Frequenz200")->isEnabled(), !c.automatic) << c.word;
        EXPECT_EQ(get(w, "Fra_AbV240")->isEnabled(), c.automatic) << c.word;
        const std::optional<QColor> hint =
            c.automatic ? std::optional<QColor>(kLightGreen) : std::nullopt;
        EXPECT_EQ(back_color(get(w, "Lbl_AbV240")), hint) << c.word;
        EXPECT_EQ(back_color(get(w, "Lbl_MaxLeitwert")), hint) << c.word;
        // The load chose 2.5 kHz; automatic firmware shows no frequency of its own.
        EXPECT_EQ(get<QRadioButton>(w, "Opt_2_5kHz")->isChecked(), !c.automatic) << c.word;
    }
}

TEST_F(V5521Window, MessenBelowV220NamesNoVersion) {
    sim.setWord(13, 0x205);
    Window w = openWindow();
    enterReadings(w);
    click(w.get(), "But_Messen");
    // The version too old to be used is replaced by a default one, which prints as 0.00.
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Messen mit Firmware: V0.00"));
}

TEST_F(V5521Window, ManualFrequencyOverridesTheAutomaticFirmware) {
    Window w = openWindow(); // V2.31: automatic
    enterReadings(w);
    // 0x45 is 0x40 for automatic frequency, 0x04 for frequency index 1 and 0x01 for 4 to 20 mA.
    EXPECT_EQ(storedConfig(w), 0x45);
    // storedConfig leaves a complete store in the log, which would hide what the checkbox sends.
    sim.clearLog();
    click(w.get(), "Chk_Standartfreq");
    EXPECT_EQ(sim.commands(), kFirmwareRead);
    EXPECT_TRUE(get(w, "Fra_Frequenz120")->isEnabled());
    EXPECT_TRUE(get(w, "Fra_Frequenz200")->isEnabled());
    EXPECT_FALSE(get(w, "Fra_AbV240")->isEnabled());
    EXPECT_EQ(back_color(get(w, "Chk_Standartfreq")), kLightGreen);
    // The override works by putting a version below 0x231 into the shared state, which makes the
    // firmware count as manual. The label still names the version that was read.
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x22B);
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Firmware: V2.31"));
    EXPECT_EQ(storedConfig(w), 0x05) << "bit 6 cleared";

    click(w.get(), "Chk_Standartfreq");
    EXPECT_EQ(back_color(get(w, "Chk_Standartfreq")), std::nullopt);
    // Switching back restores the real word, so the override must not lose it.
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x231);
    EXPECT_EQ(storedConfig(w), 0x45);
}

TEST_F(V5521Window, TheOptionsSetTheirBitsOfTheConfigurationByte) {
    // A firmware without automatic frequency leaves both frequency frames enabled, so their
    // options can be clicked.
    sim.setWord(13, 0x205);
    // Starting from 0x45, bit 0 is 4 to 20 mA, bit 1 temperature compensation, bits 2 and 3 the
    // frequency index, bit 4 "Opt_gwnor" and bit 5 "Chk_gwspez". Two frequencies can share an
    // index: 125 Hz and 1 kHz both give index 2, hence 0x45 - 0x04 + 0x08 = 0x49.
    const struct {
        std::vector<const char*> clicks;
        qint32 byte;
    } cases[] = {
        {{}, 0x45},
        {{"Opt_0bis20mA"}, 0x44},
        {{"Opt_mitTK"}, 0x47},
        {{"Opt_125Hz"}, 0x49},
        {{"Opt_500Hz"}, 0x45},
        {{"Opt_2kHz"}, 0x41},
        {{"Opt_1kHz"}, 0x49},
        {{"Opt_5kHz"}, 0x41},
        {{"Opt_31_25kHz"}, 0x4D},
        {{"Opt_gwnor"}, 0x55},
        {{"Opt_gwnor", "Opt_gwinv"}, 0x45},
        {{"Chk_gwspez"}, 0x65},
        {{"Chk_gwspez", "Chk_gwspez"}, 0x45},
    };
    for (const auto& c : cases) {
        Window w = openWindow();
        enterReadings(w);
        for (const char* option : c.clicks)
            click(w.get(), option);
        // back() on an empty vector is undefined, so the case without clicks prints an empty text.
        EXPECT_EQ(storedConfig(w), c.byte) << (c.clicks.empty() ? "" : c.clicks.back());
    }
    // One frequency stands across both frames.
    Window w = openWindow();
    click(w.get(), "Opt_125Hz");
    // Qt keeps radio buttons exclusive among siblings of one parent, so across two frames the
    // window has to clear the other choice itself.
    EXPECT_FALSE(get<QRadioButton>(w, "Opt_2_5kHz")->isChecked());
}

TEST_F(V5521Window, DatenAuslesenReadsTheInstrumentAndFollowsItsConfiguration) {
    sim.setWord(13, 0x205);
    // Signal and temperature arrive in tenths, the slope in hundredths: 1234 shows as 123.4 and
    // 230 as 2.3. The configuration 0x0B is bits 0 and 1 plus frequency index 2, with bit 6 clear.
    values = {{0, 1234}, {1, 253}, {5, 230}, {6, 1000}, {7, 250}, {8, 31000}, {9, 600}, {2, 0x0B}};
    Window w = openWindow();
    enter_text(w.get(), "Txt_Lw_Refferenz", "1010");
    click(w.get(), "But_DatenLesen");
    EXPECT_EQ(t9Reads(), (QStringList{cmd("T9", 0), cmd("T9", 1), cmd("T9", 5), cmd("T9", 6),
                                      cmd("T9", 7), cmd("T9", 8), cmd("T9", 9), cmd("T9", 2)}));
    // Reading changes nothing in the instrument, so no unlock may be sent.
    EXPECT_FALSE(sim.commands().join(' ').contains(QStringLiteral("T8")));
    EXPECT_EQ(text(w, "Txt_Messsignal"), QStringLiteral("123.4"));
    EXPECT_EQ(text(w, "Txt_Temperatur"), QStringLiteral("25.3"));
    EXPECT_EQ(text(w, "Txt_Steilheit"), QStringLiteral("2.3"));
    EXPECT_EQ(text(w, "Txt_LeitwertMaximum"), QStringLiteral("1000"));
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("250"));
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("31000"));
    EXPECT_EQ(text(w, "Txt_Alarmverzögerung"), QStringLiteral("600"));
    // The reference is checked against the maximum read.
    EXPECT_EQ(label(w, "Lbl_Lw_max"), QStringLiteral("1000"));
    // 1010 / 1000 is 1 percent off; against the earlier maximum of 500 it would be 102.
    EXPECT_EQ(label(w, "Lbl_Tolleranz"), QStringLiteral("1"));
    EXPECT_EQ(label(w, "Lbl_AD_max"), QStringLiteral("N/A"));
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_4bis20mA")->isChecked());
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_mitTK")->isChecked());
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_1kHz")->isChecked());
    EXPECT_TRUE(get<QCheckBox>(w, "Chk_Standartfreq")->isChecked()) << "bit 6 clear";
    enterReadings(w);
    // Storing right after reading gives back the same byte, so a read followed by a store does not
    // alter the configuration.
    EXPECT_EQ(storedConfig(w), 0x0B);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5521Window, DatenAuslesenWithAutomaticFrequencyShowsNoFrequency) {
    // The other values read as 0, including the maximum conductivity.
    values = {{2, 0x47}};
    Window w = openWindow(); // V2.31
    // The manual override comes first, because it enables the frequency frames and so lets the 1
    // kHz option be chosen. The read then has to undo both.
    click(w.get(), "Chk_Standartfreq");
    ASSERT_TRUE(get<QCheckBox>(w, "Chk_Standartfreq")->isChecked());
    click(w.get(), "Opt_1kHz");
    click(w.get(), "But_DatenLesen");
    EXPECT_FALSE(get<QCheckBox>(w, "Chk_Standartfreq")->isChecked()) << "bit 6 set";
    EXPECT_EQ(label(w, "Lbl_Tolleranz"), QStringLiteral("N/A"));
    for (const char* o : {"Opt_1kHz", "Opt_2_5kHz", "Opt_5kHz", "Opt_31_25kHz"})
        EXPECT_FALSE(get<QRadioButton>(w, o)->isChecked()) << o;
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_4bis20mA")->isChecked());
    EXPECT_TRUE(get<QRadioButton>(w, "Opt_mitTK")->isChecked());
    enterReadings(w);
    // Index 1 from the byte read survives, although no frequency is checked in the window and 1
    // kHz had been chosen before.
    EXPECT_EQ(storedConfig(w), 0x47);
}

TEST_F(V5521Window, InitialisierenUnlocksAndRefreshes) {
    Window w = openWindow();
    // Changed after the load, so the new label can come only from the read that the button
    // triggers.
    sim.setWord(13, 0x240);
    click(w.get(), "But_Init");
    EXPECT_EQ(sim.commands(), QStringList{unlock()} + kFirmwareRead);
    EXPECT_EQ(label(w, "Lbl_Firmware"), QStringLiteral("Firmware: V2.40"));
}

} // namespace
