/*
 * Drives the V6307 settings window against a simulated instrument and checks what it shows, sends
 * and writes. A test plants the device words, opens the window, which reads them, then acts on
 * controls by name and compares the simulator's command log or its words afterwards. Message boxes
 * take their answers from a queue, so an answer has to be queued before the action that raises the
 * box. The log is cleared before an action whose commands are compared, because loading also sends
 * commands.
 */
#include "instruments/conductivity/frm_6307einstellen.h"

#include "common/shared.h"
#include "instruments/conductivity/v6307_ranges.h"
#include "support/settings_window_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class V6307Settings : public SettingsWindowTest {
protected:
    // Plants a complete, valid set of words, so that a test varies just the two that matter to it.
    // Values are scaled integers: 250 in word 129 shows as 25.0, 1010 in word 130 as 1.010. Bits 4
    // to 6 of the option word hold the range code, so 0x40 is code 4, 2000 uS.
    void words(qint32 optionWord, qint32 cellConstant) {
        set_words({{0, 0x6307},
                   {39, optionWord},
                   {60, cellConstant},
                   {129, 250},
                   {128, 225},
                   {130, 1010},
                   {131, 2000},
                   {21, 400},
                   {22, 2000},
                   {24, 0x105}});
    }

    // What programming writes to the option word and the cell-constant word.
    std::pair<qint32, qint32> programmed(QWidget* w) {
        // The result is read from the simulator's words, not from the log, so it also holds the
        // old value if nothing was written.
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programmieren");
        return {sim.word(39), sim.word(60)};
    }

    // The range options enabled, as their codes.
    static QList<int> enabled_ranges(QWidget* w) {
        QList<int> out;
        // The codes come out in the order of the table, and the expected lists rely on that order.
        for (const OptionChoice& r : kV6307Ranges)
            if (find_child<QRadioButton>(w, r.option)->isEnabled())
                out << r.code;
        return out;
    }
};

TEST_F(V6307Settings, DemoLoad) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6307Einstellen>();
    EXPECT_TRUE(checked(w.get(), "Opt_2000uS"));
    EXPECT_TRUE(checked(w.get(), "Opt_C1"));
    EXPECT_EQ(enabled_ranges(w.get()), QList<int>({2, 3, 4, 5}));
    expect_meter_demo_values(w.get());
    EXPECT_EQ(shared().instrument.g_firmware_version, 517);
    // 0x40 is range code 4 and so agrees with the 2000 uS option selected above. The device type
    // stays 0 because no identity is read in demo mode.
    EXPECT_EQ(shared().limits.g_option_word, 0x40);
    EXPECT_EQ(shared().limits.g_device_type, 0);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6307Settings, WithoutAPortEveryWordReadsZero) {
    shared().link.g_no_port = true;
    auto w = open<Frm_6307Einstellen>();
    EXPECT_TRUE(checked(w.get(), "Opt_2000uS"));
    EXPECT_TRUE(checked(w.get(), "Opt_C1"));
    // Zero words are shown as zeros except for the factor, which appears as 0.500 instead of
    // 0.000.
    expect_texts(w.get(), {{"Txt_Temperatur", "0.0"},
                           {"Txt_Steilheit", "0.00"},
                           {"Txt_Sondenfaktor", "0.500"},
                           {"Txt_ILimit", "0.00"},
                           {"Txt_Imin", "0.00"},
                           {"Txt_Imax", "0.00"}});
}

TEST_F(V6307Settings, RangeAndCellConstantByTheMatrix) {
    const struct {
        // The word is planted as read, and writes39 and writes60 are what programming makes of it.
        // In the second case 0x13 counts as cell code 3 and goes back as plain 3. In the third,
        // 0x87 has range code 0, so 0x40 is added and 0xC7 results, with bit 7 and the low three
        // bits kept.
        qint32 optionWord;
        qint32 word60;
        const char* range; // selected after the load
        const char* cell;
        QList<int> enabled;
        qint32 writes39;
        qint32 writes60;
    } cases[] = {
        // C = 0.01 does not allow 2000 uS: 200 uS takes its place.
        {0x40, 1, "Opt_200uS", "Opt_C001", {1, 2, 3}, 0x30, 1},
        {0x53, 0x13, "Opt_20mS", "Opt_C1", {2, 3, 4, 5}, 0x53, 3},
        // No cell constant: 2000 uS with C = 1; the other bits stay.
        {0x87, 0, "Opt_2000uS", "Opt_C1", {2, 3, 4, 5}, 0xC7, 3},
        {0x20, 0xFFFF, "Opt_2000uS", "Opt_C1", {2, 3, 4, 5}, 0x40, 3},
        // Range codes 0 and 7 select none and are written back as read.
        {0x71, 2, nullptr, "Opt_C01", {1, 2, 3, 4}, 0x71, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.optionWord);
        words(c.optionWord, c.word60);
        auto w = open<Frm_6307Einstellen>();
        // A null range means that no option may be checked; testing it first keeps the null
        // pointer out of the string comparison.
        for (const OptionChoice& r : kV6307Ranges)
            EXPECT_EQ(checked(w.get(), r.option), c.range && QString(r.option) == c.range)
                << r.option;
        EXPECT_TRUE(checked(w.get(), c.cell));
        EXPECT_EQ(enabled_ranges(w.get()), c.enabled);
        // A replaced range exists only in the window until programming: with 0x40 planted and 200
        // uS shown, the device still holds 0x40.
        EXPECT_EQ(sim.word(39), c.optionWord) << "nothing written at load";
        EXPECT_EQ(programmed(w.get()), std::make_pair(c.writes39, c.writes60));
    }
}

TEST_F(V6307Settings, ChoosingACellConstantReplacesARangeItDoesNotAllow) {
    words(0x20, 3); // 0 ... 20uS, C = 1
    auto w = open<Frm_6307Einstellen>();
    click(w.get(), "Opt_C10");
    EXPECT_TRUE(checked(w.get(), "Opt_200uS"));
    EXPECT_EQ(enabled_ranges(w.get()), QList<int>({3, 4, 5, 6}));
    click(w.get(), "Opt_200mS");
    click(w.get(), "Chk_Pt100"); // manual temperature: bit 7
    // Range code 6 gives 0x60, and bit 7 adds 0x80, which makes 0xE0; cell code 4 stands for C =
    // 10.
    EXPECT_EQ(programmed(w.get()), std::make_pair(0xE0, 4));
}

TEST_F(V6307Settings, ProgrammingWritesTheEightWordsInOneChange) {
    words(0x40, 3);
    sim.setWord(129, 1250); // 125.0 °C stays 125.0
    auto w = open<Frm_6307Einstellen>();
    EXPECT_EQ(text(w.get(), "Txt_Temperatur"), "125.0");
    // The maximum is entered first, because the limit typed next is raised to it: 10 becomes
    // 15.00, not the 20.00 loaded at the start.
    enter_text(w.get(), "Txt_Imax", "15");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_ILimit", "10"); // never below the maximum shown
    EXPECT_EQ(text(w.get(), "Txt_ILimit"), "15.00");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // One unlock opens the change and one T7 ends it. Between them each word takes a T0 with its
    // address and a T1 with its value, both in hexadecimal: 0027 is word 39, and 04E2 is 1250, the
    // temperature in tenths.
    EXPECT_EQ(sim.commands(),
              QStringList({unlock(), "T0 0027", "T1 0040", "T0 003C", "T1 0003", "T0 0081",
                           "T1 04E2", "T0 0080", "T1 00E1", "T0 0082", "T1 03F2", "T0 0083",
                           "T1 05DC", "T0 0015", "T1 0190", "T0 0016", "T1 05DC", "T7 0000"}));
    EXPECT_EQ(boxes.shown().last().text, "Neue Werte programmiert");
    EXPECT_EQ(boxes.shown().last().title, "Werte programmiert!");
}

TEST_F(V6307Settings, AFailedIdentityReadIsToldAndTheLoadGoesOn) {
    words(0x40, 3);
    never_answer(sim, "T2", {0});
    // Answers are used in the order queued: Cancel goes to the link's own prompt, Ok to the
    // window's message, which is therefore the one at index 1.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_6307Einstellen>();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, "Fehler Timeout Kommunikation");
    EXPECT_EQ(boxes.shown()[1].title, "Fehler Kommunikation");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::None);
    // Word 0 is not written back: programming stays possible.
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Sondenfaktor"), "1.010");
}

TEST_F(V6307Settings, AFailedReadOfAWrittenWordRefusesProgramming) {
    words(0x40, 3);
    // Word 60 is among those programming writes back, so without its reading the window has no
    // valid value to write and keeps the button disabled.
    never_answer(sim, "T2", {60});
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_6307Einstellen>();
    EXPECT_EQ(boxes.texts().count("Fehler Timeout Kommunikation"), 1);
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V6307Settings, BeendenEndsTheChangeWithOneT7) {
    words(0x40, 3);
    auto w = open<Frm_6307Einstellen>();
    sim.clearLog();
    click(w.get(), "But_beenden");
    EXPECT_EQ(sim.commands(), QStringList{"T7 0000"});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(V6307Settings, TheLimitDialogByIdentity) {
    const struct {
        qint32 identity;
        qint32 config;
        const char* upper; // by the range here (0x6307) or by word 1 (0x6507)
    } cases[] = {{0x6307, 0x02, "200.0"}, {0x6507, 0x02, "20.00"}, {0x6507, 0x00, "2000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        words(0x30, 3); // 0 ... 200uS
        // These words override the set planted above. Word 11 holds 2400 but arrives as 2000, and
        // word 29 holds 100, which is outside the permitted times and becomes 4. Option word 0x30
        // is the same in each case, so the two 0x6507 rows differ through word 1 alone.
        set_words(
            {{0, c.identity}, {1, c.config}, {10, 1500}, {11, 2400}, {12, 7}, {13, 8}, {29, 100}});
        shared().instrument.g_firmware_version = 0x200;
        auto w = open<Frm_6307Einstellen>();
        EXPECT_EQ(shared().limits.g_device_type, c.identity);
        sim.clearLog();
        QString upper;
        // The handler has to be registered before the click, since it inspects the dialog while it
        // is shown; the label text is copied out for the comparison afterwards.
        host.onShow("Frm_Grenzwerte32", [&](QDialog* d) {
            upper = find_child<QLabel>(d, "Lbl_Limitoben")->text();
            EXPECT_FALSE(shown(d, "Scr_Geschwindigkeit"));
            EXPECT_TRUE(enabled(d, "Txt_Hy1"));
        });
        click(w.get(), "But_Grenzwerte");
        EXPECT_EQ(upper, c.upper);
        // Word 1 is read last.
        EXPECT_EQ(sim.commands(),
                  QStringList({"T0 000A", "T2 0000", "T0 000B", "T2 0000", "T0 000C", "T2 0000",
                               "T0 000D", "T2 0000", "T0 001D", "T2 0000", "T0 0001", "T2 0000"}));
        const LimitDialogContext& l = shared().limits;
        EXPECT_EQ(l.g_limit1, 1500);
        EXPECT_EQ(l.g_limit2, 2000);
        EXPECT_EQ(std::make_pair(l.g_limit_hyst1, l.g_limit_hyst2), std::make_pair(7, 8));
        EXPECT_EQ(l.g_contact_response_time, 4) << "a time outside 1 to 64";
        EXPECT_FALSE(l.g_hysteresis_locked);
        EXPECT_EQ(shared().instrument.g_config_word, c.config);
    }
}

} // namespace
