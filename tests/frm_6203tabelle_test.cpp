/*
 * Checks a curve editor with 33 input and 33 output points, and the chooser that opens it, against
 * a simulated instrument. Cells hold percentages while shared().tables holds device codes, so many
 * cases enter one form and compare the other, in shared state or in the simulator's words from 62
 * (input) and 95 (output) onwards. Box answers and dialog hooks are queued before the click that
 * needs them, and the command log then proves what was sent or held back. The last cases pass the
 * tables through a file into a second editor.
 */
#include "common/shared.h"
#include "common/twips.h"
#include "instruments/isolating/frm_6203tabelle.h"
#include "instruments/isolating/frm_6203tabellestart.h"
#include "instruments/isolating/range_model.h"
#include "link/link.h"
#include "support/curve_grid.h"
#include "support/display_table_files.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"
#include "support/silent_words.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <memory>

namespace {

// Expected for text that is no number, such as "abc"; a number beyond the limit gets the other
// message. Both are compared as whole strings, so their spelling has to match the window's texts
// exactly.
const char* const kInvalidDe =
    "Diese Eingabe ist ungültig. Geben Sie eine Zahl zwischen +/- 105.00 % ein! Kontrollieren "
    "Sie ausserdem, ob der eigegebene Wert Buchstaben oder ein falsches "
    "Dezimaltrennzeichen(1.05 / 1,05) enthält.";
const char* const kRangeDe =
    "Diese Zahl liegt ausserhalb der gültigen Werte. Maximal +/- 105.00% ist möglich! "
    "Kontrollieren Sie ausserdem, ob der eigegebene Wert Buchstaben oder ein falsches "
    "Dezimaltrennzeichen(1.05 / 1,05) enthält.";

// The editor on its own, as the chooser leaves it after "both by table".
class V6203Curve : public IsolatingWindowTest {
protected:
    std::unique_ptr<Frm_6203Tabelle> editor() { return open<Frm_6203Tabelle>(); }
};

// A change of range keeps the percentages and recalculates the stored codes. The flags are set
// first because the old range is needed to turn a stored code back into a percentage.
TEST_F(V6203Curve, OptionClicksReencodeTheTableButNotTheCells) {
    auto w = editor();
    select_output_type(2); // 0..10 V, as the flags would say after a read
    shared().tables.g_table_out[7] = 10000;
    choose_option(w.get(), "Opt_A0V10");
    // The option clicked here is the range the flags already name, so the code has to stay as it
    // is.
    EXPECT_EQ(shared().tables.g_table_out[7], 10000);
    cell(w.get(), "Txt_A", 7)->setText(QStringLiteral("100.00"));
    choose_option(w.get(), "Opt_A0V5");
    EXPECT_EQ(shared().tables.g_table_out[7], 5000);
    EXPECT_EQ(cell(w.get(), "Txt_A", 7)->text(), "100.00");
    // The table parameter counts the ranges from 1 while the flag array counts from 0: 0..5 V is
    // flag 1 and code 2, 4..20 mA is flag 4 and code 5.
    EXPECT_EQ(shared().tables.g_table_params[2], 2);
    choose_option(w.get(), "Opt_A4mA20");
    // The range 4..20 mA runs from 2000 to 10000, so the full-scale point goes from 5000 to 2000 +
    // 8000 = 10000.
    EXPECT_EQ(shared().tables.g_table_out[7], 10000);
    EXPECT_EQ(shared().options.g_std_output_types,
              (std::array<bool, 5>{false, false, false, false, true}));
    // Clicking the selected one again changes nothing.
    choose_option(w.get(), "Opt_A4mA20");
    EXPECT_EQ(shared().tables.g_table_out[7], 10000);

    // Input 4..20 mA, 3.13 % stored as 2250: 0..10 V stores 312, and the next
    // column check stores what the cell shows.
    select_input_type(5);
    choose_option(w.get(), "Opt_E4mA20");
    shared().tables.g_table_in[3] = 2250;
    cell(w.get(), "Txt_E", 3)->setText(QStringLiteral("3.13"));
    choose_option(w.get(), "Opt_E0V10");
    // The code 2250 means (2250 - 2000) / 8000 = 3.125 %, which is 312.5 on a scale of 10000 and
    // is stored as 312. The shown 3.13 would have given 313, so the conversion starts from the
    // stored code and not from the cell.
    EXPECT_EQ(shared().tables.g_table_in[3], 312);
    enter_text(w.get(), "Txt_E_3", "3.13");
    EXPECT_EQ(shared().tables.g_table_in[3], 313);
    EXPECT_TRUE(sim.frames().isEmpty());
}

// Texts placed with setText stay unchecked until an edited cell is left. Leaving row 0 then has to
// check the other 32 rows as well, which is why one entry brings up two boxes.
TEST_F(V6203Curve, LeavingACellChecksTheWholeColumn) {
    auto w = editor();
    choose_option(w.get(), "Opt_E4mA20");
    for (int row = 0; row < 33; ++row)
        cell(w.get(), "Txt_E", row)->setText(QStringLiteral("50"));
    cell(w.get(), "Txt_E", 5)->setText(QStringLiteral("abc"));
    cell(w.get(), "Txt_E", 12)->setText(QStringLiteral("105.01"));
    cell(w.get(), "Txt_E", 20)->clear();
    // Two answers for three bad cells: the letters and the number above the limit each raise a
    // box, while the empty cell silently becomes 0.00.
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_E_0", "-105");

    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, kRangeDe) << "row 12 comes before row 5";
    EXPECT_EQ(boxes.shown()[0].title, "Falsche Eingabe");
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::None);
    EXPECT_EQ(boxes.shown()[1].text, kInvalidDe);
    EXPECT_EQ(boxes.shown()[1].title, "Ungültige Eingabe");
    const auto& in = shared().tables.g_table_in;
    // The limit itself is accepted: 2000 - 1.05 * 8000 = -6400. The replaced rows get 0 %, which
    // is 2000 in this range and not 0, and 50 % gives 2000 + 4000 = 6000.
    EXPECT_EQ(in[0], -6400);
    EXPECT_EQ(in[5], 2000);
    EXPECT_EQ(in[12], 2000);
    EXPECT_EQ(in[20], 2000);
    EXPECT_EQ(in[1], 6000);
    EXPECT_EQ(cell(w.get(), "Txt_E", 0)->text(), "-105.00");
    EXPECT_EQ(cell(w.get(), "Txt_E", 5)->text(), "0.00");
    EXPECT_EQ(cell(w.get(), "Txt_E", 12)->text(), "0.00");
    EXPECT_EQ(cell(w.get(), "Txt_E", 20)->text(), "0.00");
    EXPECT_EQ(cell(w.get(), "Txt_E", 1)->text(), "50.00");
    // Row 12 before row 5 and row 9 at the end fit row numbers sorted as text (0, 1, 10, 11, 12
    // and so on) rather than by value. Both the order of the boxes and this last entry depend on
    // it.
    EXPECT_EQ(shared().isolating.g_last_in_entry, "50.00") << "row 9 is checked last";
}

TEST_F(V6203Curve, CellsTakeACommaAndShowAPointInEnglishToo) {
    shared().options.g_language = 2;
    assign_shared_texts(2);
    auto w = editor();
    EXPECT_EQ(w->windowTitle(), "Programming a unlinear courve");
    enter_text(w.get(), "Txt_A_4", "0,125");
    // The code is taken from the typed value before the cell is formatted: 0.125 % of 10000 is
    // 12.5, stored as 12. Taken from the formatted 0.13 it would be 13.
    EXPECT_EQ(shared().tables.g_table_out[4], 12);
    EXPECT_EQ(cell(w.get(), "Txt_A", 4)->text(), "0.13");
    // The entry kept is that of the row checked last, an untouched 0.00, and not the one just
    // typed into row 4.
    EXPECT_EQ(shared().isolating.g_last_out_entry, "0.00");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_A_4", "x");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid input");
}

// The range word goes out before the tables, since the codes in them mean something only together
// with the range. The checks below compare the log, the device words, the progress texts and the
// table parameters of one run.
TEST_F(V6203Curve, ProgrammingWritesTheRangeWordAndTheTables) {
    auto w = editor();
    choose_option(w.get(), "Opt_E0V5");
    choose_option(w.get(), "Opt_A4mA20");
    type_column(w.get(), "Txt_E", [](int row) { return QString::number(3 * row); });
    type_column(w.get(), "Txt_A", [](int row) { return QString::number(3 * row); });
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    click(w.get(), "But_Programmieren");

    EXPECT_TRUE(boxes.shown().isEmpty());
    // The final B5 is a checksum: the characters T40012 add up to 0x14B, and 0x4B + 0xB5 = 0x100,
    // so the low byte of the total is zero.
    EXPECT_EQ(sim.rawFrames().first(), QByteArray(":T40012B5\r\n"));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    // One command for the range word, eight per row for its input and output codes, and the
    // closing T7 make 266. A repeated or skipped transfer would change the count.
    EXPECT_EQ(sim.commands().size(), 1 + 33 * 8 + 1);
    // The upper hex digit stands for the input range and the lower one for the output range: 1 is
    // 0..5 V on the input side, 2 a current on the output side.
    EXPECT_EQ(sim.word(1), 0x12);
    // Row 32 holds 96 %: 0.96 * 5000 = 4800 for the input and 2000 + 0.96 * 8000 = 9680 for the
    // output. Row 1 with 3 % gives 2000 + 240 = 2240.
    EXPECT_EQ(sim.word(62 + 32), 4800);
    EXPECT_EQ(sim.word(95 + 32), 9680);
    EXPECT_EQ(sim.word(95 + 1), 2240);
    EXPECT_EQ(trail.texts().first(), "Bereich übertragen");
    EXPECT_EQ(trail.texts().last(), "Übertragung abgeschlossen!");
    EXPECT_EQ(shared().tables.g_table_params[0], 0x12);
    EXPECT_EQ(shared().tables.g_table_params[1], 2);
    EXPECT_EQ(shared().tables.g_table_params[2], 5);
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

// If the range word fails, the run has to stop before the first table word, yet T7 must still
// close the exchange. Two boxes come up in a fixed order, the link's own and then the editor's.
TEST_F(V6203Curve, AFailedRangeWordEndsTheRun) {
    auto w = editor();
    sim.onCommand(QStringLiteral("T4"), [](const SimFrame&) { return SimReply::deviceError(); });
    sim.clearLog();
    boxes.answer(PromptAnswer::Cancel); // the link's box: stay online
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDas "
              "Gerät kann bereits einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown()[1].title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::Critical);
    EXPECT_TRUE(sim.writes().isEmpty()) << "no table under an old range word";
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
}

// Demo mode walks through the same progress texts as a real run but puts nothing on the link. The
// trail records each text because the field itself keeps only the last one.
TEST_F(V6203Curve, ProgrammingInDemoModeEndsWithTheDemoTextNotTheDoneText) {
    shared().link.g_demo_mode = true;
    auto w = editor();
    type_column(w.get(), "Txt_E", [](int row) { return QString::number(row); });
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(trail.texts().size(), 1 + 33 + 1);
    EXPECT_EQ(trail.texts().first(), "Bereich übertragen");
    EXPECT_EQ(trail.texts()[1], "E: 0 A: 0");
    // With 32 % in the last row the code is 0.32 * 10000 = 3200, so the progress line shows codes
    // and not percentages.
    EXPECT_EQ(trail.texts()[33], "E: 3200 A: 0");
    EXPECT_EQ(trail.texts().last(), "Demo Modus: es wurde nichts ins Gerät programmiert.");
    EXPECT_FALSE(trail.texts().contains("Übertragung abgeschlossen!"));
}

// A missing port has to end like demo mode: no frame, no box, and the text that nothing was
// programmed.
TEST_F(V6203Curve, ProgrammingWithoutAPortTransfersNothingAndSaysSo) {
    shared().link.g_no_port = true;
    auto w = editor();
    type_column(w.get(), "Txt_E", [](int row) { return QString::number(row); });
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "no read-back of a demo value fails the transfer";
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Demo Modus: es wurde nichts ins Gerät programmiert.");
}

TEST_F(V6203Curve, ExitSendsT0AndT7AndTheCloseBoxNothing) {
    auto w = editor();
    click(w.get(), "But_Beenden");
    EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 0), logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
    // The two frames of the exit button have to leave the log here, because the check after the
    // second window is closed expects it to be empty.
    sim.clearLog();
    auto again = editor();
    again->close();
    EXPECT_FALSE(again->isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6203Curve, ACancelledOpenChangesNothingAndAllowsPolling) {
    auto w = editor();
    cell(w.get(), "Txt_E", 4)->setText(QStringLiteral("0.77"));
    shared().tables.g_table_in[4] = 77;
    shared().instrument.g_poll_enabled = false;
    // The hook presses the dialog's own exit button as soon as the dialog is shown, so it has to
    // be in place before the click that opens it.
    host.onShow(QStringLiteral("Frm_OpenTabelle"), [](QDialog* d) { click(d, "But_Beenden"); });
    click(w.get(), "But_TabLaden");
    // The cancel flag must not stay set, or a later open could be taken for a cancelled one.
    // Polling was switched off above, so finding it on again shows that the cancelled path
    // restores it.
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_EQ(shared().tables.g_table_in[4], 77);
    EXPECT_EQ(cell(w.get(), "Txt_E", 4)->text(), "0.77");
}

TEST_F(V6203Curve, ScrollBarsAppearOnlyBelowTheDesignSize) {
    auto w = editor();
    const CurveEditorLayout l = shared().isolating.g_curve_editor_layout;
    auto* h = find_child<QScrollBar>(w.get(), "Scr_H1");
    auto* v = find_child<QScrollBar>(w.get(), "Scr_V1");
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(h->maximum(), 50);
    EXPECT_EQ(h->pageStep(), 10);
    EXPECT_EQ(h->singleStep(), 1);
    // Only the width falls below the design size, so one bar has to appear without the other.
    // Sizes are kept in twips and the window is resized in pixels; at 15 twips a pixel, 1005 twips
    // are 67 pixels.
    w->resize(twips_to_px(l.designWidth - 1005), twips_to_px(l.designHeight));
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    // The scroll range is the part of the design width that no longer fits, in twips. It is worked
    // out from the actual pixel width, so rounding in the conversion cannot upset the comparison.
    EXPECT_EQ(h->maximum(), l.designWidth - px_to_twips(w->width()));
    // The bar moves the grid.
    auto* grid = find_child<QWidget>(w.get(), "Pic_7537Tabelle");
    const int left = grid->x();
    EXPECT_EQ(left, twips_to_px(210));
    h->setValue(h->maximum());
    EXPECT_EQ(grid->x(), twips_to_px(210 - h->maximum()));
    // The bar still stands at its maximum here. Enlarging the window has to bring the grid back as
    // well as hide the bar, otherwise its left columns would stay out of reach.
    w->resize(twips_to_px(l.designWidth), twips_to_px(l.designHeight));
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(grid->x(), left);
}

// The chooser in front of the editor.
class V6203CurveChooser : public IsolatingWindowTest {};

TEST_F(V6203CurveChooser, LoadPreselectsTheRecognisedTypes) {
    // The arguments are the range word, then the first and last input point and the first and last
    // output point. Input 0 to 5000 means 0..5 V, and output 2000 to 10000 means 4..20 mA.
    hold_range(0x0012, 0, 5000, 2000, 10000);
    auto w = open<Frm_6203Tabellestart>();
    EXPECT_TRUE(option_checked(w.get(), "Opt_E0V5"));
    EXPECT_TRUE(option_checked(w.get(), "Opt_A4mA20"));
    EXPECT_EQ(shared().tables.g_table_params[1], 2);
    EXPECT_EQ(shared().tables.g_table_params[2], 5);
    EXPECT_EQ(shared().instrument.g_config_word, 0x12);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6203CurveChooser, OutputCurrentWithAnotherFirstPointIsZeroToTwenty) {
    // The lower digit 2 covers both current outputs, so the first output point has to decide.
    // Exactly 2000 means 4..20 mA; 2001 already counts as 0..20 mA.
    hold_range(0x02, 0, 10000, 2001, 10000);
    auto w = open<Frm_6203Tabellestart>();
    EXPECT_TRUE(option_checked(w.get(), "Opt_A0mA20"));
    EXPECT_TRUE(option_checked(w.get(), "Opt_E0V1"));
}

TEST_F(V6203CurveChooser, InputByTableInDemoMode) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_6203Tabellestart>();
    EXPECT_TRUE(option_checked(w.get(), "Opt_E0V1"));
    EXPECT_TRUE(option_checked(w.get(), "Opt_A0V1"));
    choose_option(w.get(), "Opt_A0V10");
    // The checks inside the hook do not run if the editor never opens. This flag makes the test
    // fail in that case instead of passing with nothing checked.
    bool shown = false;
    host.onShow(QStringLiteral("Frm_6203Tabelle"), [&](QDialog* e) {
        shown = true;
        EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Status")->text(), "");
        QStringList in;
        for (int row = 0; row < 33; ++row)
            in << QStringLiteral("%1.00").arg(3 * row);
        EXPECT_EQ(column_texts(e, "Txt_E"), in);
        const QStringList out = column_texts(e, "Txt_A");
        EXPECT_EQ(out.first(), "0.00");
        // The locked side is filled with a straight line: 10000 / 32 = 312.5 is stored as 312 and
        // shown as 3.12. The input side to be edited gets steps of 3 % instead and so ends at 96
        // %.
        EXPECT_EQ(out[1], "3.12");
        EXPECT_EQ(out.last(), "100.00");
        EXPECT_TRUE(option_checked(e, "Opt_A0V10"));
        EXPECT_TRUE(option_checked(e, "Opt_E0V1"));
        EXPECT_FALSE(find_child<QGroupBox>(e, "Fra_Ausgang")->isEnabled());
        EXPECT_FALSE(find_child<QRadioButton>(e, "Opt_A0V1")->isEnabled());
        EXPECT_FALSE(cell(e, "Txt_A", 32)->isEnabled());
        EXPECT_TRUE(find_child<QGroupBox>(e, "Fra_Eingang")->isEnabled());
        EXPECT_TRUE(cell(e, "Txt_E", 0)->isEnabled());
    });
    click(w.get(), "But_Eingangstabelle");
    EXPECT_TRUE(shown);
    const TableState& t = shared().tables;
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(t.g_table_in[i], 300 * i) << i;
    EXPECT_EQ(t.g_table_out[0], 0);
    EXPECT_EQ(t.g_table_out[32], 10000);
    // Upper digit 0 for the 0..1 V input, lower digit 1 for the chosen 0..10 V output. The choice
    // made in the window replaces the recognised output range.
    EXPECT_EQ(shared().instrument.g_config_word, 0x01);
    EXPECT_EQ(t.g_table_params[2], 3);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6203CurveChooser, OutputByTableLocksTheInputSide) {
    auto w = open<Frm_6203Tabellestart>();
    choose_option(w.get(), "Opt_E4mA20");
    // These output words are set after the window has opened, so the values expected below have to
    // be read when the button is pressed.
    for (int i = 0; i < 33; ++i)
        sim.setWord(95 + i, 2000 + 100 * i);
    host.onShow(QStringLiteral("Frm_6203Tabelle"), [&](QDialog* e) {
        EXPECT_FALSE(find_child<QGroupBox>(e, "Fra_Eingang")->isEnabled());
        EXPECT_FALSE(find_child<QRadioButton>(e, "Opt_E0V10")->isEnabled());
        EXPECT_FALSE(cell(e, "Txt_E", 16)->isEnabled());
        EXPECT_TRUE(option_checked(e, "Opt_E4mA20"));
        // The straight line gives 2000 + 3 * 250 = 2750, which is 750 / 8000 = 9.375 % and is
        // shown as 9.37. The half is dropped here, whereas a typed 0,125 becomes 0.13.
        EXPECT_EQ(cell(e, "Txt_E", 3)->text(), "9.37");
        EXPECT_EQ(cell(e, "Txt_A", 3)->text(), "23.00") << "output 0..1 V as recognised";
    });
    click(w.get(), "Cmd_Ausgangstabelle");
    const TableState& t = shared().tables;
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(t.g_table_in[i], 2000 + 250 * i) << i;
    EXPECT_EQ(t.g_table_out[5], 2500);
    EXPECT_EQ(shared().instrument.g_config_word, 0x30);
    EXPECT_EQ(shared().options.g_std_input_types,
              (std::array<bool, 6>{false, false, false, false, false, true}));
    EXPECT_EQ(t.g_table_params[1], 6);
}

TEST_F(V6203CurveChooser, BothByTableReadsBothColumnsAsRecognised) {
    hold_range(0x0012, 0, 5000, 2000, 10000);
    for (int i = 0; i < 33; ++i) {
        // The last input point is set to 5000 because recognition looks at the end points; 150 *
        // 32 = 4800 would not match the 0..5 V range. Row 31 keeps 4650, which is 93 %.
        sim.setWord(62 + i, i < 32 ? 150 * i : 5000);
        sim.setWord(95 + i, 2000 + 250 * i);
    }
    auto w = open<Frm_6203Tabellestart>();
    host.onShow(QStringLiteral("Frm_6203Tabelle"), [&](QDialog* e) {
        EXPECT_TRUE(option_checked(e, "Opt_E0V5"));
        EXPECT_TRUE(option_checked(e, "Opt_A4mA20"));
        EXPECT_EQ(cell(e, "Txt_E", 31)->text(), "93.00");
        EXPECT_EQ(cell(e, "Txt_E", 32)->text(), "100.00");
        EXPECT_EQ(cell(e, "Txt_A", 32)->text(), "100.00");
        EXPECT_TRUE(find_child<QGroupBox>(e, "Fra_Eingang")->isEnabled());
        EXPECT_TRUE(find_child<QGroupBox>(e, "Fra_Ausgang")->isEnabled());
    });
    click(w.get(), "Cmd_EATabelle");
    EXPECT_EQ(host.opened().count(QStringLiteral("Frm_6203Tabelle")), 1);
    EXPECT_EQ(shared().tables.g_table_in[31], 4650) << "not re-encoded";
    EXPECT_EQ(shared().tables.g_table_out[32], 10000);
}

TEST_F(V6203CurveChooser, AFailedReadOpensNoEditorAndUsesNoStaleValue) {
    auto w = open<Frm_6203Tabellestart>();
    for (int i = 0; i < 33; ++i)
        sim.setWord(62 + i, 100 * i);
    // Word 70 is 62 + 8, the input point of row 8. It is not an end point, so recognition still
    // succeeds and the failure falls into the filling of the column.
    never_answer(sim, QStringLiteral("T2"), {70});
    // The value -1 marks rows that were not written. Row 7 then shows its word 700, while row 8
    // has to keep the mark instead of repeating the previous answer.
    shared().tables.g_table_in.fill(-1);
    boxes.answer(PromptAnswer::Cancel); // the link's box: stay online
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Cmd_EATabelle");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, shared().texts.g_txt_comm_error);
    EXPECT_EQ(boxes.shown()[1].text, shared().link.g_last_error_text);
    EXPECT_FALSE(boxes.shown()[1].text.isEmpty());
    EXPECT_FALSE(host.opened().contains(QStringLiteral("Frm_6203Tabelle")));
    EXPECT_EQ(shared().tables.g_table_in[7], 700);
    EXPECT_EQ(shared().tables.g_table_in[8], -1) << "the failed row keeps no other word's value";
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Status")->text(), "");
}

TEST_F(V6203CurveChooser, AFailedRecognitionStopsThePress) {
    auto w = open<Frm_6203Tabellestart>();
    // Word 127 is 95 + 32, the last output point, which recognition needs. It is silenced after
    // opening, so the failure comes from the recognition repeated by the press.
    never_answer(sim, QStringLiteral("T2"), {127});
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    sim.clearLog();
    click(w.get(), "Cmd_EATabelle");
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_FALSE(host.opened().contains(QStringLiteral("Frm_6203Tabelle")));
    // Word 63 is the second input point. Recognition has no use for it, so a T0 for it would mean
    // that the column fill had started.
    for (const QString& c : sim.commands())
        EXPECT_NE(c, logged("T0", 63)) << "no fill after a failed recognition";
}

// A table file written by the editor and loaded into another.
class V6203CurveFiles : public TableFiles<IsolatingWindowTest> {};

TEST_F(V6203CurveFiles, ATableFileRoundTripKeepsTypesAndPoints) {
    auto w = open<Frm_6203Tabelle>();
    select_input_type(1);
    select_output_type(4);
    choose_option(w.get(), "Opt_E0V5");
    choose_option(w.get(), "Opt_A4mA20");
    type_column(w.get(), "Txt_E", [](int row) { return QString::number(3 * row); });
    type_column(w.get(), "Txt_A", [](int row) { return QString::number(3 * row); });
    chooseFile("Frm_SaveTabelle", "But_Sichern", "curve.tab");
    click(w.get(), "But_Speichern");
    ASSERT_TRUE(QFile::exists(path("curve.tab")));
    w->close();

    // The shared tables and the range flags are wiped, so whatever the second editor shows after
    // loading can come only from the file.
    shared().tables = TableState{};
    select_input_type(0);
    select_output_type(0);
    auto again = open<Frm_6203Tabelle>();
    chooseFile("Frm_OpenTabelle", "But_Laden", "curve.tab");
    click(again.get(), "But_TabLaden");
    EXPECT_TRUE(option_checked(again.get(), "Opt_E0V5"));
    EXPECT_TRUE(option_checked(again.get(), "Opt_A4mA20"));
    const TableState& t = shared().tables;
    EXPECT_EQ(t.g_table_params[0], 0x12);
    EXPECT_EQ(t.g_table_params[1], 2);
    EXPECT_EQ(t.g_table_params[2], 5);
    EXPECT_EQ(shared().instrument.g_config_word, 0x12);
    for (int i = 0; i < 33; ++i) {
        // Each row is 3 % more than the one before: 0.03 * 5000 = 150 for the input, and 0.03 *
        // 8000 = 240 above the starting 2000 for the output.
        EXPECT_EQ(t.g_table_in[i], 150 * i) << i;
        EXPECT_EQ(t.g_table_out[i], 2000 + 240 * i) << i;
    }
    EXPECT_EQ(cell(again.get(), "Txt_E", 32)->text(), "96.00");
    EXPECT_EQ(cell(again.get(), "Txt_A", 0)->text(), "0.00");
    EXPECT_EQ(cell(again.get(), "Txt_A", 32)->text(), "96.00");
    EXPECT_EQ(shared().options.g_std_input_types,
              (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V6203CurveFiles, CodesOutsideTheListsSelectTheOneVoltRange) {
    TableState tables;
    // Input codes run from 1 to 6 and output codes from 1 to 5, so 7 lies above one list and 0
    // below the other. Both have to fall back to 0..1 V, although the input stood at 4..20 mA
    // before loading.
    tables.g_table_params[1] = 7;
    tables.g_table_params[2] = 0;
    tables.g_table_in[2] = 1234;
    writeTables("odd.tab", tables);
    select_input_type(5);
    auto w = open<Frm_6203Tabelle>();
    choose_option(w.get(), "Opt_E4mA20");
    chooseFile("Frm_OpenTabelle", "But_Laden", "odd.tab");
    click(w.get(), "But_TabLaden");
    EXPECT_TRUE(option_checked(w.get(), "Opt_E0V1"));
    EXPECT_TRUE(option_checked(w.get(), "Opt_A0V1"));
    EXPECT_EQ(shared().tables.g_table_in[2], 1234);
    // The loaded code is kept and read in the fallback range: 1234 / 10000 = 12.34 %. Read as
    // 4..20 mA it would have been below zero.
    EXPECT_EQ(cell(w.get(), "Txt_E", 2)->text(), "12.34");
}

} // namespace
