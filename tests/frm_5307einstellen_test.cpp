/*
 * Checks the V5307 settings window against a simulated device, from loading through editing to
 * programming and the limit dialog. Opening the window loads the device's words into the controls,
 * and But_Programmieren writes seven words back in one change. The configuration in word 1 is also
 * kept in shared().instrument, and the limit dialog takes its context from shared().limits, so
 * tests look there to see that window and dialog agree. Where the device falls silent, the queued
 * answers must follow the order of the boxes: the link's offer of demo mode first, then the
 * window's own error.
 */
#include "instruments/conductivity/frm_5307einstellen.h"

#include "common/shared.h"
#include "support/settings_window_fixture.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class V5307Settings : public SettingsWindowTest {
protected:
    // A V5307 as it leaves the factory, firmware 2.05.
    void factory_words() {
        // Values are stored as scaled whole numbers: 250 in word 2 is 25.0 °C, 225 in word 6 is a
        // slope of 2.25 and 2000 in word 39 is 20.00 mA. The firmware in word 36 reads digit by
        // digit in hex, so 0x205 is 2.05. A test that needs another value overwrites it after this
        // call and before opening the window.
        set_words({{1, 0x16},
                   {2, 250},
                   {6, 225},
                   {5, 1010},
                   {35, 2000},
                   {38, 400},
                   {39, 2000},
                   {36, 0x205}});
    }
};

TEST_F(V5307Settings, DemoLoadShowsTheDemoValues) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5307Einstellen>();
    auto* range = find_child<QRadioButton>(w.get(), "Opt_20mSC1");
    EXPECT_TRUE(range->isChecked());
    EXPECT_EQ(range->text(), "0 ... 20mS    C=1.0");
    // The demo load also fills the shared configuration word, with the same 0x16 that
    // factory_words() uses.
    EXPECT_EQ(shared().instrument.g_config_word, 0x16);
    expect_meter_demo_values(w.get());
    EXPECT_TRUE(shown(w.get(), "Fra_Stromausgangneu"));
    EXPECT_FALSE(shown(w.get(), "Fra_Stromausgang"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Firmware")->text(), "Firmware: 2.05");
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x205);

    boxes.answer(PromptAnswer::Ok);
    // Programming stays available in demo mode, but it ends in a message saying that nothing was
    // written instead of the usual success text.
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Demo Modus: es wurde nichts ins Gerät programmiert."});
}

TEST_F(V5307Settings, AnErasedConfigurationBecomes20mSWithPt100) {
    factory_words();
    sim.setWord(1, 0xFFFF);
    auto w = open<Frm_5307Einstellen>();
    EXPECT_TRUE(checked(w.get(), "Opt_20mSC1"));
    // The whole word is replaced, not just its range. Had the other bits of 0xFFFF stayed, bit
    // 0x20 would mean manual temperature and bit 0x40 the 4 to 20 mA output, and the two checks
    // below would fail.
    EXPECT_EQ(shared().instrument.g_config_word, 0x16);
    EXPECT_TRUE(checked(w.get(), "Chk_Pt100"));
    EXPECT_TRUE(checked(w.get(), "Opt_0_20mA"));
}

TEST_F(V5307Settings, TheOutputLayoutFollowsTheFirmware) {
    // The layout changes between 0x204 and 0x205. Bit 0x40 selects 4 to 20 mA on both sides of
    // that step, so the last case expects the option to be set even though the old frame is
    // hidden.
    const struct {
        qint32 firmware;
        qint32 config;
        bool free;
        const char* output;
    } cases[] = {
        {0x204, 0x16 | 0x40, false, "Opt_4_20mA"},
        {0x204, 0x16, false, "Opt_0_20mA"},
        {0x205, 0x16 | 0x40, true, "Opt_4_20mA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        factory_words();
        sim.setWord(36, c.firmware);
        sim.setWord(1, c.config);
        auto w = open<Frm_5307Einstellen>();
        EXPECT_EQ(shown(w.get(), "Fra_Stromausgang"), !c.free);
        EXPECT_EQ(shown(w.get(), "Fra_Stromausgangneu"), c.free);
        EXPECT_EQ(shown(w.get(), "Txt_Imin"), c.free);
        EXPECT_EQ(shown(w.get(), "Lbl_Firmware"), c.free);
        EXPECT_TRUE(checked(w.get(), c.output));
    }
}

TEST_F(V5307Settings, ProgrammingWritesTheSevenWordsInOneChange) {
    factory_words();
    auto w = open<Frm_5307Einstellen>();
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // The words go out in the order 1, 2, 6, 5, 35, 38, 39, with the last three logged as 0023,
    // 0026 and 0027 in hex. One unlock and one T7 enclose all seven, and the failure tests below
    // depend on this order.
    EXPECT_EQ(sim.commands(),
              QStringList({unlock(), "T0 0001", "T1 0016", "T0 0002", "T1 00FA", "T0 0006",
                           "T1 00E1", "T0 0005", "T1 03F2", "T0 0023", "T1 07D0", "T0 0026",
                           "T1 0190", "T0 0027", "T1 07D0", "T7 0000"}));
    // B4 is the checksum: the characters T10016 add up to 0x14C, and the two's complement of the
    // low byte 0x4C is B4.
    EXPECT_TRUE(sim.rawFrames().contains(":T10016B4\r\n"));
    EXPECT_TRUE(sim.rawFrames().contains(":T100FA94\r\n"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Neue Werte programmiert");
    EXPECT_EQ(boxes.shown()[0].title, "Werte programmiert!");
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V5307Settings, EditsReachTheirWords) {
    factory_words();
    sim.setWord(2, 1250); // 125.0 °C: kept, not cut to 120.0
    auto w = open<Frm_5307Einstellen>();
    EXPECT_EQ(text(w.get(), "Txt_Temperatur"), "125.0");
    click(w.get(), "Opt_200mSC10");
    click(w.get(), "Chk_Pt100"); // manual temperature
    EXPECT_TRUE(find_child<QLineEdit>(w.get(), "Txt_Temperatur")->isEnabled());
    enter_text(w.get(), "Txt_Steilheit", "2.125");
    enter_text(w.get(), "Txt_ILimit", "5"); // no lower bound from the maximum here
    enter_text(w.get(), "Txt_Imin", "4.567");
    EXPECT_EQ(text(w.get(), "Txt_Imin"), "4.57");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(written(), QList<int>({1, 2, 6, 5, 35, 38, 39}));
    // 0x19 is the range just chosen, and 0x20 marks the manual temperature that comes with
    // unchecking Chk_Pt100.
    EXPECT_EQ(sim.word(1), 0x19 | 0x20);
    EXPECT_EQ(sim.word(2), 1250);
    // 2.125 * 100 is 212.5, and the word is expected to hold 212, not 213.
    EXPECT_EQ(sim.word(6), 212);
    EXPECT_EQ(sim.word(35), 500);
    // 4.567 was rounded to 4.57 on leaving the field, and the word agrees with the text shown.
    // Cutting off the digits would have given 456.
    EXPECT_EQ(sim.word(38), 457);
    EXPECT_TRUE(boxes.texts().contains("Neue Werte programmiert"));
}

TEST_F(V5307Settings, AWriteFailingHalfwayStopsTheRun) {
    factory_words();
    auto w = open<Frm_5307Einstellen>();
    sim.clearLog();
    // The select of word 6 is still answered; its write is not. Word 6 is third in the run, so
    // words 1 and 2 are already in the device by then.
    never_answer(sim, "T1", {6});
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(written(), QList<int>({1, 2}));
    // After a failed write the run ends at once: it neither goes on to word 5 nor closes the
    // change with T7.
    EXPECT_FALSE(sim.commands().contains("T7 0000"));
    EXPECT_FALSE(sim.commands().contains("T0 0005"));
    ASSERT_EQ(boxes.shown().size(), 2);
    // The second paragraph of the message is there because two words had been written before the
    // failure.
    EXPECT_EQ(boxes.shown()[1].text, "Fehler Timeout Kommunikation\n\nDas Gerät kann bereits einen "
                                     "Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    EXPECT_FALSE(boxes.texts().contains("Neue Werte programmiert"));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V5307Settings, DemoModeChosenInTheMiddleOfProgrammingIsNoSuccess) {
    factory_words();
    auto w = open<Frm_5307Einstellen>();
    sim.clearLog();
    // The device takes word 1 and then goes quiet, so the next command, the select of word 2, is
    // the one that brings up the offer.
    fall_silent_after_write(sim, 1);
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok); // the run's failure
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(written(), QList<int>({1}));
    QStringList commands = sim.commands();
    // The unanswered select may be logged more than once. Dropping repeats keeps the first
    // occurrences in order, so the comparison does not depend on the number of tries.
    commands.removeDuplicates();
    EXPECT_EQ(commands, QStringList({unlock(), "T0 0001", "T1 0016", "T0 0002"}))
        << "nothing sent after the choice";
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Demo Modus oder Fehler Kommunikation");
    // Word 1 went in before the choice.
    EXPECT_EQ(boxes.shown()[1].text,
              "Demo Modus gewählt: die Werte wurden nicht ins Gerät programmiert.\n\nDas Gerät "
              "kann bereits einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    EXPECT_FALSE(boxes.texts().contains("Neue Werte programmiert"));
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V5307Settings, AFailedLoadReadIsToldOnceAndRefusesProgramming) {
    factory_words();
    never_answer(sim, "T2", {6, 5});
    boxes.answer(PromptAnswer::Cancel); // word 6: stay online
    boxes.answer(PromptAnswer::Ok);     // told once
    boxes.answer(PromptAnswer::Cancel); // word 5: stay online, nothing more told
    auto w = open<Frm_5307Einstellen>();
    const QStringList told = boxes.texts();
    EXPECT_EQ(told.count("Fehler Timeout Kommunikation"), 1);
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::None);
    // The boxes for words 5 and 6 do not hold device values, and programming would write them back
    // as if they did.
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Imax"), "20.00") << "the load went on";
}

TEST_F(V5307Settings, TheLimitDialogShowsTheRangeChosenHere) {
    const struct {
        qint32 config;
        const char* choose; // a range chosen before, or none
        const char* lower;
        const char* upper;
        const char* limit1;
    } cases[] = {
        {0x03, nullptr, "0.000", "2.000", "0.500"},
        {0x19, nullptr, "0.0", "200.0", "50.0"},
        {0x19, "Opt_2000uSC1", "0", "2000", "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        factory_words();
        set_words({{1, c.config}, {3, 500}, {4, 2500}});
        // Another window left a device type with a response-time bar.
        shared().limits.g_device_type = 5281;
        auto w = open<Frm_5307Einstellen>();
        if (c.choose)
            click(w.get(), c.choose);
        sim.clearLog();
        QStringList seen;
        host.onShow("Frm_Grenzwerte", [&](QDialog* d) {
            seen << find_child<QLabel>(d, "Lbl_Limitunten")->text()
                 << find_child<QLabel>(d, "Lbl_Limitoben")->text() << text(d, "Txt_Gw1")
                 << text(d, "Txt_Gw2");
            EXPECT_FALSE(shown(d, "Scr_Geschwindigkeit"));
            EXPECT_FALSE(enabled(d, "Txt_Hy1"));
        });
        click(w.get(), "But_Grenzwerte");
        // The same raw 500 shows as 0.500, 50.0 or 500, because the range decides where the
        // decimal point goes. The full scale is 2000 in all three cases. The fourth text is left
        // out here; the second limit is checked through g_limit2 below.
        EXPECT_EQ(seen.mid(0, 3), QStringList({c.lower, c.upper, c.limit1}));
        EXPECT_EQ(sim.commands(), QStringList({"T0 0003", "T2 0000", "T0 0004", "T2 0000"}));
        const LimitDialogContext& limits = shared().limits;
        EXPECT_EQ(limits.g_device_type, 0);
        EXPECT_EQ(limits.g_limit2, 2000) << "clamped to the upper end";
        // The lock explains the disabled Txt_Hy1 seen in the dialog.
        EXPECT_TRUE(limits.g_hysteresis_locked);
        EXPECT_EQ(limits.g_limit_hyst1, 5);
        EXPECT_EQ(std::make_pair(limits.g_limit_addr1, limits.g_limit_addr2), std::make_pair(3, 4));
    }
}

TEST_F(V5307Settings, TheLimitDialogProgramsWordOneAsChosenHere) {
    factory_words();
    auto w = open<Frm_5307Einstellen>();
    click(w.get(), "Opt_200uSC1");
    host.onShow("Frm_Grenzwerte", [this](QDialog* d) {
        click(d, "Chk_RelGW1");
        // Cleared inside the handler, after the limits were read, so that what remains is the
        // dialog's own programming.
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(d, "But_Programm");
    });
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(written(), QList<int>({1, 3, 4}));
    // 0x11 is the 200uSC1 range, chosen in the window but not yet programmed, and 0x400 comes from
    // Chk_RelGW1. The dialog writes both together, as they share word 1.
    EXPECT_EQ(sim.word(1), 0x11 | 0x400);
    EXPECT_EQ(shared().instrument.g_config_word, 0x11 | 0x400) << "kept for the next programming";
}

TEST_F(V5307Settings, AFailedLimitReadIsToldAndTakesNoOtherWordsValue) {
    factory_words();
    auto w = open<Frm_5307Einstellen>();
    // A marker planted before the read fails. It must still be there afterwards; any other number
    // would mean that a different reply was taken for word 3.
    shared().limits.g_limit1 = 123;
    never_answer(sim, "T2", {3});
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Grenzwerte");
    EXPECT_EQ(host.opened(), QStringList{"Frm_Grenzwerte"}) << "the dialog opens all the same";
    EXPECT_EQ(boxes.shown().last().title, "Fehler Kommunikation");
    EXPECT_EQ(shared().limits.g_limit1, 123);
}

TEST_F(V5307Settings, AltPProgramsTheSlopeAsTypedAndChecked) {
    set_words({{1, 0x16}, {5, 1000}, {6, 225}, {36, 0x205}});
    auto w = open<Frm_5307Einstellen>();
    auto* slope = find_child<QLineEdit>(w.get(), "Txt_Steilheit");
    // The cases share one window, so their order matters: the first leaves 440 in word 6, and the
    // invalid text of the second must still end at 225. The entry 9 is cut to the upper bound,
    // 8.00.
    const struct {
        const char* typed;
        qint32 word;
        const char* box; // the field's check, before the run
    } cases[] = {
        {"4.4", 440, nullptr},
        {"abc", 225, "Nur Werte zwischen 0.00 und 8.00 möglich!"},
        {"9", 800, "Die eingegebene Temperatursteilheit ist zu hoch, sie wird angepasst!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        sim.clearLog();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        // Queued after the answer to the field's check, since that box comes first.
        boxes.answer(PromptAnswer::Ok); // "Neue Werte programmiert"
        // Typed without leaving the field, then the button's shortcut.
        type_into(slope, QString::fromUtf8(c.typed));
        // The shortcut is sent to the field, which still has the focus. The typed text therefore
        // has to be taken over and checked by the button's action, without the usual leaving of
        // the field.
        QTest::keyClick(slope, Qt::Key_P, Qt::AltModifier);
        if (c.box) {
            // The corrected entry ends that press; the next acts on it.
            QTest::qWait(250);
            // The wait gives a delayed run time to show itself. The rejected entry must have
            // stopped the first press before anything was sent.
            EXPECT_TRUE(sim.frames().isEmpty());
            QTest::keyClick(slope, Qt::Key_P, Qt::AltModifier);
        }
        // The run is not finished when the key press returns, so the test waits until the queued
        // answers are used up. Reading word 6 earlier could still find the old value.
        ASSERT_TRUE(wait_until([&] { return !boxes.pending(); }));
        EXPECT_EQ(sim.word(6), c.word);
        EXPECT_TRUE(written().contains(6));
        const QStringList expected =
            c.box ? QStringList{QString::fromUtf8(c.box), "Neue Werte programmiert"}
                  : QStringList{"Neue Werte programmiert"};
        EXPECT_EQ(boxes.texts(), expected);
        // The field shows the value that was written, with two decimals: 440 appears as 4.40.
        EXPECT_EQ(slope->text(), QString::number(c.word / 100.0, 'f', 2));
    }
}

} // namespace
