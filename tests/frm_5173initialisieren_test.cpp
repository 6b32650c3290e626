/*
 * Drives the V5173's calibration window against a simulated instrument and compares the commands
 * it sends, the texts it shows and the serial number it leaves in the settings. The fixture fills
 * the instrument's words and stores what T3 sends in word 0, so that the window's read-back finds
 * the new number. A test changes words, settings and handlers before the step that uses them, and
 * queues box answers ahead of the action that shows the box. Closing the window comes before the
 * check of the stored number.
 */
#include "common/config.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/display/frm_5173initialisieren.h"
#include "support/calibration_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString k5173Section = QStringLiteral("5173Initialisieren");

// Starts each test with serial number 1500 and known calibration words. The window reads the words
// while it opens, so a test that needs other values sets them before that.
class Calibration5173 : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(0, 1500); // serial number
        // Words 2, 3 and 5 hold the zero points and 6, 7 and 9 the maxima for the 1 V, 10 V and 20
        // mA inputs. The values differ so that a field showing the wrong word is noticed.
        sim.setWord(2, 400);
        sim.setWord(3, 401);
        sim.setWord(5, 402);
        sim.setWord(6, 15400);
        sim.setWord(7, 15401);
        sim.setWord(9, 15402);
        sim.setWord(10, 500);
        sim.setWord(11, 600);
        sim.setWord(12, 5);
        sim.setWord(13, 5);
        sim.setWord(19, 0x5173);
        sim.setWord(20, 4);
        // Shown as 1.06: the hexadecimal digits are the version, with the last two behind the
        // point.
        sim.setWord(22, 0x106);
        // "T3" gives the V5173 its serial number (word 0).
        sim.onCommand(QStringLiteral("T3"), [this](const SimFrame& f) -> std::optional<SimReply> {
            // Without this the read-back that follows T3 would still find the old number.
            sim.setWord(0, f.value);
            return SimReply::ack();
        });
    }

    static QScrollBar* serialBar(QWidget* w) {
        return find_child<QScrollBar>(w, QStringLiteral("Scr_Serieno"));
    }
    // Compares the start of each logged entry, so a command is found whatever its value, and keeps
    // the order of sending.
    QStringList sent(const char* command) const {
        QStringList out;
        for (const QString& c : sim.commands())
            if (c.startsWith(QString::fromLatin1(command)))
                out << c;
        return out;
    }
    QString question(int number) const {
        return QStringLiteral("Das Gerät hat noch keine Seriennummer. Soll es die Seriennummer %1 "
                              "erhalten?")
            .arg(number);
    }
};

TEST_F(Calibration5173, OpeningReadsRepairsAndKeepsTheInstrumentsSerialNumber) {
    // Three of these five words are repaired while they are read: 12000 in word 10 becomes 0, -1
    // in word 13 becomes 5 and 0 in word 20 becomes 8. The -1999 in word 11 and the 5000 in word
    // 12 are accepted.
    sim.setWord(10, 12000);
    sim.setWord(11, -1999);
    sim.setWord(12, 5000);
    sim.setWord(13, -1);
    sim.setWord(20, 0);
    auto w = open<Frm_5173Initialisieren>();

    // Expected once, before the first word that may need a repair; the later repairs rely on the
    // same unlock.
    const QString unlock = logged("T8", Config::write_unlock_word());
    // T0 selects a word, T2 reads it and T1 writes it. A repaired word therefore takes four
    // commands, for example T0 10, T2, T0 10 and T1 0, and a good one just the first two.
    EXPECT_EQ(sim.commands(),
              QStringList({logged("T0", 0), logged("T2", 0),  logged("T0", 22), logged("T2", 0),
                           logged("T0", 2), logged("T2", 0),  logged("T0", 3),  logged("T2", 0),
                           logged("T0", 5), logged("T2", 0),  logged("T0", 6),  logged("T2", 0),
                           logged("T0", 7), logged("T2", 0),  logged("T0", 9),  logged("T2", 0),
                           unlock,          logged("T0", 10), logged("T2", 0),  logged("T0", 10),
                           logged("T1", 0), logged("T0", 11), logged("T2", 0),  logged("T0", 12),
                           logged("T2", 0), logged("T0", 13), logged("T2", 0),  logged("T0", 13),
                           logged("T1", 5), logged("T0", 20), logged("T2", 0),  logged("T0", 20),
                           logged("T1", 8)}));
    // Its own number is not written again.
    EXPECT_TRUE(sent("T3").isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QStringLiteral("1500"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(serialBar(w.get())->value(), 1500);
    EXPECT_TRUE(serialBar(w.get())->isEnabled());
    EXPECT_EQ(shared().calibration.g_serial_number, 1500);
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), QStringLiteral("1.06"));
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x106);
    EXPECT_EQ(box(w.get(), "Txt_20mA20")->text(), QStringLiteral("15402"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_20mA20")));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Leaving by the frame keeps gain, zero and type; the number is remembered.
    sim.clearLog();
    w->close();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(settings().get(k5173Section, kSerialKey), QStringLiteral("1500"));
}

TEST_F(Calibration5173, AnInstrumentWithoutNumberIsOfferedTheNextOne) {
    // Word 0 holds no valid number at -1, 99 and 3001. The offer is the stored number plus one, so
    // 2500 leads to 2501 and 2999 to 3000, the highest there is; with nothing stored it is 101.
    const struct {
        qint32 word0;
        std::optional<QString> stored;
        int offered;
    } cases[] = {
        {-1, std::nullopt, 101},
        {99, QStringLiteral("2500"), 2501},
        {3001, QStringLiteral("2999"), 3000},
    };
    for (const auto& c : cases) {
        sim.setWord(0, c.word0);
        // The first case runs before anything is stored.
        if (c.stored)
            settings().save(k5173Section, kSerialKey, *c.stored);
        boxes.clear();
        // Queued before opening, because the question comes up while the window opens.
        boxes.answer(PromptAnswer::Yes);
        auto w = open<Frm_5173Initialisieren>();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, question(c.offered));
        EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(sent("T3"), QStringList({logged("T3", c.offered)}));
        EXPECT_EQ(sim.word(0), c.offered);
        EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QString::number(c.offered));
        EXPECT_EQ(serialBar(w.get())->value(), c.offered);
        EXPECT_EQ(shared().calibration.g_serial_number, c.offered);
        w->close();
        EXPECT_EQ(settings().get(k5173Section, kSerialKey), QString::number(c.offered));
        // The next case expects exactly one T3 in the log, so this case's entry has to go.
        sim.clearLog();
    }
}

TEST_F(Calibration5173, DecliningTheOfferWritesAndStoresNothing) {
    sim.setWord(0, -1);
    settings().save(k5173Section, kSerialKey, QStringLiteral("2500"));
    boxes.answer(PromptAnswer::No);
    auto w = open<Frm_5173Initialisieren>();
    EXPECT_TRUE(sent("T3").isEmpty());
    EXPECT_EQ(sim.word(0), -1);
    w->close();
    // Neither the declined 2501 nor the instrument's -1 may replace the last number given.
    EXPECT_EQ(settings().get(k5173Section, kSerialKey), QStringLiteral("2500"));
}

TEST_F(Calibration5173, NoDuplicateWhenTheNumbersAreUsedUp) {
    // An unreadable stored number must not count as nothing stored: starting again at 101 could
    // give a number twice. The stored text stays as it was in both cases, even after closing.
    const struct {
        const char* stored;
        const char* message;
    } cases[] = {
        {"3000", "Das Gerät hat noch keine Seriennummer, und es ist keine mehr frei: zuletzt "
                 "vergeben wurde 3000, die höchste ist 3000. Es wird keine Seriennummer "
                 "geschrieben."},
        {"drei", "Das Gerät hat noch keine Seriennummer, und die zuletzt vergebene (\"drei\") "
                 "ist keine Zahl. Es wird keine Seriennummer geschrieben."},
    };
    for (const auto& c : cases) {
        sim.setWord(0, -1);
        settings().save(k5173Section, kSerialKey, QString::fromUtf8(c.stored));
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        auto w = open<Frm_5173Initialisieren>();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Seriennummer"));
        EXPECT_TRUE(sent("T3").isEmpty());
        w->close();
        EXPECT_EQ(settings().get(k5173Section, kSerialKey), QString::fromUtf8(c.stored));
        sim.clearLog();
    }
}

TEST_F(Calibration5173, AnOlderInstrumentDoesNotTurnTheNumberingBack) {
    settings().save(k5173Section, kSerialKey, QStringLiteral("2000"));
    // 150 is a valid number, so no question appears, but it is lower than the stored 2000 and must
    // not replace it.
    sim.setWord(0, 150);
    auto w = open<Frm_5173Initialisieren>();
    w->close();
    EXPECT_EQ(settings().get(k5173Section, kSerialKey), QStringLiteral("2000"));

    // The next instrument without a number gets 2001, not 151.
    sim.setWord(0, -1);
    boxes.answer(PromptAnswer::Yes);
    auto next = open<Frm_5173Initialisieren>();
    EXPECT_EQ(boxes.shown().last().text, question(2001));
}

TEST_F(Calibration5173, MovingTheScrollBarGivesThatNumber) {
    auto w = opened<Frm_5173Initialisieren>();
    QScrollBar* bar = serialBar(w.get());
    bool disabledWhileSending = false;
    // The handler runs while the window waits for the reply, which is the moment to see whether
    // the bar is locked. It stands in for the fixture's T3 handler and so has to set word 0
    // itself.
    sim.onCommand(QStringLiteral("T3"),
                  [&disabledWhileSending, bar, this](const SimFrame& f) -> std::optional<SimReply> {
                      disabledWhileSending = !bar->isEnabled();
                      sim.setWord(0, f.value);
                      return SimReply::ack();
                  });
    // A page step is 100, which takes 1500 to 1600; the single step further down is 1 and leads to
    // 1599. T3 is followed by a read of word 0, and the field shows that result.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(sim.commands(), QStringList({logged("T3", 1600), logged("T0", 0), logged("T2", 0)}));
    EXPECT_TRUE(disabledWhileSending);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QStringLiteral("1600"));
    EXPECT_TRUE(highlighted(box(w.get(), "Txt_Serieno")));
    EXPECT_EQ(shared().calibration.g_serial_number, 1600);
    sim.clearLog();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(sent("T3"), QStringList({logged("T3", 1599)}));
    w->close();
    // The last number sent counts, not the higher 1600 before it.
    EXPECT_EQ(settings().get(k5173Section, kSerialKey), QStringLiteral("1599"));
}

TEST_F(Calibration5173, AFailedSerialNumberShowsTheErrorAndIsNotRemembered) {
    auto w = opened<Frm_5173Initialisieren>();
    shortTimeouts();
    // With no reply the link runs into its timeout and offers demo mode, which the queued Cancel
    // declines.
    sim.onCommand(QStringLiteral("T3"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel);
    serialBar(w.get())->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QStringLiteral("Fehler Timeout Kommunikation"));
    // A number that was not acknowledged is not read back.
    EXPECT_TRUE(sent("T2").isEmpty());
    EXPECT_TRUE(serialBar(w.get())->isEnabled());
    w->close();
    // This is the number read at opening; the failed 1600 leaves no trace in the settings.
    EXPECT_EQ(settings().get(k5173Section, kSerialKey), QStringLiteral("1500"));
}

TEST_F(Calibration5173, EachCaptureStepSendsItsCommandAndShowsTheStoredWord) {
    auto w = opened<Frm_5173Initialisieren>();
    const QList<CaptureStep>& steps = Frm_5173Initialisieren::capture_steps();
    // Has to hold before the loop, which uses the same index for the six tips.
    ASSERT_EQ(steps.size(), 6);
    const QString tips[] = {"Null für den Eingang 0 ... 1V. Sie muss 0.0V",
                            "Null für den Eingang 0 ... 10V. Sie muss 0.0V",
                            "Null für den Eingang 0 ... 20mA. Er muss 0.0mA",
                            "Maximum für den Eingang 0 ... 1V. Sie muss 1.0V",
                            "Maximum für den Eingang 0 ... 10V. Sie muss 10.0V",
                            "Maximum für den Eingang 0 ... 20mA. Er muss 20.0mA"};
    for (int i = 0; i < steps.size(); ++i) {
        const CaptureStep& step = steps[i];
        // Gives each step a value of its own, from 2000 to 2035, so that a field can show it only
        // after a fresh read of its word.
        const qint32 measured = 2000 + 7 * i;
        // Changes the word and returns an empty reply, which leaves the answer to the simulator.
        // The values are copied into the handler because it stays installed after this pass of the
        // loop.
        sim.onCommand(QString::fromLatin1(step.command),
                      [this, word = step.word, measured](const SimFrame&) {
                          sim.setWord(word, measured);
                          return std::optional<SimReply>();
                      });
        sim.clearLog();
        auto* button = find_child<QPushButton>(w.get(), QString::fromUtf8(step.button));
        EXPECT_TRUE(button->toolTip().contains(tips[i])) << step.button;
        // Focused by hand first, so that the check at the end of the pass can tell whether the
        // step moved the focus.
        button->setFocus();
        click(w.get(), QString::fromUtf8(step.button));
        EXPECT_EQ(sim.commands(),
                  QStringList({logged(step.command, 0), logged("T0", step.word), logged("T2", 0)}))
            << step.button;
        EXPECT_EQ(box(w.get(), step.box)->text(), QString::number(measured)) << step.button;
        EXPECT_TRUE(highlighted(box(w.get(), step.box))) << step.button;
        EXPECT_EQ(QApplication::focusWidget(), button); // the focus stays
    }
    // The loop takes commands and words from the window's own table and would agree with a wrong
    // entry. This spells the pairs out independently.
    QStringList commands;
    for (const CaptureStep& s : steps)
        commands << QString::fromLatin1(s.command) + QLatin1Char('/') + QString::number(s.word);
    EXPECT_EQ(commands, QStringList({"A0/2", "A1/3", "A3/5", "A5/6", "A6/7", "A8/9"}));
}

TEST_F(Calibration5173, ExitWritesTheTypeAndSetsGainAndZeroToNeutral) {
    auto w = opened<Frm_5173Initialisieren>();
    click(w.get(), "But_Beenden");
    // The type goes into word 19 first; then T5 sets the gain to 10000 and T6 the zero to 0, with
    // T7 as the last command.
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 19), logged("T1", 0x5173),
                                           logged("T5", 10000), logged("T6", 0), logged("T7", 0)}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5173, AFailedExitStepStopsTheExitAndKeepsTheWindow) {
    auto w = opened<Frm_5173Initialisieren>();
    shortTimeouts();
    // T5 comes after the type has been written, so the exit fails halfway. The steps behind it
    // must not be sent, and the window stays open.
    sim.onCommand(QStringLiteral("T5"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_Beenden");
    EXPECT_TRUE(sent("T6").isEmpty());
    EXPECT_TRUE(sent("T7").isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
}

TEST_F(Calibration5173, DemoModeShowsNoDemoValueAsRead) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5173Initialisieren>();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QStringLiteral("Demo"));
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), QStringLiteral(".64"));
    EXPECT_EQ(box(w.get(), "Txt_0V10")->text(), QStringLiteral("Demo"));
    // The serial number field holds no number here either, yet no new one is offered.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Calibration5173, AFailedFirmwareReadShowsTheOldestVersion) {
    shortTimeouts();
    // Leaves just the read of word 22 unanswered. For other words the empty result lets the
    // simulator reply as usual, so the rest of the opening is undisturbed.
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 22)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel);
    auto w = open<Frm_5173Initialisieren>();
    EXPECT_EQ(box(w.get(), "Txt_Version")->text(), QStringLiteral("ab V.1.06"));
}

TEST_F(Calibration5173, EraseButtonShowsTheEraseDialog) {
    auto w = opened<Frm_5173Initialisieren>();
    click(w.get(), "But_initloeschen");
    EXPECT_EQ(host.opened(), QStringList({"Frm_Initlöschen"}));
}

TEST_F(Calibration5173, CaptionExitAndTwoLabelsFollowTheLanguage) {
    shared().options.g_language = 2;
    auto w = open<Frm_5173Initialisieren>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hardware configuration: V5173"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Eingang")->text(),
              QStringLiteral("Configuration input circuit:"));
    EXPECT_EQ(find_child<QLabel>(w.get(), "Lbl_Seriennummer")->text(), QStringLiteral("Serial#:"));
    // This button keeps its German text in language 2 as well.
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_initloeschen")->text(),
              QStringLiteral("Initialisierung löschen"));
    EXPECT_TRUE(window_registry().has(QStringLiteral("Frm_5173Initialisieren")));
}

} // namespace
