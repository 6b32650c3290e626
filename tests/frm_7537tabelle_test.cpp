/*
 * Follows curves of 33 points through the table editor, the chooser that opens it, the grid
 * filler, table files and the main window. Cells show percent of the selected range, while the
 * shared tables hold words in which 10000 is the full span of the type, so range changes, entries
 * and loads all convert between the two. The chooser reads the instrument and fills the grid
 * before the editor appears. Nested windows are driven by handlers that must be registered before
 * the click that opens them. Programming sends the range word, then the points in pairs with
 * read-back, and closes with T7.
 */
#include "common/shared.h"
#include "dialogs/table_file.h"
#include "instruments/isolating/curve_fill.h"
#include "instruments/isolating/frm_7537.h"
#include "instruments/isolating/frm_7537tabelle.h"
#include "instruments/isolating/frm_7537tabellestart.h"
#include "instruments/isolating/range_model.h"
#include "link/link.h"
#include "support/curve_grid.h"
#include "support/display_table_files.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The V7537 curve editor on its own, as the chooser leaves it after "both by
// table".
class V7537Curve : public IsolatingWindowTest {
protected:
    // The test owns the window and may open it without the chooser, so no curve is read from the
    // instrument first.
    std::unique_ptr<Frm_7537Tabelle> editor() { return open<Frm_7537Tabelle>(); }
};

// The percentages stay and the words move: the selected range only decides how a percentage is
// stored.
TEST_F(V7537Curve, RangeChangesReencodeTheStoredPointsButNotTheCells) {
    auto w = editor();
    select_input_type(2); // the flags say 0..10 V, as after a read
    choose_option(w.get(), "Opt_E0V10");
    // 5000 is 50 % of 0..10 V. Word and cell are set by hand and must agree, as the steps below
    // start from this pair.
    shared().tables.g_table_in[9] = 5000;
    cell(w.get(), "Txt_E", 9)->setText(QStringLiteral("50.00"));
    // The rows build on one another, each converting the word left by the row before. 50 % of 0..5
    // V is 2500 on the 10 V type, and on 4..20 mA it is 2000 + 8000 / 2 = 6000.
    const struct {
        const char* option;
        qint32 stored;
        int code;
    } steps[] = {
        {"Opt_E0V5", 2500, 2},   {"Opt_E4mA20", 6000, 6}, {"Opt_E0V1", 5000, 1},
        {"Opt_E0V100", 5000, 4}, {"Opt_E0mA20", 5000, 5}, {"Opt_E0V10", 5000, 3},
    };
    for (const auto& s : steps) {
        choose_option(w.get(), s.option);
        EXPECT_EQ(shared().tables.g_table_in[9], s.stored) << s.option;
        EXPECT_EQ(shared().tables.g_table_params[1], s.code) << s.option;
        EXPECT_EQ(cell(w.get(), "Txt_E", 9)->text(), "50.00") << s.option;
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V7537Curve, CellsAreStoredByTheirColumnsRange) {
    auto w = editor();
    // Entries are percent. On 0..1 V one percent is 100, on 0..5 V it is 50, and on 4..20 mA it is
    // 80 on top of 2000, so 105 gives 10400 and -105 gives -6400. Both limits of 105 % are still
    // accepted. Anything beyond raises the box and falls back to 0 %, which is stored as 2000 on
    // 4..20 mA but as 0 on 0..10 V. The entry -1,25 works out at -62.5 and is kept as -62.
    const struct {
        const char* column;
        const char* option;
        const char* entry;
        qint32 stored;
        const char* shown;
        bool box;
    } cases[] = {
        {"Txt_E", "Opt_E0V1", "1,05", 105, "1.05", false},
        {"Txt_E", "Opt_E0V1", "105", 10500, "105.00", false},
        {"Txt_E", "Opt_E0V5", "-105", -5250, "-105.00", false},
        {"Txt_E", "Opt_E4mA20", "105", 10400, "105.00", false},
        {"Txt_E", "Opt_E4mA20", "-105", -6400, "-105.00", false},
        {"Txt_E", "Opt_E4mA20", "105.01", 2000, "0.00", true},
        {"Txt_E", "Opt_E0V10", "105,01", 0, "0.00", true},
        {"Txt_A", "Opt_A0V5", "-1,25", -62, "-1.25", false},
        {"Txt_A", "Opt_A4mA20", "-105.01", 2000, "0.00", true},
    };
    for (const auto& c : cases) {
        choose_option(w.get(), c.option);
        const qsizetype before = boxes.shown().size();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        enter_text(cell(w.get(), c.column, 7), QString::fromUtf8(c.entry));
        // The column decides which table is checked: Txt_E cells belong to the input, the others
        // to the output.
        const auto& table = QByteArray(c.column) == "Txt_E" ? shared().tables.g_table_in
                                                            : shared().tables.g_table_out;
        EXPECT_EQ(table[7], c.stored) << c.option << " " << c.entry;
        EXPECT_EQ(cell(w.get(), c.column, 7)->text(), QString::fromUtf8(c.shown)) << c.entry;
        ASSERT_EQ(boxes.shown().size(), before + (c.box ? 1 : 0)) << c.entry;
        if (c.box) {
            EXPECT_EQ(boxes.shown().last().title, "Falsche Eingabe");
        }
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V7537Curve, ProgrammingSendsTheRangeWordThenEveryPointWithReadBack) {
    auto w = editor();
    choose_option(w.get(), "Opt_E4mA20");
    choose_option(w.get(), "Opt_A0V10");
    // 3.125 % a row is a 32nd of the range, hence 250 a point on 4..20 mA.
    type_column(w.get(), "Txt_E", [](int row) { return QString::number(3.125 * row); });
    // Deliberately not the full range: 3 % a row ends at 96 %, which is 9600 in word 127.
    type_column(w.get(), "Txt_A", [](int row) { return QString::number(3 * row); });
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    click(w.get(), "But_Programmieren");

    EXPECT_TRUE(boxes.shown().isEmpty());
    const QList<QByteArray> raw = sim.rawFrames();
    // The range word, eight frames for each of the 33 points and the closing T7. Input and output
    // alternate, so address 95 (0x5F) already follows in raw[5].
    ASSERT_EQ(raw.size(), 1 + 33 * 8 + 1);
    EXPECT_EQ(raw[0], QByteArray(":T40031B4\r\n"));
    EXPECT_EQ(raw[1], QByteArray(":T0003EA4\r\n"));
    EXPECT_EQ(raw[5], QByteArray(":T0005FA1\r\n"));
    EXPECT_EQ(raw.last(), QByteArray(":T70000B5\r\n"));
    EXPECT_EQ(sim.word(1), 0x31);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
        EXPECT_EQ(sim.word(95 + i), 300 * i) << i;
    }
    // The range message, one text for each point and the final message. The text of point i
    // therefore stands at index i + 1.
    ASSERT_EQ(trail.texts().size(), 1 + 33 + 1);
    EXPECT_EQ(trail.texts().first(), "Bereich übertragen");
    EXPECT_EQ(trail.texts()[1], "E: 2000 A: 0");
    EXPECT_EQ(trail.texts()[33], "E: 10000 A: 9600");
    EXPECT_EQ(trail.texts().last(), "Übertragung abgeschlossen!");
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x31);
    EXPECT_EQ(params[1], 6);
    EXPECT_EQ(params[2], 3);
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V7537Curve, AFailedRangeWordSendsNoTable) {
    auto w = editor();
    choose_option(w.get(), "Opt_E0V100");
    sim.clearLog();
    // Every attempt at the range word fails, so the link gives up on it.
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's failure box: stay online
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().text,
              "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDas "
              "Gerät kann bereits einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Critical);
    // Without its range word a table would be read in the wrong type, so nothing but T7 may follow
    // the failed attempts.
    QStringList expected(Link::kAttempts, logged("T4", 0x20));
    expected << logged("T7", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
}

TEST_F(V7537Curve, DemoModeChosenDuringTheTransferFailsIt) {
    auto w = editor();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Address 97 is 95 + 2, the read-back of output point 2.
        if (sim.selectedAddress() == 97)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(shared().link.g_demo_mode);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
    // Word 65 is input point 3, the next write due after the pair that failed.
    EXPECT_FALSE(sim.hasWord(65)) << "nothing after the choice reaches the instrument";
}

TEST_F(V7537Curve, EnglishTexts) {
    shared().options.g_language = 2;
    // The editor also uses texts shared between windows; they are set for the language before it
    // opens.
    assign_shared_texts(2);
    auto w = editor();
    EXPECT_EQ(w->objectName(), "Frm_7537Tabelle");
    EXPECT_EQ(w->windowTitle(), "Programming a unlinear courve");
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_TabLaden")->text(), "&Load table");
    EXPECT_EQ(find_child<QGroupBox>(w.get(), "Fra_Ausgang")->title(), "Output range");
}

// The grid filler as the V7537 chooser runs it, in demo mode.
class V7537CurveFill : public IsolatingWindowTest {};

TEST_F(V7537CurveFill, DemoModeBothByTableShowsTheDemoPointsInTheirTypes) {
    shared().link.g_demo_mode = true;
    auto e = open<Frm_7537Tabelle>();
    // The same demo words are shown in two input types: 300 is 3 % of 0..10 V but 6 % of 0..5 V.
    const struct {
        int inputCode;
        double inputStep;
    } cases[] = {{3, 3.0}, {2, 6.0}};
    for (const auto& c : cases) {
        shared().tables.g_table_params[1] = c.inputCode;
        shared().tables.g_table_params[2] = 5;
        QLineEdit status;
        TextTrail trail(&status);
        ASSERT_TRUE(fill_curve_editor(*e, 2, &status));
        QStringList in;
        QStringList out;
        for (int row = 0; row < 33; ++row) {
            in << QString::number(c.inputStep * row, 'f', 2);
            // On 4..20 mA the word 0 lies below the start: (0 - 2000) / 80 = -25 %, and every
            // further 300 adds 3.75 %.
            out << QString::number(-25 + 3.75 * row, 'f', 2);
            EXPECT_EQ(shared().tables.g_table_in[row], 300 * row);
            EXPECT_EQ(shared().tables.g_table_out[row], 300 * row);
        }
        EXPECT_EQ(column_texts(e.get(), "Txt_E"), in) << c.inputCode;
        EXPECT_EQ(column_texts(e.get(), "Txt_A"), out);
        EXPECT_EQ(out.first(), "-25.00");
        EXPECT_EQ(out.last(), "95.00");
        EXPECT_EQ(status.text(), "9600");
        // The status counts through both tables, input first: 33 input words with 9600 at index
        // 32, then the output from index 33.
        ASSERT_EQ(trail.texts().size(), 66);
        EXPECT_EQ(trail.texts()[32], "9600");
        EXPECT_EQ(trail.texts()[33], "0");
    }
    // Relies on the 0..5 V row having run last: 32 * 6 = 192. The limit of 105 % applies to typed
    // entries, not to words filled in.
    EXPECT_EQ(cell(e.get(), "Txt_E", 32)->text(), "192.00") << "shown beyond 105 % as read";
    EXPECT_TRUE(sim.frames().isEmpty());
}

class V7537CurveChooser : public IsolatingWindowTest {};

TEST_F(V7537CurveChooser, BothByTableShowsTheInstrumentsCurveInItsTypes) {
    hold_range(0x12, 0, 9600, 2000, 10000);
    // The instrument's curve has to be complete before the click, because the chooser reads it
    // then. The ends agree with those held above.
    for (int i = 0; i < 33; ++i) {
        sim.setWord(62 + i, 300 * i);
        sim.setWord(95 + i, 2000 + 250 * i);
    }
    auto w = open<Frm_7537Tabellestart>();
    EXPECT_EQ(w->windowTitle(), "Programmieren einer unlinearen Kurve");
    EXPECT_TRUE(option_checked(w.get(), "Opt_E0V10"));
    EXPECT_TRUE(option_checked(w.get(), "Opt_A4mA20"));
    auto* status = find_child<QLineEdit>(w.get(), "Txt_Status");
    TextTrail trail(status);
    // Proves that the handler ran; without it, an editor that does not open would skip all the
    // checks inside.
    bool shown = false;
    // Runs while the click below is still in progress, so the references to status and trail stay
    // valid.
    host.onShow(QStringLiteral("Frm_7537Tabelle"), [&](QDialog* e) {
        shown = true;
        EXPECT_EQ(status->text(), "") << "cleared before the editor shows";
        ASSERT_GE(trail.texts().size(), 2);
        // The last text before the clearing is the last output word read, point 32.
        EXPECT_EQ(trail.texts().at(trail.texts().size() - 2), "10000");
        EXPECT_TRUE(option_checked(e, "Opt_E0V10"));
        EXPECT_TRUE(option_checked(e, "Opt_A4mA20"));
        EXPECT_EQ(cell(e, "Txt_E", 1)->text(), "3.00");
        EXPECT_EQ(cell(e, "Txt_E", 32)->text(), "96.00");
        EXPECT_EQ(cell(e, "Txt_A", 0)->text(), "0.00");
        // 2250 lies 250 above the start of 4..20 mA, and 250 / 80 = 3.125 % is shown as 3.13.
        EXPECT_EQ(cell(e, "Txt_A", 1)->text(), "3.13");
        EXPECT_EQ(cell(e, "Txt_A", 32)->text(), "100.00");
        EXPECT_TRUE(find_child<QGroupBox>(e, "Fra_Eingang")->isEnabled());
        EXPECT_TRUE(find_child<QGroupBox>(e, "Fra_Ausgang")->isEnabled());
    });
    click(w.get(), "Cmd_EATabelle");
    EXPECT_TRUE(shown);
    EXPECT_EQ(host.opened(), QStringList{"Frm_7537Tabelle"});
    EXPECT_EQ(shared().tables.g_table_out[1], 2250) << "not re-encoded";
    EXPECT_TRUE(sim.writes().isEmpty());
}

TEST_F(V7537CurveChooser, InputByTableLocksTheStandardOutput) {
    auto w = open<Frm_7537Tabellestart>();
    choose_option(w.get(), "Opt_A0V5");
    // Gives the input a curve of its own, to be told apart from the computed output: 100 is 1 % on
    // 0..1 V.
    for (int i = 0; i < 33; ++i)
        sim.setWord(62 + i, 100 * i);
    host.onShow(QStringLiteral("Frm_7537Tabelle"), [&](QDialog* e) {
        EXPECT_FALSE(find_child<QGroupBox>(e, "Fra_Ausgang")->isEnabled());
        EXPECT_FALSE(cell(e, "Txt_A", 5)->isEnabled());
        EXPECT_TRUE(option_checked(e, "Opt_A0V5"));
        // Output point 1 is 5000 / 32 = 156.25, stored as 156. Shown from that word it is 156 / 50
        // = 3.12, not 3.13.
        EXPECT_EQ(cell(e, "Txt_A", 1)->text(), "3.12");
        EXPECT_EQ(cell(e, "Txt_E", 5)->text(), "5.00");
    });
    click(w.get(), "But_Eingangstabelle");
    // 0..5 V uses the 10 V output type, so the low digit is 1, the last word is 5000, and the code
    // 2 tells it from 0..10 V.
    EXPECT_EQ(shared().instrument.g_config_word, 0x01);
    EXPECT_EQ(shared().tables.g_table_out[32], 5000);
    EXPECT_EQ(shared().tables.g_table_params[2], 2);
}

// Files written and read through the V7537 windows.
class V7537CurveFiles : public TableFiles<IsolatingWindowTest> {
protected:
    // 4..20 mA in, 0..10 V out, linear.
    void hold_current_to_voltage() {
        hold_range(0x31, 2000, 10000, 0, 10000);
        for (int i = 0; i < 33; ++i) {
            sim.setWord(62 + i, 2000 + 250 * i);
            // Rounds to the nearest word, so the steps of 312.5 come out as 313, 625, 938.
            sim.setWord(95 + i, (10000 * i + 16) / 32);
        }
    }
};

TEST_F(V7537CurveFiles, ChooserEditorSaveThenLoadInAnotherEditor) {
    hold_current_to_voltage();
    // Prepares the save dialog in advance; it opens inside the editor's handler below.
    chooseFile("Frm_SaveTabelle", "But_Sichern", "curve.tab");
    host.onShow(QStringLiteral("Frm_7537Tabelle"), [&](QDialog* e) {
        // 40 % replaces the linear 50 % at row 16, so the file can be told from the curve in the
        // instrument.
        enter_text(cell(e, "Txt_A", 16), QStringLiteral("40"));
        click(e, "But_Speichern");
        sim.clearLog();
        click(e, "But_Beenden");
        // Closing the editor sends just these two commands and no table, although a cell was
        // changed.
        EXPECT_EQ(sim.commands(), (QStringList{logged("T0", 0), logged("T7", 0)}));
    });
    {
        auto chooser = open<Frm_7537Tabellestart>();
        click(chooser.get(), "Cmd_EATabelle");
    }
    // Read without a window, so the content is checked independently of the load tested further
    // down.
    const TableFileRead file = read_table_file(path("curve.tab"));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.content.params[0], 0x31);
    EXPECT_EQ(file.content.params[1], 6);
    EXPECT_EQ(file.content.params[2], 3);
    EXPECT_EQ(file.content.in[1], 2250);
    EXPECT_EQ(file.content.out[16], 4000);
    // The neighbour of the edited point keeps its linear value, 170016 / 32 = 5313.
    EXPECT_EQ(file.content.out[17], 5313);

    // Another instrument, another range: the file brings its own.
    hold_range(0x00, 0, 10000, 0, 10000);
    // Empties the shared tables, so that a curve found later can only have come from the file or
    // the instrument.
    shared().tables = TableState{};
    chooseFile("Frm_OpenTabelle", "But_Laden", "curve.tab");
    host.onShow(QStringLiteral("Frm_7537Tabelle"), [&](QDialog* e) {
        // Before the load the editor shows the range of the second instrument, 0x00.
        EXPECT_TRUE(option_checked(e, "Opt_E0V1"));
        sim.clearLog();
        click(e, "But_TabLaden");
        // Loading a file changes the editor and the shared tables only; the instrument waits for
        // the programming button.
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_TRUE(option_checked(e, "Opt_E4mA20"));
        EXPECT_TRUE(option_checked(e, "Opt_A0V10"));
        EXPECT_EQ(cell(e, "Txt_E", 1)->text(), "3.13");
        EXPECT_EQ(cell(e, "Txt_E", 32)->text(), "100.00");
        EXPECT_EQ(cell(e, "Txt_A", 16)->text(), "40.00");
        EXPECT_EQ(cell(e, "Txt_A", 17)->text(), "53.13");
    });
    {
        auto chooser = open<Frm_7537Tabellestart>();
        click(chooser.get(), "Cmd_EATabelle");
    }
    const TableState& t = shared().tables;
    // The file's range word replaces the 0x00 read from the instrument.
    EXPECT_EQ(shared().instrument.g_config_word, 0x31);
    EXPECT_EQ(t.g_table_params[1], 6);
    EXPECT_EQ(t.g_table_params[2], 3);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(t.g_table_in[i], 2000 + 250 * i) << i;
        EXPECT_EQ(t.g_table_out[i], i == 16 ? 4000 : (10000 * i + 16) / 32) << i;
    }
    // One flag for each input type, in the order of the codes less one: code 6 sets the last.
    EXPECT_EQ(shared().options.g_std_input_types,
              (std::array<bool, 6>{false, false, false, false, false, true}));
}

// A file may hold a point no 16-bit table word takes; programming it would
// put its low 16 bits, another point, into the instrument. Nothing of the
// table goes out, and the failure is told.
TEST_F(V7537CurveFiles, AFilePointBeyondATableWordIsNotProgrammed) {
    TableState file;
    for (int i = 0; i < 33; ++i) {
        file.g_table_in[i] = 2000 + 250 * i;
        file.g_table_out[i] = 300 * i;
    }
    // One point out of range in an otherwise valid table. Its low 16 bits would be 70000 - 65536 =
    // 4464. Since the points before it are valid, an empty table transfer shows that the check
    // comes before the first word.
    file.g_table_out[20] = 70000;
    file.g_table_params[0] = 0x31;
    file.g_table_params[1] = 6;
    file.g_table_params[2] = 3;
    writeTables("beyond.tab", file);
    chooseFile("Frm_OpenTabelle", "But_Laden", "beyond.tab");
    auto w = open<Frm_7537Tabelle>();
    click(w.get(), "But_TabLaden");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // The range word has gone out by the time the table is refused, and T7 still closes the run.
    EXPECT_EQ(sim.commands(), (QStringList{logged("T4", 0x31), logged("T7", 0)}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
}

// The main window's table save writes the range of the tables that the
// editor programmed, not the selection of an editor that is gone.
TEST_F(V7537CurveFiles, TheMainWindowSavesTheRangeTheEditorProgrammed) {
    // The handlers nest: the menu entry opens the chooser, whose click opens the editor, whose
    // handler programs and closes. Both are registered before the menu entry is triggered.
    host.onShow(QStringLiteral("Frm_7537Tabellestart"),
                [](QDialog* w) { click(w, "Cmd_EATabelle"); });
    host.onShow(QStringLiteral("Frm_7537Tabelle"), [](QDialog* e) {
        choose_option(e, "Opt_E0V5");
        choose_option(e, "Opt_A4mA20");
        type_column(e, "Txt_E", [](int row) { return QString::number(3 * row); });
        type_column(e, "Txt_A", [](int row) { return QString::number(3 * row); });
        click(e, "But_Programmieren");
        click(e, "But_Beenden");
    });
    auto main = open<Frm_7537>();
    trigger(main.get(), "Mnu_Spezialtabelle");
    EXPECT_EQ(host.opened(), (QStringList{"Frm_7537Tabellestart", "Frm_7537Tabelle"}));
    EXPECT_EQ(sim.word(1), 0x12);
    // Output point 1 is 3 % on 4..20 mA: 2000 + 3 * 80 = 2240.
    EXPECT_EQ(sim.word(95 + 1), 2240);

    chooseFile("Frm_SaveTabelle", "But_Sichern", "menu.tab");
    // Chooser and editor are closed by now, so the save can draw on the shared tables and their
    // parameters only.
    trigger(main.get(), "mnu_Tabellespeichern");
    const TableFileRead file = read_table_file(path("menu.tab"));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.content.params[0], 0x12);
    // Code 2 is 0..5 V and code 5 is 4..20 mA, the ranges chosen in the editor; 0x12 alone names
    // just the 10 V and 20 mA types.
    EXPECT_EQ(file.content.params[1], 2);
    EXPECT_EQ(file.content.params[2], 5);
    // Compares with the instrument's words and not with typed numbers, so file and instrument must
    // hold the same curve.
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(file.content.in[i], sim.word(62 + i)) << i;
        EXPECT_EQ(file.content.out[i], sim.word(95 + i)) << i;
    }
}

} // namespace
