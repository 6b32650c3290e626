/*
 * Runs saving and loading of a V6281 configuration through the window's menu, with file dialogs
 * and message boxes answered by the test. A save reads the instrument first and asks for a file
 * only when that succeeded; a load checks the file, asks, then writes table points and
 * configuration words. The tests compare the resulting file, the exact order of writes and the
 * fields shown. They also follow each early end, checking what was left unsent and, in many cases,
 * that polling is enabled again.
 */
#include "support/display_config_file_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Saving and loading a V6281's configuration.
class ConfigurationFiles : public ConfigurationFileTest<LinearWindow> {
protected:
    ConfigurationFiles() : ConfigurationFileTest(QStringLiteral("Frm_6281Gerätedatenlesen")) {}

    void SetUp() override {
        ConfigurationFileTest::SetUp();
        // The configuration words the read-out finds.
        sim.setWord(16, 9876);
        sim.setWord(17, -12);
        sim.setWord(19, -1999);
        sim.setWord(20, 9999);
        sim.setWord(28, 17);
        // Inputs run from 2000 to 2000 + 250 x 32 = 10000 and outputs from -200 to -200 + 40 x 32
        // = 1080. The 1080 serves later tests as the sign that the fields still show the
        // instrument's range.
        for (int i = 0; i < 33; ++i) {
            sim.setLongWord(62 + i, 2000 + 250 * i);
            sim.setLongWord(95 + i, -200 + 40 * i);
        }
    }
};

TEST_F(ConfigurationFiles, SaveThenLoadRoundTrip) {
    auto w = openWindow();
    // The fields do not go into the file; the instrument's configuration does.
    enter_text(w.get(), "Txt_WertOA", "777");

    // The file choice and the box answer must be in place before trigger, which returns only after
    // the whole save has run.
    chooseFile("Frm_SaveTabelle", "But_Sichern", "konfig.tab");
    boxes.answer(PromptAnswer::Ok); // the device must be connected
    trigger(w.get(), "mnu_Tabellespeichern");
    // The read-out comes before the save dialog, so a failed reading never gets as far as choosing
    // a file.
    EXPECT_EQ(host.opened(), (QStringList{"Frm_6281Gerätedatenlesen", "Frm_SaveTabelle"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral(
                  "Ist das Gerät, dessen Konfiguration sie speichern möchten, angeschlossen?"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Gerät angeschlossen?"));
    EXPECT_TRUE(shared().instrument.g_poll_enabled);

    const TableFileRead file = read_table_file(path("konfig.tab"));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.paramCount, 101);
    // The elements follow the file's order, not the word numbers: element 1 is word 17 and element
    // 2 is word 16, followed by words 19, 20, 10 to 13, 27 to 29, 23, 21 and 22.
    const QList<qint32> params(file.content.params.begin(), file.content.params.begin() + 15);
    EXPECT_EQ(params, (QList<qint32>{3, -12, 9876, -1999, 9999, 500, 700, 5, 6, 16, 17, 8, 1000,
                                     400, 2000}));
    EXPECT_EQ(file.content.in[32], 10000);
    EXPECT_EQ(file.content.out[0], -200);
    EXPECT_EQ(file.content.out[32], 1080);

    // Another instrument takes the file.
    for (int word : {1, 16, 17, 19, 20, 21, 22, 23, 27, 28, 29})
        sim.setWord(word, 0);
    for (int word = 62; word <= 127; ++word)
        sim.setLongWord(word, 0);
    for (int word : {10, 11, 12, 13})
        sim.setLongWord(word, 0);
    const QStringList log = loadFile(w.get(), "konfig.tab");

    QStringList expected{unlock()};
    // Each table point is read back before the next one is written, whereas the configuration
    // words that follow are written without a read. W and R mark 32-bit words, w marks 16-bit
    // ones; T7 closes the transfer.
    for (int i = 0; i <= 32; ++i)
        expected << QStringLiteral("W%1=%2").arg(62 + i).arg(2000 + 250 * i)
                 << QStringLiteral("R%1").arg(62 + i)
                 << QStringLiteral("W%1=%2").arg(95 + i).arg(-200 + 40 * i)
                 << QStringLiteral("R%1").arg(95 + i);
    expected << "w1=3"
             << "w17=-12"
             << "w16=9876"
             << "w19=-1999"
             << "w20=9999"
             << "W10=500"
             << "W11=700"
             << "W12=5"
             << "W13=6"
             << "w27=16"
             << "w28=17"
             << "w29=8"
             << "w23=1000"
             << "w21=400"
             << "w22=2000"
             << "T7 0";
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sim.word(16), 9876);
    EXPECT_EQ(sim.longWord(127), 1080);
    // The fields show the loaded range.
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("-200"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    // One box belongs to the save and two to the load, the last of them asking before anything is
    // overwritten.
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown().at(2).title, QStringLiteral("Konfigurationsdaten überschreiben?"));
    EXPECT_EQ(boxes.shown().at(2).buttons, PromptButtons::YesNo);
}

TEST_F(ConfigurationFiles, OfflineASaveWritesNoFile) {
    auto w = openWindow();
    expectNoOfflineSave(w.get(), "mnu_Tabellespeichern");
}

TEST_F(ConfigurationFiles, OfflineALoadStillShowsTheFileAndSendsNothing) {
    // Loading a file is not a read-out: in demo mode the window shows it.
    writeFile("demo.tab", {});
    // Set before the window is created, so that opening it already runs in demo mode.
    shared().link.g_demo_mode = true;
    auto w = openWindow();
    EXPECT_TRUE(loadFile(w.get(), "demo.tab").isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_WertUA"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("320"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDemoDone);
}

TEST_F(ConfigurationFiles, NothingIsSavedWhenTheReadOutFails) {
    auto w = openWindow();
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    // The instrument stops answering.
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    // The answers are used in this order, so they must match the order of the boxes. Cancel
    // declines demo mode, which makes the read-out end with an error.
    boxes.answer(PromptAnswer::Ok);     // connected?
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the read-out's error box
    trigger(w.get(), "mnu_Tabellespeichern");
    // The save dialog is absent from the list, which shows that the save ended with the read-out.
    EXPECT_EQ(host.opened(), QStringList{"Frm_6281Gerätedatenlesen"});
    EXPECT_TRUE(shared().display.g_read_aborted);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

TEST_F(ConfigurationFiles, NothingIsSavedWhenTheReadOutIsCancelled) {
    auto w = openWindow();
    stub_window(QStringLiteral("Frm_SaveTabelle"));
    // The user cancels while the table points are being read.
    bool clicked = false;
    sim.onCommand(QStringLiteral("T4"), [&](const SimFrame&) -> std::optional<SimReply> {
        // Address 80 lies inside the input table, 62 to 94, so the reading is under way but not
        // finished. The flag limits the click to one, should the address be read again.
        if (sim.selectedAddress() == 80 && !clicked) {
            clicked = true;
            // The click is left to the event loop, because the handler is still in the middle of
            // answering a command. The inner lambda captures nothing, so it does not depend on the
            // test's variables.
            QTimer::singleShot(0, [] {
                QDialog* readout = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->objectName() == QStringLiteral("Frm_6281Gerätedatenlesen") &&
                        top->isVisible())
                        readout = qobject_cast<QDialog*>(top);
                // A failure here leaves only the lambda, not the test; the checks after trigger
                // still run.
                ASSERT_TRUE(readout);
                QTest::mouseClick(find_child<QPushButton>(readout, "But_Abbrechen"),
                                  Qt::LeftButton);
            });
        }
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    trigger(w.get(), "mnu_Tabellespeichern");
    // Proves that the reading got as far as address 80; without it the test could pass on a
    // read-out that ended earlier for another reason.
    EXPECT_TRUE(clicked);
    EXPECT_EQ(host.opened(), QStringList{"Frm_6281Gerätedatenlesen"});
    EXPECT_TRUE(shared().display.g_read_aborted);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

TEST_F(ConfigurationFiles, AnsweringNoChangesTheFieldsButWritesNothing) {
    writeFile("other.tab", {});
    auto w = openWindow();
    // An empty log means that not even the unlock was sent.
    EXPECT_TRUE(loadFile(w.get(), "other.tab", PromptAnswer::No).isEmpty());
    EXPECT_TRUE(checked(w.get(), "Opt_mA"));
    EXPECT_TRUE(checked(w.get(), "Opt_10P00"));
    EXPECT_EQ(text(w.get(), "Txt_WertUE"), QStringLiteral("2.000"));
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("320"));
    // The instrument holds 9876 in word 16, so 10100 can only be the file's gain.
    EXPECT_EQ(shared().display.g_gain_value, 10100);
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
}

TEST_F(ConfigurationFiles, Firmware107GetsItsResponseTimeInWord28) {
    sim.setWord(24, 0x107);
    writeFile("old.tab", {});
    auto w = openWindow();
    const QStringList log = loadFile(w.get(), "old.tab");
    // Skips the unlock and the 33 x 4 table entries, which leaves the configuration words starting
    // with w1. Ten of them come before word 28, hence the position 10 below.
    const QStringList words = log.mid(1 + 4 * 33);
    EXPECT_EQ(words.mid(10, 2), (QStringList{"w28=16", "w29=16"})) << "no bus address";
    EXPECT_EQ(log.last(), QStringLiteral("T7 0"));
}

TEST_F(ConfigurationFiles, FilesWithoutAValidConfigurationAreRefusedBeforeAnythingIsSent) {
    // The changes are pairs of element and value: 2 is the gain, 9 the filter and 10 the bus
    // address. 14 lines are one short of the 15 elements a V6281 needs. Each reason must name the
    // rejected element and its value.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, qint32>> changes;
        int parameterLines;
        const char* reason;
    } cases[] = {
        {"points.tab", {}, 0, "keine vollständigen Konfigurationsdaten"},
        {"short.tab", {}, 14, "keine vollständigen Konfigurationsdaten"},
        {"gain.tab", {{2, 70000}}, 101, "'Verstärkung' der Datei (70000)"},
        {"filter.tab", {{9, 0}}, 101, "'Reaktionszeit Anzeige' der Datei (0)"},
        {"address.tab", {{10, 200}}, 101, "'Busadresse' der Datei (200)"},
    };
    // One window serves all cases, so each refusal must also leave it fit for the next load.
    auto w = openWindow();
    for (const auto& c : cases) {
        writeFile(c.name, c.changes, c.parameterLines);
        expectRefused(w.get(), c.name, c.reason);
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080")) << "fields unchanged";
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
    }
}

TEST_F(ConfigurationFiles, AFailedTablePointEndsTheLoadBeforeTheConfigurationWords) {
    writeFile("k.tab", {});
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T4"), [this](const SimFrame&) -> std::optional<SimReply> {
        // The read-back at address 70 returns -1 and not the point just written, which the load
        // must take as a failed transfer. At other addresses the empty result leaves the answer to
        // the simulator.
        if (sim.selectedAddress() == 70)
            return SimReply::data32(-1, "T4");
        return std::nullopt;
    });
    const QStringList log =
        loadFile(w.get(), "k.tab", PromptAnswer::Yes, {PromptAnswer::Ok}); // transfer failed
    // The load stops at the failed read-back: the output point belonging to it, word 103, is no
    // longer written. The points before it have already been sent.
    EXPECT_EQ(log.last(), QStringLiteral("R70"));
    EXPECT_FALSE(log.contains(QStringLiteral("T7 0")));
    EXPECT_EQ(boxes.shown().last().title, kFailed);
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

TEST_F(ConfigurationFiles, ACancelledOpenChangesNothing) {
    auto w = openWindow();
    host.onShow(QStringLiteral("Frm_OpenTabelle"), [](QDialog* d) { click(d, "But_Beenden"); });
    EXPECT_TRUE(loaded(w.get()).isEmpty());
    // Were the flag left set, a later load could be mistaken for a cancelled one.
    EXPECT_FALSE(shared().exchange.g_open_cancelled) << "set back by the opener";
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1080"));
}

} // namespace
