/*
 * Checks how the V5173's window saves an instrument's configuration to a curve table file and
 * programs an instrument from such a file. A save reads the instrument out first and then opens
 * the save dialog. A load shows the file in the fields, asks whether to overwrite, and sends the
 * flags word, the two tables and the remaining configuration words in that order, so a failure
 * leaves the later parts untouched. The tests compare the list of operations, where w20=16 is a
 * write and r1 a read, with the simulator's words, the fields and the boxes shown.
 */
#include "support/display_5173_fixture.h"
#include "support/display_config_file_fixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Saving and loading a V5173's configuration through curve table files, with
// the real read-out and file dialogs in a folder of the test's own.
class Configuration5173 : public ConfigurationFileTest<Linear5173> {
protected:
    Configuration5173()
        : ConfigurationFileTest(QStringLiteral("Frm_5173Gerätedatenlesen"),
                                QStringLiteral("Mnu_Tabelleöffnen")) {}

    void SetUp() override {
        ConfigurationFileTest::SetUp();
        // The configuration words the read-out finds.
        sim.setWord(16, 9876);
        sim.setWord(17, -12);
        sim.setWord(23, 17);
        sim.setWord(25, 999);
        // The 33 input points lie in words 62 to 94 and run from 2000 to 10000; the output points
        // lie in words 95 to 127 and run from -200 to 1080.
        for (int i = 0; i < 33; ++i) {
            sim.setWord(62 + i, 2000 + 250 * i);
            sim.setWord(95 + i, -200 + 40 * i);
        }
    }

    // A configuration file with some elements changed: a current range 4..20
    // mA onto 0..3200 parts with two decimals and display minimum.
    void writeFile(const char* name, std::initializer_list<std::pair<int, qint32>> changes,
                   int parameterLines = 101, qint32 firstInPoint = 2000) {
        TableState t;
        for (int i = 0; i < 33; ++i) {
            // Only point 0 can be changed by the caller, which is enough to make a table with one
            // bad input point.
            t.g_table_in[i] = i == 0 ? firstInPoint : 2000 + 250 * i;
            t.g_table_out[i] = 100 * i;
        }
        // The elements a load uses, in file order: element 0 is the flags word, 1 and 2 go to
        // words 17 and 16, 5 to 8 go to words 10 to 13, and 9 to 12 go to words 20, 23, 24 and 25.
        const qint32 base[] = {0x1022, 5, 10100, 0, 0, 50, 60, 3, 4, 32, 9, 16, 500};
        std::copy(std::begin(base), std::end(base), t.g_table_params.begin());
        // Applied after the base values, which would otherwise overwrite them.
        for (const auto& [element, value] : changes)
            t.g_table_params[element] = value;
        writeTables(name, t, parameterLines);
    }
    // The words written after the flags word and the tables.
    static QStringList configurationWrites(const QStringList& ops) { return ops.mid(3 + 4 * 33); }
};

TEST_F(Configuration5173, SaveThenLoadRoundTrip) {
    auto w = openWindow();
    // The fields do not go into the file; the instrument's configuration does.
    enter_text(w.get(), "Txt_WertOA", "777");

    // Set up before the menu action, because the dialog opens and closes while that action runs.
    chooseFile("Frm_SaveTabelle", "But_Sichern", "konfig.tab");
    boxes.answer(PromptAnswer::Ok); // the instrument must be connected
    trigger(w.get(), "Mnu_Tabellespeichern");
    EXPECT_EQ(host.opened(), (QStringList{"Frm_5173Gerätedatenlesen", "Frm_SaveTabelle"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Gerät angeschlossen?"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));

    const TableFileRead file = read_table_file(path("konfig.tab"));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    const QList<qint32> params(file.content.params.begin(), file.content.params.begin() + 13);
    // The simulator's words in the file's order: flags word 3, then words 17 and 16, with the
    // limits 500 and 700 at elements 5 and 6.
    EXPECT_EQ(params, (QList<qint32>{3, -12, 9876, 0, 0, 500, 700, 5, 6, 16, 17, 8, 999}));
    EXPECT_EQ(file.content.in[32], 10000);
    EXPECT_EQ(file.content.out[0], -200);
    EXPECT_EQ(file.content.out[32], 1080);

    // Another instrument takes the file.
    for (int word : {1, 10, 11, 12, 13, 16, 17, 20, 23, 24, 25})
        sim.setWord(word, 0);
    // With the tables cleared too, what the instrument holds after the load can have come only
    // from the file.
    for (int word = 62; word <= 127; ++word)
        sim.setWord(word, 0);
    const QStringList ops = loadFile(w.get(), "konfig.tab");

    // The order matters: the flags word is written and read back before the tables, and T7 comes
    // after the last configuration word.
    QStringList expected{unlock(), "T4 3", "r1"};
    expected << tableWrites(2000, 250, -200, 40)
             << QStringList{"w20=16", "w24=8", "w23=17",  "w25=999",  "w10=500", "w11=700",
                            "w12=5",  "w13=6", "w17=-12", "w16=9876", "T7 0"};
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(sim.word(1), 3);
    EXPECT_EQ(sim.word(127), 1080);
    // The fields show the loaded range.
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("0.20"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("-200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
    // One box belongs to the save and two to the load.
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Gerät einschalten und verbinden"));
    EXPECT_EQ(boxes.shown().at(2).title, QStringLiteral("Konfigurationsdaten überschreiben?"));
    EXPECT_EQ(boxes.shown().at(2).buttons, PromptButtons::YesNo);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
}

TEST_F(Configuration5173, LoadedValuesAreBoundedToWhatTheInstrumentHolds) {
    // A filter value is rounded up to a power of two, 6 to 8 and 12 to 16, and the bar shows the
    // exponent, 3 or 4. Values out of range get a default instead of a refusal: 8 for the filter
    // and the response time, 1 for the address, 1000 for the full value. A full value of 0 is in
    // range and stays.
    const struct {
        const char* name;
        int element;
        qint32 value;
        const char* write;
        int barPosition; // -1: not looked at
    } cases[] = {
        {"filter0.tab", 9, 0, "w20=8", 3},      {"filter100.tab", 9, 100, "w20=8", 3},
        {"filter12.tab", 9, 12, "w20=16", 4},   {"filter6.tab", 9, 6, "w20=8", 3},
        {"response0.tab", 11, 0, "w24=8", -1},  {"response128.tab", 11, 128, "w24=8", -1},
        {"address0.tab", 10, 0, "w23=1", -1},   {"address200.tab", 10, 200, "w23=1", -1},
        {"full-5.tab", 12, -5, "w25=1000", -1}, {"full5000.tab", 12, 5000, "w25=1000", -1},
        {"full0.tab", 12, 0, "w25=0", -1},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, {{c.element, c.value}});
        // Skips 3 + 4 * 33 = 135 operations: the unlock, the flags word and its read-back, then
        // for each of the 33 points an input and an output write, each with a read-back.
        const QStringList words = configurationWrites(loadFile(w.get(), c.name));
        EXPECT_TRUE(words.contains(QString::fromUtf8(c.write))) << words.join(' ').toStdString();
        EXPECT_EQ(words.last(), QStringLiteral("T7 0"));
        if (c.barPosition >= 0) {
            EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(),
                      c.barPosition);
        }
    }
}

TEST_F(Configuration5173, AFileIsShownAsAFourDigitRangeAndItsOffsetGoesToWord10) {
    // Element 5 goes to word 10 alone. The output fields checked below still run from 0 to 3200,
    // so it has not shifted the table.
    writeFile("fuenf.tab", {{5, 2500}});
    auto w = openWindow();
    // Ticked before the load, so that the test sees the file switch the window back to four digits
    // along with the buttons that depend on it.
    click(w.get(), "Chk_5digit");
    const QStringList ops = loadFile(w.get(), "fuenf.tab");
    EXPECT_EQ(ops.at(1), QStringLiteral("T4 4130")); // 0x1022
    EXPECT_TRUE(configurationWrites(ops).contains(QStringLiteral("w10=2500")));
    EXPECT_FALSE(checked(w.get(), "Chk_5digit"));
    EXPECT_TRUE(enabled(w.get(), "But_Grenzwerte"));
    EXPECT_FALSE(enabled(w.get(), "Opt_1P0000"));
    EXPECT_EQ(find_child<QRadioButton>(w.get(), "Opt_10P00")->text(), QStringLiteral("XX . XX"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Anzeige")->text(),
              QStringLiteral("(-2000 bis 10000 Teile möglich)"));
    // The table ends without the offset, the file's kind, point and mode.
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_TRUE(checked(w.get(), "Opt_10P00"));
    EXPECT_TRUE(checked(w.get(), "Opt_Min"));
    // The first point is 2000 here as in the round trip, where it reads 0.20; the input range in
    // the flags word decides how it is shown.
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("4.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("20.00"));
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("3200"));
    EXPECT_EQ(shared().limits.g_contact_response_time_addr, 24);
}

TEST_F(Configuration5173, AnsweringNoShowsTheFileButSendsNothing) {
    writeFile("other.tab", {});
    auto w = openWindow();
    EXPECT_TRUE(loadFile(w.get(), "other.tab", PromptAnswer::No).isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("3200"));
    EXPECT_EQ(find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit")->value(), 5);
    // Element 2 of the file: the shared values are taken over along with the fields, even though
    // nothing was sent.
    EXPECT_EQ(shared().display.g_gain_value, 10100);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
    // The next run programs the loaded range.
    const QStringList ops = programmed(w.get());
    // A programming run has one more operation ahead of the flags word than a load, hence index 2
    // and not 1.
    EXPECT_EQ(ops.at(2), QStringLiteral("T4 4130"));
    EXPECT_EQ(sim.word(127), 3200);
    EXPECT_TRUE(ops.contains(QStringLiteral("w20=32")));
}

TEST_F(Configuration5173, FilesWithoutAValidConfigurationAreRefusedBeforeAnythingIsSent) {
    // Unlike the values bounded above, these make the whole file unusable. Thirteen elements are
    // needed, so 12 lines are one too few, and the bad numbers do not fit a signed 16-bit word.
    // The message names the element or point and its value.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, qint32>> changes;
        int parameterLines;
        const char* reason;
        // The default lets the other rows leave this out; the last one sets 40000.
        qint32 firstInPoint = 2000;
    } cases[] = {
        {"points.tab", {}, 0, "keine vollständigen Konfigurationsdaten"},
        {"short.tab", {}, 12, "keine vollständigen Konfigurationsdaten"},
        {"gain.tab", {{2, 70000}}, 101, "'Verstärkung' der Datei (70000)"},
        {"limit.tab", {{5, 50000}}, 101, "'Grenzwert 1' der Datei (50000)"},
        {"hysteresis.tab", {{8, -40000}}, 101, "'Hysterese 2' der Datei (-40000)"},
        {"point.tab", {}, 101, "Eingangspunkt 0 der Datei (40000)", 40000},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.changes, c.parameterLines, c.firstInPoint);
        expectRefused(w.get(), c.name, c.reason);
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080")) << "fields unchanged";
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
    }
}

TEST_F(Configuration5173, AFlagsWordNotTakenLeavesTablesAndValuesUntouched) {
    writeFile("k.tab", {});
    flagsTaken = false;
    auto w = openWindow();
    // The list ends with the read-back of word 1, which shows that the flags word did not arrive.
    EXPECT_EQ(loadFile(w.get(), "k.tab", PromptAnswer::Yes, {PromptAnswer::Ok}), // transfer failed
              (QStringList{unlock(), "T4 4130", "r1"}));
    EXPECT_EQ(boxes.shown().last().title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("3200")) << "the loaded range";
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));
}

TEST_F(Configuration5173, AFailedTablePointEndsTheLoadBeforeTheConfigurationWords) {
    writeFile("k.tab", {});
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Word 70 is input point 8, written as 2000 + 250 * 8 = 4000. The -1 read back does not
        // match, so r70 is the last operation and neither the remaining points nor the
        // configuration words follow.
        if (sim.selectedAddress() == 70)
            return SimReply::data(-1, "T2");
        return std::nullopt;
    });
    const QStringList ops =
        loadFile(w.get(), "k.tab", PromptAnswer::Yes, {PromptAnswer::Ok}); // transfer failed
    EXPECT_EQ(ops.last(), QStringLiteral("r70"));
    EXPECT_FALSE(ops.contains(QStringLiteral("T7 0")));
    EXPECT_EQ(boxes.shown().last().title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

TEST_F(Configuration5173, DemoModeLoadsWithoutSending) {
    writeFile("demo.tab", {});
    shared().link.g_demo_mode = true;
    auto w = openWindow();
    EXPECT_TRUE(loadFile(w.get(), "demo.tab").isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDemoDone);
    // The load's two boxes appear in demo mode as well.
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(Configuration5173, OfflineASaveWritesNoFile) {
    auto w = openWindow();
    expectNoOfflineSave(w.get(), "Mnu_Tabellespeichern");
}

TEST_F(Configuration5173, NothingIsSavedWhenTheReadOutFailsOrAnOpenIsCancelled) {
    auto w = openWindow();
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    // As many faults as the link makes attempts, so that its last repeat fails too; with one fewer
    // the read-out would go through.
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Ok);     // connected?
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the read-out's error box
    trigger(w.get(), "Mnu_Tabellespeichern");
    EXPECT_EQ(host.opened(), QStringList{"Frm_5173Gerätedatenlesen"});
    EXPECT_TRUE(shared().display.g_read_aborted);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_TRUE(enabled(w.get(), "But_Programmieren"));

    boxes.clear();
    // Closes the open dialog without a file being chosen. The load then has to end quietly, with
    // no box, no operation and the fields as they were.
    host.onShow(QStringLiteral("Frm_OpenTabelle"), [](QDialog* d) { click(d, "But_Beenden"); });
    EXPECT_TRUE(loaded(w.get()).isEmpty());
    EXPECT_FALSE(shared().exchange.g_open_cancelled) << "set back by the opener";
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080"));
}

} // namespace
