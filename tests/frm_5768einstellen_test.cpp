/*
 * Checks how the settings window of the conductivity instrument loads its words, enables its
 * controls and writes the words back. Word 74 decides between two generations of the instrument,
 * which show different controls and take different words: the new one gets the full list below,
 * the old one four words, with range, probe and temperature mode packed into word 1. Each test
 * fills the simulated words, opens the window, and then compares the controls, the list of written
 * addresses and the resulting words. Programming depends on a complete load and stops at the first
 * write that fails.
 */
#include "instruments/conductivity/frm_5768einstellen.h"

#include "common/shared.h"
#include "instruments/conductivity/v5768_ranges.h"
#include "support/settings_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The 27 words that programming writes on the new generation, in order.
const QList<int> kNewGenerationWords{1,  2,  6,  46, 47, 48, 49, 50, 51, 52, 5,  63, 64, 61,
                                     62, 68, 53, 54, 69, 55, 56, 57, 58, 59, 60, 66, 67};

class V5768Settings : public SettingsWindowTest {
protected:
    // A new-generation instrument with a conductive probe, no limit board.
    void new_generation(qint32 config = 0, qint32 rangeIndex = 2, qint32 kFactor = 1) {
        // 205 in word 74 makes this a new instrument. Word 2 is the temperature in tenths of a
        // degree, 250 for 25.0. Words 55 to 57 and 58 to 60 each hold a limit, its hysteresis and
        // the relay sense, where 2 means inverted and 1 not.
        set_words({{74, 205},     {69, rangeIndex}, {1, config}, {2, 250},   {6, 225},   {5, 1000},
                   {63, 400},     {64, 2000},       {66, 2000},  {61, 400},  {62, 2000}, {67, 1300},
                   {53, kFactor}, {68, 0},          {54, 1},     {55, 1500}, {56, 10},   {57, 1},
                   {58, 500},     {59, 20},         {60, 2}});
        // Each slope gets a value of its own, 246 to 252, so a mix-up of two addresses shows.
        for (int w = 46; w <= 52; ++w)
            sim.setWord(w, 200 + w);
    }
    void old_generation(qint32 config) {
        // Has to come before the line that sets word 74, because it writes 205 there itself.
        new_generation(config);
        sim.setWord(74, 199);
    }

    // Returns the addresses written, in order. The answer is queued before the click, as a run
    // reports its end in a message box.
    QList<int> program(QWidget* w) {
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programmieren");
        return written();
    }

    // The names of the options of a table that are enabled.
    template <size_t N>
    static QStringList enabled_options(QWidget* w, const std::array<OptionChoice, N>& table) {
        // Follows the order of the table and looks only at whether an option is enabled. A
        // disabled option can still be the selected one.
        QStringList out;
        for (const OptionChoice& c : table)
            if (enabled(w, c.option))
                out << c.option;
        return out;
    }
};

TEST_F(V5768Settings, DemoLoad) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    EXPECT_EQ(find_child<QLabel>(win, "Lbl_Firmware")->text(), "Firmware: 2.00");
    for (const OptionChoice& c : kV5768ConductiveRanges)
        EXPECT_FALSE(checked(win, c.option)) << c.option;
    EXPECT_TRUE(shown(win, "Fra_Bereich_konduktiv"));
    EXPECT_TRUE(shown(win, "Fra_Bereich_induktiv"));
    EXPECT_TRUE(checked(win, "Opt_kfa100"));
    EXPECT_TRUE(checked(win, "Chk_gwprint"));
    // Both range tables are visible in demo mode, but none of their options can be chosen.
    EXPECT_TRUE(enabled_options(win, kV5768ConductiveRanges).isEmpty());
    EXPECT_TRUE(enabled_options(win, kV5768InductiveRanges).isEmpty());
    EXPECT_TRUE(enabled_options(win, kV5768KFactors).isEmpty());
    EXPECT_TRUE(checked(win, "Chk_Pt100"));
    EXPECT_FALSE(enabled(win, "Txt_Temperatur"));
    expect_texts(win, {{"Txt_Temperatur", "25.0"},
                       {"Txt_Steilheit2uS", "2.25"},
                       {"Txt_Steilheit2S", "2.25"},
                       {"Txt_Sondenfaktor", "1.000"},
                       {"Txt_Ilwmin", "4.00"},
                       {"Txt_Ilwmax", "20.00"},
                       {"Txt_Ilwlimit", "20.00"},
                       {"Txt_Itempmin", "4.00"},
                       {"Txt_Itempmax", "20.00"},
                       {"Txt_Itemplimit", "21.00"},
                       {"Txt_Grenzwert1", "2000"},
                       {"Txt_Hysterese1", "10"},
                       {"Txt_Grenzwert2", "2000"},
                       {"Txt_Hysterese2", "10"}});
    EXPECT_FALSE(checked(win, "Chk_Relais1inv"));
    EXPECT_FALSE(checked(win, "Chk_Relais2inv"));
    // The new generation's controls only.
    for (const char* name : {"Fra_Grenzwert", "Fra_Stromausgang_LW_neu", "Fra_GWModul", "Fra_Kfak",
                             "Fra_Steilheit", "Lbl_Firmware"})
        EXPECT_TRUE(shown(win, name)) << name;
    for (const char* name : {"Fra_Bereich_kond", "Fra_Bereich_ind", "Fra_I_Leitwert",
                             "Fra_I_Temperatur", "Txt_Steilheit", "Lbl_Steilheit"})
        EXPECT_FALSE(shown(win, name)) << name;

    EXPECT_TRUE(program(win).isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Demo Modus: es wurde nichts ins Gerät programmiert."});
}

TEST_F(V5768Settings, NewGenerationProgramsItsTwentySevenWords) {
    // Bit 0x20 of word 1 says manual temperature while word 54 is 1. The new generation goes by
    // word 54 for the check box, yet word 1 is written back unchanged as 0x60.
    new_generation(0x20 | 0x40, 3, 2); // manual temperature; 0..200 uS with K 0.10
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    EXPECT_TRUE(checked(win, "Opt_200uS"));
    EXPECT_TRUE(checked(win, "Opt_kfa010"));
    EXPECT_EQ(enabled_options(win, kV5768ConductiveRanges),
              QStringList({"Opt_2uS", "Opt_20uS", "Opt_200uS"}));
    EXPECT_FALSE(checked(win, "Chk_gwprint"));
    EXPECT_FALSE(enabled(win, "Txt_Grenzwert1"));
    EXPECT_TRUE(checked(win, "Chk_Pt100")) << "word 54 decides on the new generation";
    EXPECT_TRUE(checked(win, "Chk_Relais2inv"));
    EXPECT_EQ(text(win, "Txt_Itemplimit"), "20.00");
    // The slope is kept in hundredths, so 3.333 is written as 333 and the third decimal is lost.
    enter_text(win, "Txt_Steilheit20uS", "3.333");
    EXPECT_EQ(program(win), kNewGenerationWords);
    const std::pair<int, qint32> expected[] = {
        {1, 0x60},  {47, 333}, {46, 246}, {52, 252}, {68, 0},  {53, 2}, {54, 1},   {69, 3},
        {55, 1500}, {56, 10},  {57, 1},   {58, 500}, {59, 20}, {60, 2}, {67, 1300}};
    for (const auto& [address, value] : expected)
        EXPECT_EQ(sim.word(address), value) << address;
    EXPECT_EQ(sim.commands().first(), unlock());
    EXPECT_EQ(sim.commands().last(), "T7 0000");
}

TEST_F(V5768Settings, TemperatureLimitInSixtyFifthsOfAMilliampere) {
    // The word counts 65 to the milliampere: 1300 / 65 = 20.00. A value of 2000 would be 30.77, so
    // the box shows the upper limit of 21.00, and programming then writes 21 * 65 = 1365.
    const struct {
        qint32 word67;
        const char* shown;
        qint32 written;
    } cases[] = {
        {1300, "20.00", 1300}, {2000, "21.00", 1365}, {1365, "21.00", 1365}, {0, "0.00", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word67);
        new_generation();
        // Comes after new_generation(), which sets word 67 to 1300.
        sim.setWord(67, c.word67);
        auto w = open<Frm_5768Einstellen>();
        EXPECT_EQ(text(w.get(), "Txt_Itemplimit"), c.shown);
        program(w.get());
        EXPECT_EQ(sim.word(67), c.written);
    }
}

// The K factor decides which ranges are enabled, but it does not move the selection. Word 69
// therefore keeps range 1 while word 53 changes from 2 to 4.
TEST_F(V5768Settings, AKFactorMayDisableTheSelectedRange) {
    new_generation(0, 1, 2); // 0..2 uS with K 0.10
    auto w = open<Frm_5768Einstellen>();
    click(w.get(), "Opt_kfa1000");
    EXPECT_FALSE(enabled(w.get(), "Opt_2uS"));
    EXPECT_TRUE(checked(w.get(), "Opt_2uS")) << "stays selected";
    EXPECT_EQ(enabled_options(w.get(), kV5768ConductiveRanges),
              QStringList({"Opt_20mS", "Opt_200mS"}));
    program(w.get());
    EXPECT_EQ(sim.word(69), 1);
    EXPECT_EQ(sim.word(53), 4);
}

// No option stands for code 9. The code has to be kept from the load, because working it out from
// the options would replace it by another one.
TEST_F(V5768Settings, AKFactorCodeWithoutAnOptionIsWrittenBackAsRead) {
    new_generation(0, 2, 9);
    auto w = open<Frm_5768Einstellen>();
    for (const OptionChoice& c : kV5768KFactors)
        EXPECT_FALSE(checked(w.get(), c.option)) << c.option;
    program(w.get());
    EXPECT_EQ(sim.word(53), 9);
}

TEST_F(V5768Settings, InductiveProbeGetsItsKFactorAtOnce) {
    // 0x100 in word 1 means an inductive probe, whose K factor code is 5. The range index 2 is not
    // kept either: the inductive 0..2 mS range is selected and later written as 4.
    new_generation(0x100, 2, 1);
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    // Between the reads of the load, one change of its own: word 53 := 5.
    const QStringList commands = sim.commands();
    const qsizetype at = commands.indexOf(unlock());
    // indexOf() gives -1 when there is no unlock, and the comparison of the four commands would
    // then look at the wrong place.
    ASSERT_GE(at, 0);
    EXPECT_EQ(commands.mid(at, 4), QStringList({unlock(), "T0 0035", "T1 0005", "T7 0000"}));
    // The last two digits are the checksum, the two's complement of the sum of the characters
    // after the colon. "T00035" adds up to 0x14C, and 0x100 - 0x4C is 0xB4.
    EXPECT_TRUE(sim.rawFrames().contains(":T00035B4\r\n"));
    EXPECT_TRUE(sim.rawFrames().contains(":T10005B6\r\n"));
    EXPECT_EQ(sim.word(53), 5);
    EXPECT_TRUE(checked(win, "Opt_2mSinduktiv"));
    EXPECT_TRUE(shown(win, "Fra_Bereich_induktiv"));
    EXPECT_FALSE(shown(win, "Fra_Bereich_konduktiv"));
    EXPECT_TRUE(checked(win, "Opt_kfaind"));
    EXPECT_EQ(enabled_options(win, kV5768KFactors), QStringList({"Opt_kfa1000", "Opt_kfaind"}));

    const QList<int> words = program(win);
    EXPECT_EQ(words, kNewGenerationWords);
    EXPECT_EQ(sim.word(69), 4);
    EXPECT_EQ(sim.word(53), 5);
    EXPECT_EQ(sim.word(1), 0x100);
}

TEST_F(V5768Settings, ClearingTheLimitBoardAsksForTheKFactor) {
    new_generation(0x100, 5, 5);
    // With the limit board fitted the inductive ranges are disabled, and clearing its check box
    // enables all four.
    sim.setWord(68, 1);
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    EXPECT_TRUE(enabled(win, "Txt_Grenzwert1"));
    EXPECT_TRUE(enabled_options(win, kV5768InductiveRanges).isEmpty());
    sim.clearLog();
    click(win, "Chk_gwprint");
    // The click reads word 53, address 0x35, from the module. Nothing is written, so no unlock is
    // sent; the board itself is cleared in word 68 only by programming.
    EXPECT_EQ(sim.commands(), QStringList({"T0 0035", "T2 0000"}));
    EXPECT_FALSE(enabled(win, "Txt_Grenzwert1"));
    EXPECT_FALSE(enabled(win, "Chk_Relais1inv"));
    EXPECT_EQ(enabled_options(win, kV5768KFactors), QStringList{"Opt_kfaind"});
    EXPECT_EQ(enabled_options(win, kV5768InductiveRanges).size(), 4);
    program(win);
    EXPECT_EQ(sim.word(68), 0);
}

TEST_F(V5768Settings, LimitContactsAreCheckedOnEveryChange) {
    new_generation();
    sim.setWord(68, 1);
    auto w = open<Frm_5768Einstellen>();
    EXPECT_EQ(text(w.get(), "Txt_Grenzwert2"), "500");
    // setText() emits textChanged but not textEdited, so the check has to work without keyboard
    // input.
    find_child<QLineEdit>(w.get(), "Txt_Grenzwert1")->setText("12.6"); // pasted
    EXPECT_EQ(text(w.get(), "Txt_Grenzwert1"), "13");
    type_into(find_child<QLineEdit>(w.get(), "Txt_Hysterese1"), "1200");
    // Values outside the range are moved to its limit without a message, here 1200 to 1000 and
    // below -5 to 0. Only the emptied box raises one.
    EXPECT_EQ(text(w.get(), "Txt_Hysterese1"), "1000");
    find_child<QLineEdit>(w.get(), "Txt_Hysterese2")->setText("-5"); // pasted
    EXPECT_EQ(text(w.get(), "Txt_Hysterese2"), "0");
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(PromptAnswer::Ok);
    type_into(find_child<QLineEdit>(w.get(), "Txt_Grenzwert2"), "");
    EXPECT_EQ(boxes.texts(), QStringList{"Nur Werte zwischen 0 und 2000 möglich!"});
    click(w.get(), "Chk_Relais1inv");
    program(w.get());
    EXPECT_EQ(sim.word(55), 13);
    EXPECT_EQ(sim.word(56), 1000);
    // The click turned the relay sense from 1 into 2, the code for inverted.
    EXPECT_EQ(sim.word(57), 2);
    // The emptied box leaves 1 in the word, not the 500 that was loaded.
    EXPECT_EQ(sim.word(58), 1);
    EXPECT_EQ(sim.word(59), 0);
}

TEST_F(V5768Settings, OldGenerationInductiveRangeCode) {
    // 0x136 is made of 0x100 for the inductive probe, 0x20 for the manual temperature and the
    // range code 0x16.
    old_generation(0x136); // inductive 0..20 mS, manual temperature
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    EXPECT_TRUE(checked(win, "Opt_20mSind"));
    EXPECT_TRUE(shown(win, "Fra_Bereich_ind"));
    EXPECT_FALSE(shown(win, "Fra_Bereich_kond"));
    EXPECT_FALSE(shown(win, "Txt_Sondenfaktor"));
    EXPECT_FALSE(checked(win, "Chk_Pt100"));
    EXPECT_TRUE(enabled(win, "Txt_Temperatur"));
    for (const char* name : {"Fra_I_Leitwert", "Fra_I_Temperatur", "Txt_Steilheit"})
        EXPECT_TRUE(shown(win, name)) << name;
    for (const char* name : {"Fra_Grenzwert", "Fra_Kfak", "Fra_Steilheit", "Lbl_Firmware",
                             "Fra_Bereich_konduktiv", "Fra_Stromausgang_LW_neu"})
        EXPECT_FALSE(shown(win, name)) << name;

    // Only the words the old generation is known to keep.
    EXPECT_EQ(program(win), QList<int>({1, 2, 6, 5}));
    EXPECT_EQ(sim.word(1), 0x136);
}

TEST_F(V5768Settings, OldGenerationChoicesReachWordOne) {
    old_generation(0); // no range code: 0..20 mS with C = 1.0
    auto w = open<Frm_5768Einstellen>();
    QWidget* win = w.get();
    EXPECT_TRUE(checked(win, "Opt_20mSC1"));
    EXPECT_TRUE(shown(win, "Txt_Sondenfaktor"));
    // The fallback code 0x16 is already in the shared configuration word after loading, before
    // anything is programmed.
    EXPECT_EQ(shared().instrument.g_config_word, 0x16);
    program(win);
    EXPECT_EQ(sim.word(1), 0x16);

    click(win, "Opt_200uSC01");
    click(win, "Opt_4_20mA_Temp");
    click(win, "Chk_Pt100"); // manual temperature
    enter_text(win, "Txt_Temperatur", "125");
    program(win);
    // The new range code replaces 0x16. Merely setting its bits on top would give 0x1F instead of
    // 0x09.
    EXPECT_EQ(sim.word(1), 0x09 | 0x80 | 0x20);
    // The temperature goes out in tenths of a degree, 125 as 1250.
    EXPECT_EQ(sim.word(2), 1250);
}

TEST_F(V5768Settings, AFailedLoadReadOfAWrittenWordRefusesProgramming) {
    new_generation();
    // Word 64 belongs to the words that programming writes. Its value is unknown after the failed
    // read, so a run would write something that was never loaded, and the button stays disabled.
    never_answer(sim, "T2", {64});
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    auto w = open<Frm_5768Einstellen>();
    EXPECT_EQ(boxes.texts().count("Fehler Timeout Kommunikation"), 1);
    EXPECT_FALSE(enabled(w.get(), "But_Programmieren"));
}

TEST_F(V5768Settings, AWriteFailingHalfwayStopsTheRun) {
    new_generation();
    auto w = open<Frm_5768Einstellen>();
    never_answer(sim, "T1", {68});
    sim.clearLog();
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // Word 68 is the sixteenth entry of the list, so the fifteen words before it have been
    // written. The run ends there, without T7 and without the message of success.
    EXPECT_EQ(sim.writes().size(), 15);
    EXPECT_FALSE(sim.commands().contains("T7 0000"));
    EXPECT_FALSE(boxes.texts().contains("Neue Werte programmiert"));
    EXPECT_EQ(boxes.shown().last().title, "Fehler Kommunikation");
}

} // namespace
