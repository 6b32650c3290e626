/*
 * Checks the linear range window Frm_5281Linear from opening to exit. Opening reads the
 * instrument's words and fills the fields and the shared state. Programming checks the input,
 * sends the filter, the flags word and 33 table points with read-backs, and ends with T7. Outside
 * such runs a poller fetches the measured value, and dialogs get their context from the shared
 * state. Tests change the simulator before opening when the opening should see it, and afterwards
 * when only a later step should.
 */
#include "common/window_registry.h"
#include "link/poll_timer.h"
#include "support/display_5281_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Firmware 0x210 decides what is read: the response time comes from word 29, and word 28 is not
// read, so the bus address is 1. Of the two tables only the end words 62, 94, 95 and 127 are
// needed to show the range. The unlock comes after the reads.
TEST_F(Linear5281, LoadReadsSixteenBitWordsAndShowsTheRange) {
    auto w = openWindow();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5281Linear"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Programmieren eines Linearbereiches"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000"));
    EXPECT_TRUE(checked(w.get(), "Opt_V"));
    EXPECT_TRUE(checked(w.get(), "Opt_1P000"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              QStringLiteral("0.20V bis 1.00V entspricht 0.200 bis 1.000"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-2000 bis 10000 Teile möglich)"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
              QStringLiteral("Firmware: V2.10"));
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwind")->value(), 2);
    // Only the Modbus firmware has an address.
    EXPECT_FALSE(find_child<QLineEdit>(w.get(), "Txt_Adresse")->isVisible());
    EXPECT_FALSE(find_child<QLabel>(w.get(), "Lbl_Adresse")->isVisible());
    EXPECT_EQ(shared().display.g_bus_address, 1);
    EXPECT_EQ(shared().limits.g_contact_response_time, 8);
    EXPECT_DOUBLE_EQ(shared().output.g_output_min, 4.0);
    EXPECT_EQ(shared().limits.g_limit2, 700);
    EXPECT_EQ(word_log(sim.frames()),
              (QStringList{"r1", "r21", "r22", "r10", "r11", "r12", "r13", "r24", "r27", "r29",
                           "r62", "r94", "r95", "r127", "r23", unlock()}));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(boxes.shown().isEmpty());

    shared().options.g_language = 2;
    announce_language_change();
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-2000 to 10000 parts possible)"));
}

TEST_F(Linear5281, ProgrammingSendsTheWholeRunIn16BitWords) {
    auto w = openWindow();
    enterRange(w.get(), "Opt_V", "0", "1", "0", "1000");
    const QStringList log = programmed(w.get());

    // The filter goes to word 27, then word 1 is read, written and read back, and only then is the
    // table sent. The loop takes its values from the simulator and so proves the order; sample
    // values are checked further down.
    QStringList expected{unlock(), "w27=4", "r1", "w1=3", "r1"};
    for (int i = 0; i <= 32; ++i)
        expected << QStringLiteral("w%1=%2").arg(62 + i).arg(sim.word(62 + i))
                 << QStringLiteral("r%1").arg(62 + i)
                 << QStringLiteral("w%1=%2").arg(95 + i).arg(sim.word(95 + i))
                 << QStringLiteral("r%1").arg(95 + i);
    expected << "T7 0";
    EXPECT_EQ(log, expected);
    // A frame is a colon, the command, four hex digits and a checksum, the two's complement of the
    // character sum. T0001B adds up to 157 hex, so 57 is negated to A9; 001B is word 27.
    const QList<QByteArray> raw = sim.rawFrames();
    EXPECT_EQ(raw.at(1), QByteArray(":T0001BA9\r\n"));
    EXPECT_EQ(raw.at(2), QByteArray(":T10004B7\r\n"));
    EXPECT_EQ(raw.at(6), QByteArray(":T10003B8\r\n"));
    EXPECT_EQ(raw.last(), QByteArray(":T70000B5\r\n"));
    // Halves away from zero.
    const QList<qint32> in{sim.word(62), sim.word(63), sim.word(64), sim.word(65), sim.word(94)};
    const QList<qint32> out{sim.word(95), sim.word(96), sim.word(97), sim.word(98), sim.word(127)};
    // The input 0 to 1 V spans 10000 parts in 32 steps of 312.5, so 312.5 becomes 313 and 937.5
    // becomes 938. The output step is 1000 / 32 = 31.25, so 62.5 becomes 63 and 93.75 becomes 94.
    EXPECT_EQ(in, (QList<qint32>{0, 313, 625, 938, 10000}));
    EXPECT_EQ(out, (QList<qint32>{0, 31, 63, 94, 1000}));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

// The flags hold the kind of input in the high digit and the decimals in the low one, so 0x23 is
// mA with three decimals. 20 mA are 10000 parts, which makes 3.5 mA 1750. 0x13 marks volts at 1000
// parts per volt, so 10.3 V is 10300, whereas a 1 V range has flags 0x03 and 10000 parts per volt.
TEST_F(Linear5281, RangesByKind) {
    const struct {
        const char* kind;
        const char* ue;
        const char* oe;
        qint32 flagsLow; // -1: refused
        qint32 lastIn;   // word 94
        const char* box; // nullptr: none
        const char* title;
    } cases[] = {
        {"Opt_mA", "4", "20", 0x23, 10000, nullptr, nullptr},
        {"Opt_mA", "0", "3.5", 0x23, 1750,
         "Die Genauigkeit ist beim gewählten Eingangsbereich reduziert!",
         "Enger Bereich! --> reduzierte Genauigkeit"},
        {"Opt_V", "0", "10.3", 0x13, 10300, nullptr, nullptr},
        {"Opt_V", "0", "10.6", -1, 0,
         "Einer der Eingangswerte ist zu gross! Maximum 10.5V ist zulässig.",
         "Eingangsbereich nicht möglich!"},
        {"Opt_Hz", "0", "1000.5", -1, 0,
         "Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal 1000.0Hz Minimal "
         "0Hz möglich.",
         "Frequenz ausserhalb der Limiten!"},
        // Falling: its first points would not fit the 16-bit table words.
        {"Opt_Hz", "1000", "1", -1, 0,
         "Frequenz für diese Art der Messung ausserhalb der Limiten, Maximal 1000.0Hz Minimal "
         "0Hz möglich.",
         "Frequenz ausserhalb der Limiten!"},
    };
    for (const auto& c : cases) {
        auto w = openWindow();
        enterRange(w.get(), c.kind, c.ue, c.oe, "0", "1000");
        boxes.clear();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        const QStringList log = programmed(w.get());
        // A refused range must not even send the unlock, so its log is empty. Otherwise index 3 is
        // the write of the flags, after the unlock, the filter and the first read of word 1.
        if (c.flagsLow < 0) {
            EXPECT_TRUE(log.isEmpty()) << c.oe;
        } else {
            EXPECT_EQ(log.mid(3, 1), QStringList{QStringLiteral("w1=%1").arg(c.flagsLow)}) << c.oe;
            EXPECT_EQ(sim.word(94), c.lastIn) << c.oe;
            EXPECT_EQ(log.last(), QStringLiteral("T7 0")) << c.oe;
        }
        if (c.box) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.oe;
            EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown().at(0).title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.oe;
        }
    }
}

TEST_F(Linear5281, AnInputEndLeftInvalidStopsProgrammingBeforeTheFirstFrame) {
    expect_an_invalid_input_end_stops_before_the_first_frame();
}

// Word 23 goes out before the flags switch the kind; 131 is 0x83, the frequency kind with three
// decimals. Word 94 is scaled against the 1001 in word 23: 10000 * 1000 / 1001 = 9990.01, rounded
// to 9990.
TEST_F(Linear5281, FrequencyWritesItsFullScaleBeforeTheFlagsWord) {
    auto w = openWindow();
    click(w.get(), "Opt_Hz");
    const QStringList log = programmed(w.get());
    EXPECT_EQ(log.mid(0, 6), (QStringList{unlock(), "w27=4", "r1", "w23=1001", "w1=131", "r1"}));
    EXPECT_EQ(sim.word(94), 9990);
    EXPECT_EQ(log.last(), QStringLiteral("T7 0"));
}

// The simulator acknowledges the flags word without storing it, so only the second read of word 1
// can reveal the loss. Opt_10P00 changes the value to 2; with an unchanged value the read-back
// would match and the test would prove nothing.
TEST_F(Linear5281, AFlagsWordThatDoesNotReadBackStopsBeforeTheTable) {
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 1)
            return SimReply::ack(); // taken, not stored
        return std::nullopt;
    });
    click(w.get(), "Opt_10P00");
    boxes.answer(PromptAnswer::Ok);
    EXPECT_EQ(programmed(w.get()), (QStringList{unlock(), "w27=4", "r1", "w1=2", "r1"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral(
                  "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\n"
                  "Das Gerät kann bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

// Word 72 is the input of point 10 (62 + 10) and reads back wrong. Firmware 0x912 would get its
// bus address in word 28 after the table, so neither that write nor T7 may follow. The button has
// to be usable again for another try.
TEST_F(Linear5281, AFailedTablePointEndsTheRunWithoutAddressOrT7) {
    sim.setWord(24, 0x912); // with a bus address
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 72)
            return SimReply::data(-7);
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    const QStringList log = programmed(w.get());
    EXPECT_EQ(log.last(), QStringLiteral("r72"));
    EXPECT_FALSE(log.contains(QStringLiteral("T7 0")));
    for (const QString& op : log)
        EXPECT_FALSE(op.startsWith(QStringLiteral("w28")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

// The limits are checked before the decimals are cut: -2000.5 is reported as out of range,
// although cutting it would also give -2000. 12.7 is cut to 12 without a box.
TEST_F(Linear5281, DisplayFieldsTakeMinus2000To10000) {
    const struct {
        const char* typed;
        const char* shown;
        bool told;
    } cases[] = {
        {"-2000.5", "-2000", true}, {"12.7", "12", false},    {"-2000", "-2000", false},
        {"10000", "10000", false},  {"10001", "10000", true}, {"-20000", "-2000", true},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        boxes.clear();
        if (c.told)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_WertUA", QString::fromUtf8(c.typed));
        EXPECT_EQ(text(w.get(), "Txt_WertUA"), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(boxes.shown().size(), c.told ? 1 : 0) << c.typed;
        if (c.told) {
            EXPECT_EQ(boxes.shown().at(0).text,
                      QStringLiteral("Der Wert Ausgang Minimum liegt ausserhalb des möglichen "
                                     "Bereiches, er wird angepasst"));
            EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Wert wird angepasst"));
        }
    }
}

// The measured value is 1234 and the decimals place the point, so 2 gives 12.34; with 4 the field
// is empty. The timer's interval is 3000 ms, but calling poll_now directly saves the wait.
TEST_F(Linear5281, PollShowsTheMeasuredValueByItsDecimals) {
    auto w = openWindow();
    const struct {
        qint32 decimals;
        const char* shown;
    } cases[] = {{0, "1234"}, {1, "123.4"}, {2, "12.34"}, {3, "1.234"}, {4, ""}};
    for (const auto& c : cases) {
        decimals = c.decimals;
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_EQ(sim.commands(), (QStringList{"T9 0000", "TA 0000"}));
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QString::fromUtf8(c.shown)) << c.decimals;
    }
    EXPECT_EQ(poller(w.get())->interval(), 3000);
}

// poll_now returns true when a poll was run, even if it failed. The first poll puts 12.34 in the
// field, so the empty field afterwards shows that an old value is not left standing.
TEST_F(Linear5281, AFailedPollEmptiesTheValue) {
    auto w = openWindow();
    ASSERT_TRUE(poller(w.get())->poll_now());
    ASSERT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("12.34"));
    link().timing().reply_ms = 2;
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // stay online
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_TRUE(text(w.get(), "Txt_Messwert").isEmpty());
}

// Firmware 0x101 is older than the 1.02 named in the text, so the poll sends nothing and shows
// this hint instead of a value.
TEST_F(Linear5281, OldFirmwareAndDemoMode) {
    sim.setWord(24, 0x101);
    {
        auto w = openWindow();
        sim.clearLog();
        ASSERT_TRUE(poller(w.get())->poll_now());
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Ab Ver. 1.02"));
    }
    // In demo mode the value polled is made of demo values.
    shared().link.g_demo_mode = true;
    // The first window was closed at the end of its block, so this one is in demo mode from its
    // opening on.
    auto w = openWindow();
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), QStringLiteral("Demo"));
    programmed(w.get());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDemoDone);
}

TEST_F(Linear5281, NoPollWhileADialogIsOpenOrAPollRuns) {
    stub_window(QStringLiteral("Frm_Signalausgang"));
    auto w = openWindow();
    // Starting as true makes the test fail as well if the callback does not run at all.
    bool ranInDialog = true;
    host.onShow(QStringLiteral("Frm_Signalausgang"),
                [&](QDialog*) { ranInDialog = poller(w.get())->poll_now(); });
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Strom");
    EXPECT_FALSE(ranInDialog);

    // A tick that comes while a poll waits for its answer starts nothing.
    bool ranInPoll = true;
    // The handler runs while the outer poll waits, so poll_now is called from inside itself. The
    // inner call returns false, and the log holds one T9 and one TA instead of two.
    sim.onCommand(QStringLiteral("T9"), [&](const SimFrame&) {
        ranInPoll = poller(w.get())->poll_now();
        return std::optional<SimReply>(SimReply::data(1234, "T9"));
    });
    sim.clearLog();
    ASSERT_TRUE(poller(w.get())->poll_now());
    EXPECT_FALSE(ranInPoll);
    EXPECT_EQ(sim.commands(), (QStringList{"T9 0000", "TA 0000"}));
}

// The stored 200 is limited to 127 on reading. Typed values are rounded with halves to the even
// number: 12.5 gives 12 and 13.5 gives 14, without a box. The row with 42 must stay last, because
// the programming after the loop expects it in word 28.
TEST_F(Linear5281, TheModbusFirmwareHasABusAddress) {
    sim.setWord(24, 0x912);
    sim.setWord(28, 200);
    auto w = openWindow();
    QLineEdit* address = find_child<QLineEdit>(w.get(), "Txt_Adresse");
    EXPECT_TRUE(address->isVisible());
    EXPECT_EQ(address->text(), QStringLiteral("127"));
    EXPECT_EQ(shared().display.g_bus_address, 127);

    const struct {
        const char* typed;
        qint32 stored;
        const char* shown;
        const char* title; // nullptr: no box
    } cases[] = {
        {"12.5", 12, "12", nullptr},          {"13.5", 14, "14", nullptr},
        {"0", 1, "1", "Wert wird angepasst"}, {"200", 127, "127", "Wert wird angepasst"},
        {"x", 1, "1", "Ungültige Eingabe"},   {"42", 42, "42", nullptr},
    };
    for (const auto& c : cases) {
        boxes.clear();
        if (c.title)
            boxes.answer(PromptAnswer::Ok);
        enter_text(address, QString::fromUtf8(c.typed));
        EXPECT_EQ(shared().display.g_bus_address, c.stored) << c.typed;
        EXPECT_EQ(address->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.title) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(boxes.shown().at(0).text,
                      QStringLiteral("Die Einganbe im Feld Adresse ist ungültig"));
            EXPECT_EQ(boxes.shown().at(0).title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.typed;
        }
    }
    const QStringList log = programmed(w.get());
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"w28=42", "T7 0"}));
}

// Words 95 and 1 change after the window has opened, so the dialog gets the right values only if
// the click reads them again. The callback copies the context, which shows that it is complete by
// the time the dialog is shown.
TEST_F(Linear5281, TheLimitDialogGetsTheV5281Context) {
    stub_window(QStringLiteral("Frm_Grenzwerte"));
    LimitDialogContext seen;
    host.onShow(QStringLiteral("Frm_Grenzwerte"), [&](QDialog*) { seen = shared().limits; });
    auto w = openWindow();
    sim.setWord(95, -1999);
    sim.setWord(1, 0x0302);
    sim.clearLog();
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(word_log(sim.frames()), (QStringList{"r95", "r127", "r1"}));
    ASSERT_EQ(host.opened(), QStringList{"Frm_Grenzwerte"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_Grenzwerte")), QStringLiteral("Frm_5281Linear"));
    EXPECT_EQ(seen.g_device_type, 5281);
    EXPECT_EQ(seen.g_limit_lower, -1999);
    EXPECT_EQ(seen.g_limit_upper, 1000);
    EXPECT_EQ(seen.g_limit1, 500);
    EXPECT_EQ(seen.g_limit_hyst2, 6);
    EXPECT_EQ(seen.g_contact_response_time_addr, 29);
    EXPECT_EQ(shared().instrument.g_config_word, 0x0302);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);

    // Without a range only the box, no question and no dialog.
    sim.setWord(95, 1000);
    // Words 95 and 127 are both 1000 now. A range without a span counts as not programmed.
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(host.opened().size(), 1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Das Gerät besitzt momentan noch keinen gültigen Messbereich. "
                             "Programmieren Sie zuerst einen Messbereich"));
}

// Each pass sets one of the two offline flags and clears the other, so both are tested apart. The
// fields show fixed ranges, 0 to 1.000 and 0 to 10000, and the limit dialog gets the same 0 and
// 10000 as its limits.
TEST_F(Linear5281, OfflineTheWindowJudgesNoInstrumentAndOpensTheLimitDialog) {
    // Without a port every read gives 0, in demo mode the demo values: no
    // range, firmware or valid range of an instrument is concluded from them.
    stub_window(QStringLiteral("Frm_Grenzwerte"));
    LimitDialogContext seen;
    host.onShow(QStringLiteral("Frm_Grenzwerte"), [&](QDialog*) { seen = shared().limits; });
    for (const bool noPort : {true, false}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = openWindow();
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), QStringLiteral("Demo"));
        EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(),
                  QStringLiteral("Firmware: Demo"));
        EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.000"));
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("1.000"));
        EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("10000"));
        EXPECT_TRUE(boxes.shown().isEmpty());
        // The limit contacts are asked for, not refused for an invalid range.
        boxes.answer(PromptAnswer::Yes);
        click(w.get(), "But_Grenzwerte");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Bereich programmiert ?"));
        EXPECT_EQ(host.opened().last(), QStringLiteral("Frm_Grenzwerte"));
        EXPECT_EQ(seen.g_limit_lower, 0);
        EXPECT_EQ(seen.g_limit_upper, 10000);
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

// Here word 28 is the response time, while firmware 0x912 keeps its bus address there. The shared
// state therefore has to carry the address of the word along with its value.
TEST_F(Linear5281, Firmware107KeepsItsResponseTimeInWord28) {
    sim.setWord(24, 0x107);
    sim.setWord(28, 32);
    stub_window(QStringLiteral("Frm_Grenzwerte"));
    auto w = openWindow();
    EXPECT_EQ(shared().limits.g_contact_response_time, 32);
    boxes.answer(PromptAnswer::Yes);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(shared().limits.g_contact_response_time_addr, 28);
}

// The callback plays the user's choice by setting g_temp_range_class to 4, which the window turns
// into -50 to +130 °C. With one decimal the display counts tenths, so the ends are -500 and 1300.
// The factor is captured inside the callback to show that Opt_100P0 was selected before the dialog
// appeared.
TEST_F(Linear5281, TheTemperatureOptionBuildsTenthsOfADegree) {
    stub_window(QStringLiteral("Frm_Tempsensor"));
    double factor = 0;
    host.onShow(QStringLiteral("Frm_Tempsensor"), [&](QDialog*) {
        factor = shared().temperature.g_temperature_factor;
        shared().temperature.g_temp_range_class = 4;
    });
    auto w = openWindow();
    ASSERT_TRUE(checked(w.get(), "Opt_1P000"));
    click(w.get(), "Opt_temp");
    EXPECT_EQ(host.opened(), QStringList{"Frm_Tempsensor"});
    EXPECT_DOUBLE_EQ(factor, 1.0) << "XXX . X chosen before the dialog";
    EXPECT_TRUE(checked(w.get(), "Opt_100P0"));
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_1P000")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), QStringLiteral("-50°C ... +130°C"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("-500"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1300"));
    EXPECT_TRUE(text(w.get(), "Txt_WertUE").isEmpty());
}

TEST_F(Linear5281, SpeedBarFirmwareFixAndExit) {
    stub_window(QStringLiteral("Frm_5376Firmwarefix"));
    auto w = openWindow();
    // The filter is 2 to the power of the bar's position, so 6 gives 64. A filter of 4 accordingly
    // puts the bar at 2 on opening.
    find_child<QScrollBar>(w.get(), "Scr_Geschwind")->setValue(6);
    EXPECT_EQ(shared().instrument.g_display_filter, 64);
    sim.clearLog();
    QTest::keyPress(w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.opened(), QStringList{"Frm_5376Firmwarefix"});
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5376Firmwarefix")), QStringLiteral("Frm_5281Linear"));
    EXPECT_TRUE(sim.frames().isEmpty());

    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(w->isVisible());
}

// The registry is asked by name, so the spelling here must match the names under which the windows
// are opened.
TEST_F(Linear5281, IsRegisteredWithItsMainWindow) {
    for (const char* name : {"Frm_5281", "Frm_5281Linear", "Frm_5281Initialisieren", "Frm_Tolmo",
                             "Frm_5376Firmwarefix"})
        EXPECT_TRUE(window_registry().has(QString::fromUtf8(name))) << name;
}

} // namespace
