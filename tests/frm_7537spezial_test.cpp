/*
 * Drives the window for freely chosen linear ranges against a simulated instrument. The tests
 * preset words in the simulator or type range ends into the fields, then check the texts shown,
 * the commands sent and the shared state left behind. Range ends travel as words on a scale where
 * 10000 is the full span of the type named in the range word, so 4 mA on a 20 mA type becomes
 * 2000. Answers for expected boxes are queued before the action that raises them, and the log is
 * cleared before a run whose commands are compared.
 */
#include "common/shared.h"
#include "instruments/isolating/frm_7537spezial.h"
#include "link/link.h"
#include "support/control_values.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class V7537Special : public IsolatingWindowTest {
protected:
    // Goes through enter_text, so the window's own formatting and checks apply to all four values.
    // The unit options stay as they were and have to be chosen separately.
    void enter_range(QWidget* w, const char* inStart, const char* inEnd, const char* outStart,
                     const char* outEnd) {
        enter_text(w, "Txt_WertUE", QString::fromUtf8(inStart));
        enter_text(w, "Txt_WertOE", QString::fromUtf8(inEnd));
        enter_text(w, "Txt_WertUA", QString::fromUtf8(outStart));
        enter_text(w, "Txt_WertOA", QString::fromUtf8(outEnd));
    }
};

TEST_F(V7537Special, LoadShowsTheStoredRange) {
    hold_range(0x40, 500, 10000, 0, 10000);
    // Word 18 holds the end frequency, and the input words are parts of it: 500 / 10000 * 2000 Hz
    // gives 100.0 Hz.
    sim.setWord(18, 2000);
    auto w = open<Frm_7537Spezial>();
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), "100.0");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "2000.0");
    EXPECT_TRUE(checked(w.get(), "Opt_Hz"));
    EXPECT_TRUE(checked(w.get(), "Opt_VA"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "100.0Hz bis 2000.0Hz entspricht 0.000V bis 1.000V");
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));

    // On a 20 mA type the word 2000 is a fifth of the span, hence 4.00 mA.
    hold_range(0x32, 2000, 10000, 0, 10000);
    auto ma = open<Frm_7537Spezial>();
    EXPECT_EQ(text(ma.get(), "Txt_Bereichsanzeige"),
              "4.00mA bis 20.00mA entspricht 0.00mA bis 20.00mA");
}

TEST_F(V7537Special, DemoLoadTellsNoCurrentRange) {
    // Both settings must stand before the window opens, because the load picks the demo text and
    // the language.
    shared().link.g_demo_mode = true;
    shared().options.g_language = 2;
    auto w = open<Frm_7537Spezial>();
    // The fields hold demo values to start from; no range is the instrument's.
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), "Demo");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "1.000");
    EXPECT_FALSE(checked(w.get(), "Chk_Limit"));
    EXPECT_EQ(w->windowTitle(), "Demo mode – Programming a linear measuring range");
    // What the user enters is told as entered.
    enter_text(w.get(), "Txt_WertOE", "0.5");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "0.000V to 0.500V is equivalent to 0.000V to 1.000V");
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V7537Special, EntriesAreFormattedAndUnitsConvertNothing) {
    auto w = open<Frm_7537Spezial>();
    // The decimals follow the signed value: below 1 there are three, so -3 becomes -3.000 while 5
    // becomes 5.00. A comma counts as the decimal point, and a lone minus sign as zero without a
    // box.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "5.00"},  {"100", "100.0"}, {"0.2", "0.200"}, {"0,2", "0.200"},
        {"-", "0.000"}, {"-3", "-3.000"}, {"20", "20.00"},
    };
    for (const auto& [typed, shown] : cases) {
        enter_text(w.get(), "Txt_WertOE", QString::fromUtf8(typed));
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QString::fromUtf8(shown)) << typed;
        EXPECT_EQ(shared().isolating.g_range_in_max, QString::fromUtf8(shown));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOE", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, "Ungültige Zeichen in der Eingabe");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "0.000");

    enter_text(w.get(), "Txt_WertOE", "20");
    // Another unit relabels the number without converting it, so 20.00 V turns into 20.00 mA.
    choose(w.get(), "Opt_mA");
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), "20.00");
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"),
              "0.000mA bis 20.00mA entspricht 0.000V bis 1.000V");
}

TEST_F(V7537Special, ProgramsAFrequencyRange) {
    auto w = open<Frm_7537Spezial>();
    choose(w.get(), "Opt_Hz");
    enter_range(w.get(), "0", "5000", "4", "20");
    // Choosing mA after typing 4 and 20 works because a change of unit keeps the numbers.
    choose(w.get(), "Opt_mAA");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok); // the frequency notice
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Bereichsanzeige"));
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, "Reduzierte Gerätegenauigkeit!");
    EXPECT_EQ(boxes.shown().first().icon, PromptIcon::None);
    const QStringList sent = sim.commands();
    ASSERT_GE(sent.size(), 4);
    // The end frequency goes out ahead of the range word: T0 selects address 18, T1 writes the
    // value.
    EXPECT_EQ(sent.mid(0, 2), (QStringList{logged("T0", 18), logged("T1", 5000)}));
    EXPECT_TRUE(sent.contains(logged("T4", 0x42)));
    EXPECT_EQ(sim.word(18), 5000);
    EXPECT_EQ(sim.word(1), 0x42);
    // Words 62 to 94 hold the 33 input points and 95 to 127 the output points, so these four are
    // the first and last of both tables. The output start is 4 / 20 * 10000 = 2000.
    EXPECT_EQ(sim.word(62), 0);
    EXPECT_EQ(sim.word(94), 10000);
    EXPECT_EQ(sim.word(95), 2000);
    EXPECT_EQ(sim.word(127), 10000);
    EXPECT_EQ(trail.texts().first(), "Bereich uebertragen");
    EXPECT_EQ(trail.texts().last(), "Uebertragung abgeschlossen!");
    EXPECT_EQ(sent.last(), logged("T7", 0));
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x42);
    EXPECT_EQ(params[1], 1);
    EXPECT_EQ(params[2], 4);
}

TEST_F(V7537Special, RefusedRangesSendNothing) {
    const struct {
        const char* kind;
        const char* inStart;
        const char* inEnd;
        const char* outStart;
        const char* outEnd;
        // Boxes confirmed before the refusing one. The accuracy notice for 5000 Hz comes first,
        // then the output check refuses.
        int notices;
        const char* title;
    } cases[] = {
        {"Opt_Hz", "-1", "100", "0", "1", 0, "Frequenz ausserhalb der Limiten!"},
        {"Opt_Hz", "0", "10001", "0", "1", 0, "Frequenz ausserhalb der Limiten!"},
        {"Opt_Hz", "0", "0.5", "0", "1", 0, "Frequenz ausserhalb der Limiten!"},
        // Word 18 waits for the output's checks.
        {"Opt_Hz", "0", "5000", "0.5", "-0.2", 1, "Ausgangsbereich unterschritten!"},
        {"Opt_V", "0", "106", "0", "1", 0, "Eingangsbereich überschritten!"},
        {"Opt_mA", "-21", "5", "0", "1", 0, "Eingangsbereich überschritten!"},
        {"Opt_V", "2", "2.000", "0", "1", 0, "Eingangswerte unmöglich"},
        {"Opt_V", "0", "1", "0", "10.6", 0, "Ausgangsbereich überschritten!"},
    };
    auto w = open<Frm_7537Spezial>();
    for (const auto& c : cases) {
        choose(w.get(), c.kind);
        enter_range(w.get(), c.inStart, c.inEnd, c.outStart, c.outEnd);
        sim.clearLog();
        const qsizetype before = boxes.shown().size();
        // Queues one answer more than there are notices, the extra one being for the refusal.
        for (int i = 0; i <= c.notices; ++i)
            boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Programmieren");
        ASSERT_EQ(boxes.shown().size(), before + c.notices + 1) << c.inEnd;
        EXPECT_EQ(boxes.shown().last().title, QString::fromUtf8(c.title)) << c.inEnd;
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Critical);
        EXPECT_TRUE(sim.frames().isEmpty()) << c.inEnd;
        // The next row uses the same window, so a refusal has to leave the button usable.
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    }
}

TEST_F(V7537Special, EnterInAFieldAcceptsItBeforeProgramming) {
    auto w = open<Frm_7537Spezial>();
    enter_range(w.get(), "0", "10", "0", "10");
    auto* end = find_child<QLineEdit>(w.get(), "Txt_WertOA");
    // The field's accepted value is still 10 here. Programming before the new text is accepted
    // would leave 10000 in word 127 instead of 5 / 10 * 10000 = 5000.
    type_into(end, "5");
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_EQ(end->text(), "5.00");
    EXPECT_EQ(sim.word(1), 0x11);
    EXPECT_EQ(sim.word(127), 5000);
}

TEST_F(V7537Special, AFailedEndFrequencyWriteStopsTheRun) {
    auto w = open<Frm_7537Spezial>();
    choose(w.get(), "Opt_Hz");
    // 800 Hz raises no accuracy notice, so both answers queued below go to failure boxes.
    enter_range(w.get(), "0", "800", "0", "1");
    sim.clearLog();
    // As many faults as the link has attempts, so that no repeat gets through.
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's failure box: stay online
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_FALSE(sim.commands().contains(logged("T4", 0x40)));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), "Uebertragung fehlgeschlagen");
}

} // namespace
