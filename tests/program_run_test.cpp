#include "link/program_run.h"

#include "common/shared.h"
#include "common/texts.h"
#include "support/link_fixture.h"
#include "support/logged_frame.h"
#include "support/silent_words.h"

#include <QHash>
#include <memory>

namespace {

class ProgramRunTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link().timing().reply_ms = 2; // a lost reply costs little
        assign_shared_texts(1);
    }
    // The steps of a typical run: unlock, three words, lock.
    bool programThreeWords(ProgramRun& run) {
        run.unlock();
        run.write(5, 11);
        run.write(6, 22);
        run.write(7, 33);
        run.lock();
        return run.finish(shared().texts.g_txt_values_programmed);
    }
    QList<ShownBox> commErrorBoxes() const {
        QList<ShownBox> out;
        for (const ShownBox& b : boxes.shown())
            if (b.title == shared().texts.g_txt_comm_error)
                out << b;
        return out;
    }
};

TEST_F(ProgramRunTest, EveryStepSucceedsThenTheSuccessBox) {
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    EXPECT_TRUE(programThreeWords(run));
    EXPECT_EQ(sim.commands(), (QStringList{logged_unlock(), "T0 0005", "T1 000B", "T0 0006",
                                           "T1 0016", "T0 0007", "T1 0021", "T7 0000"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Werte programmiert!"));
}

TEST_F(ProgramRunTest, AFailureAtTheThirdStepStopsTheRunWithOneErrorBox) {
    // Word 6 is never acknowledged: the third step ("T0 6", "T1 22") fails.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 6)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    boxes.answer(PromptAnswer::Ok);     // the communication error
    ProgramRun run;
    EXPECT_FALSE(programThreeWords(run));
    EXPECT_FALSE(run.ok());

    // Nothing after the failed step: no word 7, no "T7".
    const QStringList commands = sim.commands();
    EXPECT_FALSE(commands.contains(QStringLiteral("T0 0007")));
    EXPECT_FALSE(commands.contains(QStringLiteral("T7 0000")));
    ASSERT_EQ(sim.writes().size(), 1);
    EXPECT_EQ(sim.writes().at(0).address, 5);

    const QList<ShownBox> errors = commErrorBoxes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).text, QStringLiteral("Fehler Timeout Kommunikation\n\nDas Gerät kann "
                                                "bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(errors.at(0).icon, PromptIcon::Critical);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Werte programmiert!")));
}

TEST_F(ProgramRunTest, OfflineNothingIsSentAndTheRunEndsWithTheDemoTextNotItsSuccess) {
    const struct {
        const char* mode;
        bool demo;
        bool noPort;
        int language;
        RunKind kind;
        const char* text;
        const char* title;
    } cases[] = {
        {"demo", true, false, 1, RunKind::Write,
         "Demo Modus: es wurde nichts ins Gerät programmiert.", "Demo Modus"},
        {"no port", false, true, 1, RunKind::Write,
         "Demo Modus: es wurde nichts ins Gerät programmiert.", "Demo Modus"},
        {"both, English", true, true, 2, RunKind::Write,
         "Demo mode: nothing was programmed into the instrument.", "Demo mode"},
        {"demo read", true, false, 1, RunKind::Read,
         "Demo Modus: es wurde nichts aus dem Gerät gelesen.", "Demo Modus"},
        {"no port read, English", false, true, 2, RunKind::Read,
         "Demo mode: nothing was read from the instrument.", "Demo mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        shared().options.g_language = c.language;
        shared().link.g_demo_mode = c.demo;
        shared().link.g_no_port = c.noPort;
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run(c.kind);
        run.unlock();
        run.write_verified(5, 11);
        run.read(6, 7);
        EXPECT_TRUE(run.finish(QStringLiteral("Werte programmiert!"), QStringLiteral("Erfolg")))
            << "a demo run went through";
        EXPECT_TRUE(sim.frames().isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown().at(0).title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
    }
}

TEST_F(ProgramRunTest, OfflineARunWithoutSuccessTextEndsWithoutABox) {
    shared().link.g_no_port = true;
    ProgramRun run;
    run.write(5, 11);
    EXPECT_TRUE(run.finish());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ProgramRunTest, DemoModeChosenInAReadRunSaysTheValuesWereNotRead) {
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts); // the first read's "T0"
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok); // the run's failure
    ProgramRun run(RunKind::Read);
    run.read(5, 1);
    run.read(6, 2);
    EXPECT_FALSE(run.finish());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht aus dem Gerät gelesen."));
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
}

TEST_F(ProgramRunTest, AReadBackThatDiffersNamesTheWord) {
    // The instrument keeps only the low byte of word 9.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame& f) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 9) {
            sim.setWord(9, f.value & 0xFF);
            return SimReply::ack();
        }
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    run.write_verified(9, 0x1234);
    EXPECT_FALSE(run.finish(QStringLiteral("nie")));
    ASSERT_EQ(commErrorBoxes().size(), 1);
    EXPECT_EQ(commErrorBoxes().at(0).text,
              QStringLiteral("Das Gerät hat den Wert von Wort 9 nicht übernommen.\n\nDas Gerät "
                             "kann bereits einen Teil der neuen Werte enthalten."));
}

// Only a run that had sent a word write before it failed says that the
// instrument may already hold part of the new values.
TEST_F(ProgramRunTest, AFailureAfterAWriteSaysTheInstrumentMayHoldPartOfTheValues) {
    const QString partly =
        QStringLiteral("\n\nDas Gerät kann bereits einen Teil der neuen Werte enthalten.");
    const struct {
        const char* name;
        const char* silent; // the command the instrument never answers
        bool partly;
    } cases[] = {
        {"unlock", "T8", false},
        {"read before any write", "T2", false},
        {"first write", "T1", true},
        {"lock after the writes", "T7", true},
    };
    for (const auto& c : cases) {
        boxes.clear();
        for (const char* command : {"T1", "T2", "T7", "T8"})
            sim.onCommand(QString::fromLatin1(command), {});
        sim.onCommand(QString::fromLatin1(c.silent),
                      [](const SimFrame&) -> std::optional<SimReply> { return SimReply::none(); });
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run;
        run.unlock();
        run.read(3, 0);
        run.write(5, 11);
        run.lock();
        EXPECT_FALSE(run.finish(QStringLiteral("nie"))) << c.name;
        const QList<ShownBox> errors = commErrorBoxes();
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_EQ(errors.at(0).text,
                  QStringLiteral("Fehler Timeout Kommunikation") + (c.partly ? partly : QString()))
            << c.name;
    }
}

TEST_F(ProgramRunTest, AStepOfTheWindowsOwnFailsWithItsText) {
    shared().link.g_last_error_text = QStringLiteral("an old failure");
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    EXPECT_FALSE(run.step([] { return false; }, QStringLiteral("Bereich ungültig")));
    EXPECT_FALSE(run.write(1, 1)) << "no step runs after a failure";
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Bereich ungültig")});
}

TEST_F(ProgramRunTest, AStepWithItsOwnBoxShowsOnlyThatBox) {
    // Word 5 is never acknowledged: the link tells the cause in its own box,
    // then the window's box stands in place of the communication error.
    sim.onCommand(QStringLiteral("T1"),
                  [](const SimFrame&) -> std::optional<SimReply> { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    EXPECT_FALSE(run.step_own_box([] { return link().write_word(5, 1); },
                                  QStringLiteral("Tabelle unvollständig"),
                                  QStringLiteral("Übertragung")));
    EXPECT_FALSE(run.lock()) << "no step runs after a failure";
    EXPECT_FALSE(run.finish(QStringLiteral("nie")));
    EXPECT_TRUE(commErrorBoxes().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Tabelle unvollständig\n\nDas Gerät kann bereits einen Teil der neuen "
                             "Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Übertragung"));
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("T7 0000")));

    boxes.clear();
    ProgramRun good;
    EXPECT_TRUE(good.step_own_box([] { return true; }, QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_TRUE(good.finish());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ProgramRunTest, DemoModeChosenInTheMiddleFailsTheRun) {
    // The instrument takes word 5, then falls silent; the user answers the
    // link's failure box with demo mode.
    fall_silent_after_write(sim, 5);
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok); // the run's failure
    ProgramRun run;
    EXPECT_FALSE(programThreeWords(run));
    EXPECT_FALSE(run.ok());

    // Word 6's selection went unanswered; nothing was sent after the choice.
    QStringList commands = sim.commands();
    commands.removeDuplicates();
    EXPECT_EQ(commands, (QStringList{logged_unlock(), "T0 0005", "T1 000B", "T0 0006"}));
    ASSERT_EQ(sim.writes().size(), 1);

    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Demo Modus oder Fehler Kommunikation"));
    // Word 5 went in before the choice.
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht ins Gerät programmiert."
                             "\n\nDas Gerät kann bereits einen Teil der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown().at(1).title, shared().texts.g_txt_comm_error);
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
    EXPECT_TRUE(shared().link.g_demo_mode) << "the window goes on in demo mode";
}

TEST_F(ProgramRunTest, DemoModeChosenOutsideTheStepsFailsTheNextStepOrTheFinish) {
    const struct {
        const char* name;
        bool stepAfterwards;
    } cases[] = {{"next step", true}, {"finish", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared().link.g_demo_mode = false;
        boxes.clear();
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run;
        ASSERT_TRUE(run.write(5, 1));
        shared().link.g_demo_mode = true; // chosen in a transaction of the window's own
        if (c.stepAfterwards) {
            EXPECT_FALSE(run.write(6, 2));
        }
        EXPECT_FALSE(run.finish(QStringLiteral("Werte programmiert!")));
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral(
                      "Demo Modus gewählt: die Werte wurden nicht ins Gerät programmiert.\n\nDas "
                      "Gerät kann bereits einen Teil der neuen Werte enthalten.")});
        EXPECT_EQ(sim.writes().size(), 1);
    }
}

// The window's own box stands for the failure, and still says that demo
// mode was chosen and what the instrument may hold: after a write, and
// before any.
TEST_F(ProgramRunTest, DemoModeChosenInAStepWithItsOwnBoxShowsThatBoxWithTheDemoText) {
    const struct {
        const char* name;
        int language;
        int silentAfter; // the word after whose write the instrument falls silent
        const char* text;
    } cases[] = {
        {"after a write", 1, 5,
         "Tabelle unvollständig\n\nDemo Modus gewählt: die Werte wurden nicht ins Gerät "
         "programmiert.\n\nDas Gerät kann bereits einen Teil der neuen Werte enthalten."},
        {"after a write, English", 2, 5,
         "Tabelle unvollständig\n\nDemo mode chosen: the values were not programmed into the "
         "instrument.\n\nThe instrument may already hold part of the new values."},
        {"before any write", 1, -1,
         "Tabelle unvollständig\n\nDemo Modus gewählt: die Werte wurden nicht ins Gerät "
         "programmiert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared().options.g_language = c.language;
        shared().link.g_demo_mode = false;
        boxes.clear();
        sim.onCommand(QStringLiteral("T0"), {});
        sim.onCommand(QStringLiteral("T1"), {});
        if (c.silentAfter >= 0)
            fall_silent_after_write(sim, c.silentAfter);
        else
            sim.onCommand(QStringLiteral("T0"), [](const SimFrame&) -> std::optional<SimReply> {
                return SimReply::none();
            });
        boxes.answer(PromptAnswer::Ok); // demo mode
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run;
        EXPECT_FALSE(run.step_own_box(
            [] { return link().write_word(5, 1) && link().write_word(6, 2); },
            QStringLiteral("Tabelle unvollständig"), QStringLiteral("Übertragung")));
        EXPECT_FALSE(run.finish(QStringLiteral("nie")));
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown().at(1).text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Übertragung"));
    }
}

// --- Read-back after a flaky line ------------------------------------------

// The frames a run sent after its last write of a word, up to the end.
QStringList frames_after_last(const QStringList& commands, const QString& frame) {
    return commands.mid(commands.lastIndexOf(frame) + 1);
}

// The instrument acknowledges the writes ("T1", "T3") of these words without
// keeping them, `times` times each (-1: always), as when a reply was taken
// for another request.
void drop_writes(SimInstrument& sim, QList<int> words, int times) {
    const auto left = std::make_shared<QHash<int, int>>();
    for (const int w : words)
        left->insert(w, times);
    for (const char* command : {"T1", "T3"})
        sim.onCommand(QString::fromLatin1(command),
                      [&sim, left](const SimFrame&) -> std::optional<SimReply> {
                          const int w = sim.selectedAddress();
                          if (!left->contains(w) || left->value(w) == 0)
                              return std::nullopt;
                          (*left)[w] -= 1;
                          return SimReply::ack();
                      });
}

class ProgramRunReadBack : public ProgramRunTest {
protected:
    // Words 5 and 6, 32-bit word 8, and word 9 written with its own
    // read-back; a repeated frame at the first write when `flaky`.
    bool programWords(ProgramRun& run, bool flaky, bool lock = true) {
        run.unlock();
        if (flaky)
            sim.injectFault(SimInstrument::Fault::NoAnswer);
        run.write(5, 11);
        run.write(6, 22);
        run.write_long(8, -70000);
        run.write_verified(9, 99);
        if (lock)
            run.lock();
        return run.finish(shared().texts.g_txt_values_programmed);
    }
    // The read-back of words 5, 6 and 8.
    const QStringList kReadBack{"T0 0005", "T2 0000", "T0 0006", "T2 0000", "T0 0008", "T4 0000"};
};

TEST_F(ProgramRunReadBack, ARunThatSentAFrameAgainReadsBackItsWordsBeforeItsLock) {
    const struct {
        const char* name;
        bool repeatBefore; // a frame sent again before the run started
        bool flaky;        // a frame sent again in the run
        bool lock;
        QStringList after; // frames after the verified write of word 9
    } cases[] = {
        {"clean line", false, false, true, {"T7 0000"}},
        {"a repeat before the run", true, false, true, {"T7 0000"}},
        {"a repeat in the run", false, true, true, kReadBack + QStringList{"T7 0000"}},
        {"no lock: at the end", false, true, false, kReadBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.repeatBefore) {
            sim.injectFault(SimInstrument::Fault::NoAnswer);
            ASSERT_TRUE(link().read_word(3, 0));
        }
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run;
        EXPECT_TRUE(programWords(run, c.flaky, c.lock));
        // Word 9's write and read-back, then these.
        EXPECT_EQ(frames_after_last(sim.commands(), QStringLiteral("T1 0063")).mid(2), c.after);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Werte programmiert!")});
    }
}

TEST_F(ProgramRunReadBack, AWordThatReadsBackOtherwiseIsWrittenAgainBeforeTheLock) {
    drop_writes(sim, {6}, 1);
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    EXPECT_TRUE(programWords(run, true));
    EXPECT_EQ(sim.word(6), 22);
    EXPECT_EQ(sim.commands().count(QStringLiteral("T1 0016")), 2);
    // The rest of the read-back, then all of it once more.
    EXPECT_EQ(frames_after_last(sim.commands(), QStringLiteral("T1 0016")),
              (QStringList{"T0 0008", "T4 0000"} + kReadBack + QStringList{"T7 0000"}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Werte programmiert!")});
}

TEST_F(ProgramRunReadBack, WordsThatKeepReadingBackOtherwiseFailTheRunAndAreNamed) {
    const struct {
        int language;
        QList<int> dropped;
        const char* text;
    } cases[] = {
        {1, {6}, "Das Gerät hat den Wert von Wort 6 nicht übernommen."},
        {1, {6, 8}, "Das Gerät hat die Werte der Wörter 6, 8 nicht übernommen."},
        {2, {6, 8}, "The instrument did not take the values of words 6, 8."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        assign_shared_texts(c.language);
        shared().options.g_language = c.language;
        boxes.clear();
        sim.clearLog();
        sim.setWord(6, 0);
        sim.setLongWord(8, 0);
        drop_writes(sim, c.dropped, -1);
        boxes.answer(PromptAnswer::Ok);
        ProgramRun run;
        EXPECT_FALSE(programWords(run, true));
        const QList<ShownBox> errors = commErrorBoxes();
        ASSERT_EQ(boxes.shown().size(), 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.at(0).text, QString::fromUtf8(c.text) + QStringLiteral("\n\n") +
                                         ProgramRun::partly_written_text());
        EXPECT_EQ(errors.at(0).icon, PromptIcon::Critical);
        // Three writes of each, then no "T7": the change stays open.
        EXPECT_EQ(sim.commands().count(QStringLiteral("T1 0016")), ProgramRun::kWritePasses);
        EXPECT_FALSE(sim.commands().contains(QStringLiteral("T7 0000")));
    }
}

TEST_F(ProgramRunReadBack, DemoModeChosenDuringTheReadBackFailsTheRun) {
    // Word 6's read-back is never answered; the user takes demo mode.
    never_answer(sim, QStringLiteral("T2"), {6});
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok);
    ProgramRun run;
    EXPECT_FALSE(programWords(run, true));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).text,
              QStringLiteral("Demo Modus gewählt: die Werte wurden nicht ins Gerät programmiert."
                             "\n\nDas Gerät kann bereits einen Teil der neuen Werte enthalten."));
    QStringList after = frames_after_last(sim.commands(), QStringLiteral("T1 0063")).mid(2);
    after.removeAll(QStringLiteral("T2 0000"));
    EXPECT_EQ(after, (QStringList{"T0 0005", "T0 0006"}))
        << "nothing after the choice reaches the instrument";
}

} // namespace
