/*
 * Checks the window that programs fixed standard ranges, from recognising the stored range to
 * writing both linear tables. A run sends the range word with T4, then for 33 points the input
 * word at 62 + i and the output word at 95 + i with read-back, and closes with T7. The failure
 * tests break this path at a chosen word, by a simulator handler or an injected fault, and check
 * where it stops and what the user is told. Words written before the stop stay in the instrument.
 * Simulator, boxes and shared state outlive a single loop pass, so the loops reset what the
 * previous row left.
 */
#include "common/shared.h"
#include "instruments/isolating/frm_7537standart.h"
#include "link/link.h"
#include "support/control_values.h"
#include "support/isolating_fixture.h"
#include "support/logged_frame.h"
#include "support/silent_words.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace {

using V7537Standard = IsolatingWindowTest;

TEST_F(V7537Standard, LoadRecognisesTheStoredRange) {
    // The high digit of the word names the input type and the low digit the output type; the ends
    // are parts of 10000 of that type. On the 10 V input type of 0x10 an end of 5000 is therefore
    // 0..5 V. On the 20 mA type a start of 2000 is 4 mA and standard, while 1000 is 2 mA and
    // raises the box, with 4..20 mA still selected.
    const struct {
        qint32 word, in0, in32, out0, out32;
        const char* input;
        const char* output;
        bool box;
    } cases[] = {
        {0x31, 2000, 10000, 0, 10000, "Opt_E4mA20", "Opt_A0V10", false},
        {0x10, 0, 5000, 0, 10000, "Opt_E0V5", "Opt_A0V1", false},
        {0x30, 1000, 10000, 0, 10000, "Opt_E4mA20", "Opt_A0V1", true},
        // A frequency range shows as 0..1 V; from 0 Hz it has its ends.
        {0x40, 0, 10000, 0, 10000, "Opt_E0V1", "Opt_A0V1", false},
        {0x40, 500, 10000, 0, 10000, "Opt_E0V1", "Opt_A0V1", true},
    };
    for (const auto& c : cases) {
        hold_range(c.word, c.in0, c.in32, c.out0, c.out32);
        // Set to the opposite of what is expected, so that the false found below is the load's
        // doing.
        shared().instrument.g_limit_output = true;
        // The list of shown boxes grows over the rows, so only the difference counts.
        const qsizetype before = boxes.shown().size();
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        sim.clearLog();
        auto w = open<Frm_7537Standart>();
        ASSERT_EQ(boxes.shown().size(), before + (c.box ? 1 : 0)) << c.word;
        if (c.box) {
            EXPECT_EQ(boxes.shown().last().text,
                      "Der momentan im Gerät gespeicherte Bereich ist kein Standardbereich! "
                      "Wählen Sie 'Lineartyp' oder 'Spezialtyp nach Tabelle' um die aktuell "
                      "gespeicherten Daten auszulesen.");
            EXPECT_EQ(boxes.shown().last().title, "Information zum Bereich");
        }
        EXPECT_TRUE(checked(w.get(), c.input)) << c.word;
        EXPECT_TRUE(checked(w.get(), c.output)) << c.word;
        EXPECT_FALSE(checked(w.get(), "Chk_Limit"));
        EXPECT_FALSE(shared().instrument.g_limit_output);
        EXPECT_EQ(sim.commands().last(), logged("T7", 0));
    }
}

TEST_F(V7537Standard, ProgramsFourToTwentyMilliampsToTenVolts) {
    auto w = open<Frm_7537Standart>();
    choose(w.get(), "Opt_E4mA20");
    choose(w.get(), "Opt_A0V10");
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    click(w.get(), "But_Programmieren");

    EXPECT_TRUE(boxes.shown().isEmpty());
    const QList<QByteArray> raw = sim.rawFrames();
    // One range word, eight frames for a point and the closing T7. The eight are four for the
    // input word and four for the output word, which is why raw[1] selects 62 (0x3E) and raw[5]
    // selects 95 (0x5F).
    ASSERT_EQ(raw.size(), 1 + 33 * 8 + 1);
    // The last two digits are a checksum: the character codes after the colon plus this byte give
    // zero modulo 256. T40031 adds up to 0x14C, and 0x4C + 0xB4 = 0x100.
    EXPECT_EQ(raw[0], QByteArray(":T40031B4\r\n"));
    EXPECT_EQ(raw[1], QByteArray(":T0003EA4\r\n"));
    EXPECT_EQ(raw[5], QByteArray(":T0005FA1\r\n"));
    EXPECT_EQ(raw.last(), QByteArray(":T70000B5\r\n"));
    EXPECT_EQ(sim.word(1), 0x31);
    // 4 mA is 2000 of 10000 on the 20 mA type, and the remaining 8000 spread over 32 steps make
    // 250 a point.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
    // Output point 1 is 10000 / 32 = 312.5, rounded up.
    EXPECT_EQ(sim.word(96), 313);
    EXPECT_EQ(sim.word(127), 10000);
    EXPECT_EQ(trail.texts().first(), "Bereich übertragen");
    EXPECT_EQ(trail.texts().last(), "Übertragung abgeschlossen!");
    // A table saved next describes these tables.
    const auto& params = shared().tables.g_table_params;
    EXPECT_EQ(params[0], 0x31);
    // The code is needed besides the word: 4..20 mA and 0..20 mA share the 20 mA type, and 6
    // stands for the former.
    EXPECT_EQ(params[1], 6);
    EXPECT_EQ(params[2], 3);
}

TEST_F(V7537Standard, AMismatchAtOutputPointFiveStopsTheTransfer) {
    auto w = open<Frm_7537Standart>();
    choose(w.get(), "Opt_E4mA20");
    choose(w.get(), "Opt_A0V10");
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Address 100 is 95 + 5. The read-back answers 1 where 1563 was written.
        if (sim.selectedAddress() == 100)
            return SimReply::data(1);
        // No value means that the simulator answers this command in its usual way.
        return std::nullopt;
    });
    TextTrail trail(find_child<QLineEdit>(w.get(), "Txt_Programmieren"));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(boxes.shown().first().icon, PromptIcon::Critical);
    const QStringList texts = trail.texts();
    ASSERT_GE(texts.size(), 2);
    // The status shows a pair after both of its words have verified, so point 4 is the last one:
    // 2000 + 4 * 250 = 3000 and 4 * 312.5 = 1250.
    EXPECT_EQ(texts.at(texts.size() - 2), "E: 3000 A: 1250") << "the last pair verified";
    EXPECT_EQ(texts.last(), "Uebertragung fehlgeschlagen");
    // Includes point 5, because the input word of a point is written before its output word.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
    // Word 68 is input point 6 and word 101 output point 6; neither may be reached.
    EXPECT_FALSE(sim.hasWord(68));
    EXPECT_FALSE(sim.hasWord(101));
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
}

// A run in which a frame went again reads the range word back before it
// says done; the tables read every point back as they go. A range word the
// instrument does not keep is sent again, then named.
TEST_F(V7537Standard, AFlakyLineReadsBackTheRangeWordBeforeItSaysDone) {
    const struct {
        const char* name;
        bool kept; // the instrument keeps the range word
        // The commands after the last table word. A range word that holds needs one read-back. One
        // that does not is read three times with two repeats of T4 between, then the run gives up.
        QStringList tail;
        const char* status;
    } cases[] = {
        {"kept", true, {"T0 0001", "T2 0000", "T7 0000"}, "Übertragung abgeschlossen!"},
        {"not kept",
         false,
         {"T0 0001", "T2 0000", "T4 0031", "T0 0001", "T2 0000", "T4 0031", "T0 0001", "T2 0000",
          "T7 0000"},
         "Uebertragung fehlgeschlagen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts word 1 back to 0x00. Otherwise the second row would find the 0x31 left by the first
        // and its read-back would match.
        hold_range(0x00, 0, 10000, 0, 10000);
        auto w = open<Frm_7537Standart>();
        choose(w.get(), "Opt_E4mA20");
        choose(w.get(), "Opt_A0V10");
        if (!c.kept)
            sim.onCommand(QStringLiteral("T4"), [](const SimFrame&) -> std::optional<SimReply> {
                // Acknowledges the range word without storing it, so only the read-back can reveal
                // the loss.
                return SimReply::ack();
            });
        sim.clearLog();
        boxes.clear();
        if (!c.kept)
            boxes.answer(PromptAnswer::Ok);
        // A single lost frame is repeated by the link without a box, yet it is enough to make the
        // run check word 1 at its end.
        sim.injectFault(SimInstrument::Fault::NoAnswer); // the range word's first frame
        click(w.get(), "But_Programmieren");
        const QStringList commands = sim.commands();
        // The last T0 with 127 belongs to the read-back of output point 32; adding 2 steps over it
        // and the read that follows.
        EXPECT_EQ(commands.mid(commands.lastIndexOf(logged("T0", 127)) + 2), c.tail);
        EXPECT_EQ(text(w.get(), "Txt_Programmieren"), QString::fromUtf8(c.status));
        if (c.kept) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(sim.word(1), 0x31);
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text,
                      "Das Gerät hat den Wert von Wort 1 nicht übernommen.\n\nDas Gerät kann "
                      "bereits einen Teil der neuen Werte enthalten.");
            EXPECT_EQ(boxes.shown().first().icon, PromptIcon::Critical);
        }
        accept_range_word(sim);
    }
}

TEST_F(V7537Standard, AFailedRangeWordStopsTheRun) {
    auto w = open<Frm_7537Standart>();
    choose(w.get(), "Opt_E0V100");
    sim.clearLog();
    // Uses up every attempt of the link on the range word, so the run fails before any table word.
    sim.injectFault(SimInstrument::Fault::DeviceError, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's failure box: stay online
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().text,
              "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDas "
              "Gerät kann bereits einen Teil der neuen Werte enthalten.");
    // The whole log: the repeated range word, then T7, which is sent after a failure too.
    QStringList expected(Link::kAttempts, logged("T4", 0x20));
    expected << logged("T7", 0);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
}

TEST_F(V7537Standard, DemoModeChosenDuringTheTransferFailsIt) {
    auto w = open<Frm_7537Standart>();
    // The read-back of input point 3 never answers; the user takes demo mode.
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Address 65 is 62 + 3.
        if (sim.selectedAddress() == 65)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // Demo mode is on by now, but the run began with a real instrument, so it has to end as failed
    // and not with the demo text.
    EXPECT_TRUE(shared().link.g_demo_mode);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, "Uebertragung fehlgeschlagen");
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
              "Uebertragung fehlgeschlagen");
    // Word 98 is output point 3, the next word to be written.
    EXPECT_FALSE(sim.hasWord(98)) << "nothing after the choice reaches the instrument";
}

// The write of input point 8 (word 70) is never acknowledged and the user
// takes demo mode: the range word and points 0 to 7 are in the instrument
// already, and the window's box says so besides the demo mode chosen.
TEST_F(V7537Standard, DemoModeChosenAfterWordsWereWrittenSaysTheyMayBeInTheInstrument) {
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {1, "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut\n\nDemo "
            "Modus gewählt: die Werte wurden nicht ins Gerät programmiert.\n\nDas Gerät kann "
            "bereits einen Teil der neuen Werte enthalten."},
        {2, "Transmission incomplete, press button 'program' again\n\nDemo mode chosen: the "
            "values were not programmed into the instrument.\n\nThe instrument may already hold "
            "part of the new values."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        shared().options.g_language = c.language;
        // The previous row ended in demo mode; left on, the transfer would not reach the
        // simulator.
        shared().link.g_demo_mode = false;
        auto w = open<Frm_7537Standart>();
        choose(w.get(), "Opt_E4mA20");
        choose(w.get(), "Opt_A0V10");
        never_answer(sim, QStringLiteral("T1"), {70});
        sim.clearLog();
        boxes.clear();
        boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Programmieren");
        // 17 words: the range word and points 0 to 7 of both tables.
        EXPECT_EQ(sim.word(1), 0x31);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(sim.word(62 + i), 2000 + 250 * i) << i;
            // Integer form of rounding to the nearest: for i = 1, 10016 / 32 gives 313.
            EXPECT_EQ(sim.word(95 + i), (10000 * i + 16) / 32) << i;
        }
        // Word 70 stays absent because its write is never answered; 103 is the output word of the
        // same point.
        EXPECT_FALSE(sim.hasWord(70));
        EXPECT_FALSE(sim.hasWord(103)) << "nothing after the choice reaches the instrument";
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Critical);
        EXPECT_EQ(text(w.get(), "Txt_Programmieren"),
                  lang("Uebertragung fehlgeschlagen", "Transmission incomplete"));
        // Takes the T1 handler off again, since it belongs to the simulator and not to the window
        // of this row.
        sim.onCommand(QStringLiteral("T1"), {});
    }
}

TEST_F(V7537Standard, DemoModeAndNoPortJudgeNoRangeAndProgramWithoutSending) {
    // Either flag alone must be enough to keep the run off the line, which is why no row sets
    // both.
    const struct {
        bool demo;
        bool noPort;
        int language;
        const char* done;
    } cases[] = {
        {true, false, 1, "Demo Modus: es wurde nichts ins Gerät programmiert."},
        {false, true, 1, "Demo Modus: es wurde nichts ins Gerät programmiert."},
        {false, true, 2, "Demo mode: nothing was programmed into the instrument."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "demo " << c.demo << ", language " << c.language);
        shared().options.g_language = c.language;
        shared().link.g_demo_mode = c.demo;
        shared().link.g_no_port = c.noPort;
        auto w = open<Frm_7537Standart>();
        EXPECT_TRUE(boxes.shown().isEmpty()) << "the load judges no demo range";
        // Drops earlier boxes so that the check after the click covers the run alone.
        boxes.clear();
        click(w.get(), "But_Programmieren");
        EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Programmieren")->text(),
                  QString::fromUtf8(c.done));
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(V7537Standard, EnglishTexts) {
    // Set before the window is opened, because the texts are looked up in its language then. The
    // object name checked below is the same in both languages.
    shared().options.g_language = 2;
    auto w = open<Frm_7537Standart>();
    EXPECT_EQ(w->objectName(), "Frm_7537Standart");
    EXPECT_EQ(w->windowTitle(), "Programming a standard range");
    // In Qt button texts the ampersand marks the shortcut letter.
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Abbrechen")->text(), "&Cancel");
}

} // namespace
