/*
 * Checks saving and loading a configuration file in the linear range window. A load checks the
 * file and asks for consent, then sends the unlock, the 33 table points with their read-backs, the
 * single words and finally T7. Tests write a file, queue the box answers and compare the log of
 * word operations; a failure must stop the steps that would follow it.
 */
#include "support/display_5281_fixture.h"
#include "support/display_config_file_fixture.h"

namespace {

// Saving and loading a V5281's configuration.
class Configuration5281 : public ConfigurationFileTest<Linear5281> {
protected:
    Configuration5281() : ConfigurationFileTest(QStringLiteral("Frm_5281Gerätedatenlesen")) {}
};

TEST_F(Configuration5281, OfflineASaveWritesNoFile) {
    auto w = openWindow();
    expectNoOfflineSave(w.get(), "mnu_Tabellespeichern");
}

TEST_F(Configuration5281, ALoadWritesTheTableThenTheWordsIn16Bits) {
    writeFile("k.tab", {});
    // Word 28 holds the bus address, on firmware 0x107 the response time.
    const struct {
        qint32 firmware;
        const char* word28;
    } cases[] = {{0x210, "w28=9"}, {0x107, "w28=16"}};
    for (const auto& c : cases) {
        sim.setWord(24, c.firmware);
        auto w = openWindow();
        const QStringList log = loadFile(w.get(), "k.tab");

        // Point i puts 1000 + 100 * i in word 62 + i and 10 * i in word 95 + i, each read back
        // before the next write, so point 32 ends at 4200 and 320. Word 1 is 34, hex 22: the 20
        // selects Opt_mA and the 2 gives the two decimals of Opt_10P00.
        QStringList expected{unlock()};
        for (int i = 0; i <= 32; ++i)
            expected << QStringLiteral("w%1=%2").arg(62 + i).arg(1000 + 100 * i)
                     << QStringLiteral("r%1").arg(62 + i)
                     << QStringLiteral("w%1=%2").arg(95 + i).arg(10 * i)
                     << QStringLiteral("r%1").arg(95 + i);
        expected << "w1=34"
                 << "w17=5"
                 << "w16=10100"
                 << "w19=0"
                 << "w20=320"
                 << "w10=50"
                 << "w11=60"
                 << "w12=3"
                 << "w13=4"
                 << "w27=8" << c.word28 << "w29=16"
                 << "w23=1000"
                 << "w21=400"
                 << "w22=2000"
                 << "T7 0";
        EXPECT_EQ(log, expected) << c.firmware;
        // The window shows the range it loaded.
        EXPECT_TRUE(checked(w.get(), "Opt_mA"));
        EXPECT_TRUE(checked(w.get(), "Opt_10P00"));
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("320"));
        EXPECT_EQ(text(w.get(), "Txt_Adresse"), QStringLiteral("9"));
        EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kDone);
        EXPECT_TRUE(shared().instrument.g_poll_enabled);
    }
}

TEST_F(Configuration5281, NoSendsNothing) {
    writeFile("k.tab", {});
    auto w = openWindow();
    EXPECT_TRUE(loadFile(w.get(), "k.tab", PromptAnswer::No).isEmpty());
    EXPECT_EQ(shared().display.g_gain_value, 10100);
}

// The words are signed, -32768 to 32767, so even 40000 is refused. The check has to come before
// the unlock, as a later stop would leave the instrument with part of the file.
TEST_F(Configuration5281, WhatA16BitWordCannotHoldIsRefusedBeforeT8) {
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, qint32>> changes;
        qint32 firstInPoint;
        const char* reason;
    } cases[] = {
        {"gain.tab", {{2, 70000}}, 1000, "'Verstärkung' der Datei (70000)"},
        {"limit.tab", {{5, 40000}}, 1000, "'Grenzwert 1' der Datei (40000)"},
        {"point.tab", {}, -40000, "Eingangspunkt 0 der Datei (-40000)"},
    };
    // One window serves all the cases, so a value left behind by a refused file would show in its
    // fields.
    auto w = openWindow();
    for (const auto& c : cases) {
        writeFile(c.name, c.changes, 101, c.firstInPoint);
        expectRefused(w.get(), c.name, c.reason);
        EXPECT_EQ(text(w.get(), "Txt_WertOA"), QStringLiteral("1000")) << "fields unchanged";
    }
}

TEST_F(Configuration5281, AFailedTablePointSendsNoWordsAndNoT7) {
    writeFile("k.tab", {});
    auto w = openWindow();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Word 100 is the output of point 5 (95 + 5). It reads back as -1 instead of the 50
        // written, so the run ends on that read.
        if (sim.selectedAddress() == 100)
            return SimReply::data(-1);
        return std::nullopt;
    });
    const QStringList log =
        loadFile(w.get(), "k.tab", PromptAnswer::Yes, {PromptAnswer::Ok}); // transfer failed
    EXPECT_EQ(log.last(), QStringLiteral("r100"));
    EXPECT_EQ(boxes.shown().last().title, kFailed);
}

TEST_F(Configuration5281, AFailedWordStopsTheLoadAndSaysSo) {
    writeFile("k.tab", {});
    auto w = openWindow();
    link().timing().reply_ms = 2;
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Word 12 gets no answer, although the table before it went through. Word 13 is next in
        // the order, so its absence from the log shows that the load stopped there.
        if (sim.selectedAddress() == 12)
            return SimReply::none();
        return std::nullopt;
    });
    // The link's offer of demo mode, then the run's error box.
    const QStringList log =
        loadFile(w.get(), "k.tab", PromptAnswer::Yes, {PromptAnswer::Cancel, PromptAnswer::Ok});
    EXPECT_FALSE(log.contains(QStringLiteral("w13=4")));
    EXPECT_FALSE(log.contains(QStringLiteral("T7 0")));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(text(w.get(), "Txt_Bereichsanzeige"), kFailed);
}

} // namespace
