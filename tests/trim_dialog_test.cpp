/*
 * Clicks through the zero and gain dialogs against a simulated instrument and compares the logged
 * frames, the text shown and the shared trim values. Opening a dialog online costs three frames:
 * T0 with the word number, the T2 read and the closing kLock. A step or reset then sends the new
 * value as T6 for zero or T5 for gain, followed by kLock; Cancel sends the value read at opening
 * the same way, and OK sends nothing. In demo mode or without a port no frames are sent, and OK
 * after a change says so in a box.
 */
#include "common/config.h"
#include "common/shared.h"
#include "dialogs/frm_nullabgleich.h"
#include "dialogs/frm_verstaerkung.h"
#include "support/logged_frame.h"
#include "support/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The log writes numbers in hex: word 17 is 0011 and word 16 is 0010.
const QString kRead17 = QStringLiteral("T0 0011");
const QString kRead16 = QStringLiteral("T0 0010");
const QString kRead = QStringLiteral("T2 0000");

class TrimDialogTest : public WindowTest {
protected:
    // Reads the field by its object name, so the checks see what the user sees and not the shared
    // value behind it.
    QString shown(QWidget* w, const char* field) { return find_child<QLineEdit>(w, field)->text(); }
    // What the user's clicks sent, without the load.
    QStringList sentAfterLoad(int loadFrames = 3) { return sim.commands().mid(loadFrames); }
};

TEST_F(TrimDialogTest, ZeroIsReadLimitedAndCancelSendsTheValueReadBack) {
    // 500 lies beyond the limit of 400 on purpose, so the limited value shown and the value to
    // restore differ.
    sim.setWord(17, 500);
    auto w = open<Frm_Nullabgleich>();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_Nullabgleich"));
    EXPECT_EQ(sim.commands(), (QStringList{kRead17, kRead, kLock}));
    EXPECT_EQ(shown(w.get(), "Txt_Nullablage"), QStringLiteral("400"));

    click(w.get(), "But_Fplus"); // 401 is limited to 400
    // 0x0190 is 400. The limited value is sent even though the field already stood at it.
    EXPECT_EQ(sentAfterLoad(), (QStringList{"T6 0190", kLock}));
    EXPECT_EQ(shown(w.get(), "Txt_Nullablage"), QStringLiteral("400"));

    click(w.get(), "But_Abbrechen");
    // Five frames are skipped: three from loading and two from the step. 0x01F4 is 500, the value
    // as read, not the limited 400.
    EXPECT_EQ(sentAfterLoad(5), (QStringList{"T6 01F4", kLock}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The G buttons step by 10 and the F buttons by 1, held to -400..400, so 395 + 10 stops at 400.
// Negative values go out as 16-bit two's complement: -400 is 65536 - 400 = 65136, or FE70, and -1
// is FFFF. A step away from a limit must still work: -400 + 10 gives -390, or FE7A.
TEST_F(TrimDialogTest, StepsLimitOnlyInTheirOwnDirection) {
    const struct {
        qint32 start;
        const char* button;
        const char* sent;
        const char* shown;
    } cases[] = {
        {395, "But_Gplus", "T6 0190", "400"},  {-395, "But_Gminus", "T6 FE70", "-400"},
        {395, "But_Gminus", "T6 0181", "385"}, {-400, "But_Fminus", "T6 FE70", "-400"},
        {0, "But_Fminus", "T6 FFFF", "-1"},    {-400, "But_Gplus", "T6 FE7A", "-390"},
        {12, "But_Null", "T6 0000", "0"},
    };
    for (const auto& c : cases) {
        sim.setWord(17, c.start);
        // The log must be empty before each opening, because sentAfterLoad drops the load frames
        // by counting from its start.
        sim.clearLog();
        auto w = open<Frm_Nullabgleich>();
        click(w.get(), c.button);
        EXPECT_EQ(sentAfterLoad(), (QStringList{QString::fromUtf8(c.sent), kLock}))
            << c.start << " " << c.button;
        EXPECT_EQ(shown(w.get(), "Txt_Nullablage"), QString::fromUtf8(c.shown))
            << c.start << " " << c.button;
        EXPECT_EQ(shared().trim.g_zero_edit, QString::fromUtf8(c.shown).toInt());
    }
}

TEST_F(TrimDialogTest, AnIdentifiedInstrumentIsUnlockedBeforeEveryChange) {
    // With this flag a change takes three frames: unlock, value, kLock. The restore on Cancel gets
    // an unlock of its own, as the change before it ended with kLock. 001E is 20 + 10, and 0014 is
    // the 20 read at opening.
    shared().instrument.g_device_identified = true;
    sim.setWord(17, 20);
    auto w = open<Frm_Nullabgleich>();
    EXPECT_EQ(sim.commands(), (QStringList{kRead17, kRead, kLock})) << "loading sends no T8";
    click(w.get(), "But_Gplus");
    click(w.get(), "But_Abbrechen");
    EXPECT_EQ(sentAfterLoad(),
              (QStringList{logged_unlock(), "T6 001E", kLock, logged_unlock(), "T6 0014", kLock}));
}

TEST_F(TrimDialogTest, GainStepsAndResetInPercent) {
    // Gain is stored in hundredths of a percent, so 6050 shows as 60.50.
    sim.setWord(16, 6050);
    auto w = open<Frm_Verstaerkung>();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_Verstärkung"));
    EXPECT_EQ(sim.commands(), (QStringList{kRead16, kRead, kLock}));
    EXPECT_EQ(shown(w.get(), "Txt_Gainablage"), QStringLiteral("60.50"));
    // 60.00 is the lower limit, so the next coarse step down has nowhere to go.
    click(w.get(), "But_Gminus");
    EXPECT_EQ(shown(w.get(), "Txt_Gainablage"), QStringLiteral("60.00"));
    click(w.get(), "But_Gminus"); // stays at 60.00
    click(w.get(), "But_Fplus");
    EXPECT_EQ(shown(w.get(), "Txt_Gainablage"), QStringLiteral("60.01"));
    click(w.get(), "But_Standart");
    EXPECT_EQ(shown(w.get(), "Txt_Gainablage"), QStringLiteral("100.00"));
    // Four clicks make four pairs. 1770 is 6000 and comes twice because the click at the limit
    // still sends; 1771 is 6001 and 2710 is 10000, the reset.
    EXPECT_EQ(sentAfterLoad(), (QStringList{"T5 1770", kLock, "T5 1770", kLock, "T5 1771", kLock,
                                            "T5 2710", kLock}));
    click(w.get(), "But_OK");
    // Three load frames and the eight above make 11.
    EXPECT_EQ(sim.commands().size(), 11) << "OK sends nothing";
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(TrimDialogTest, GainAboveItsRangeIsShownLimitedAndRestoredWhole) {
    // 15000 stands for 150.00, above the limit of 140.00. The saved value keeps the whole 15000,
    // so Cancel sends 3A98, which is 15000, and not the limited 14000.
    sim.setWord(16, 15000);
    auto w = open<Frm_Verstaerkung>();
    EXPECT_EQ(shown(w.get(), "Txt_Gainablage"), QStringLiteral("140.00"));
    EXPECT_EQ(shared().trim.g_gain_saved, 15000);
    click(w.get(), "But_Abbrechen");
    EXPECT_EQ(sentAfterLoad(), (QStringList{"T5 3A98", kLock}));
}

TEST_F(TrimDialogTest, OkRightAfterOpeningSendsNothingMore) {
    sim.setWord(17, 7);
    auto w = open<Frm_Nullabgleich>();
    click(w.get(), "But_OK");
    EXPECT_EQ(sim.commands(), (QStringList{kRead17, kRead, kLock}));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TrimDialogTest, AFailedLoadReadRefusesEveryChange) {
    // Values left from an earlier opening must never reach the instrument.
    shared().trim.g_zero_saved = 123;
    shared().trim.g_zero_edit = 45;
    // One fault for each attempt uses up the retries of the link; with one fewer the last attempt
    // would succeed.
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
    auto w = open<Frm_Nullabgleich>();
    EXPECT_EQ(shown(w.get(), "Txt_Nullablage"), QStringLiteral("Fehler Timeout Kommunikation"));
    // Without a value read there is nothing to step from; a step would start from the stale 45.
    for (const char* b : {"But_Gminus", "But_Gplus", "But_Fminus", "But_Fplus", "But_Null"})
        EXPECT_FALSE(find_child<QPushButton>(w.get(), b)->isEnabled()) << b;
    const qsizetype afterLoad = sim.commands().size();
    EXPECT_EQ(afterLoad, Link::kAttempts) << "no closing command after a failed read";
    click(w.get(), "But_Abbrechen");
    EXPECT_EQ(sim.commands().size(), afterLoad) << "Cancel has nothing to restore";
    EXPECT_FALSE(w->isVisible());
    // Still the old 123: the failed load did not store anything, and Cancel did not send it.
    EXPECT_EQ(shared().trim.g_zero_saved, 123);
}

TEST_F(TrimDialogTest, AChangeTheInstrumentDidNotTakeIsNotShown) {
    sim.setWord(17, 30);
    auto w = open<Frm_Nullabgleich>();
    // T6 stays unanswered to the end of the test, so the restore on Cancel further down fails as
    // well.
    sim.onCommand(QStringLiteral("T6"),
                  [](const SimFrame&) -> std::optional<SimReply> { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // stay online
    click(w.get(), "But_Gplus");
    // The field and the shared value move after the instrument has taken the change, so both stay
    // at 30 and not 40.
    EXPECT_EQ(shown(w.get(), "Txt_Nullablage"), QStringLiteral("30"));
    EXPECT_EQ(shared().trim.g_zero_edit, 30);
    EXPECT_FALSE(sentAfterLoad().contains(kLock)) << "the change stops at its failed command";
    // Unlike after a failed load, the value is known here, so the user may try again.
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Gplus")->isEnabled());

    // A restore that fails keeps the dialog open for another try.
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_Abbrechen");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TrimDialogTest, InDemoModeTheDemoValuesAreShown) {
    // Has to be set before opening, since the dialogs fetch their values while they open.
    shared().link.g_demo_mode = true;
    auto zero = open<Frm_Nullabgleich>();
    EXPECT_EQ(shown(zero.get(), "Txt_Nullablage"), QStringLiteral("0"));
    auto gain = open<Frm_Verstaerkung>();
    EXPECT_EQ(shown(gain.get(), "Txt_Gainablage"), QStringLiteral("100.00"));
    // Steps still work on the shown value: 100.00 - 0.01 is 99.99, with no frame sent.
    click(gain.get(), "But_Fminus");
    EXPECT_EQ(shown(gain.get(), "Txt_Gainablage"), QStringLiteral("99.99"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(TrimDialogTest, OfflineOkAfterAChangeEndsWithTheDemoText) {
    // Online the instrument shows the change: OK says nothing.
    {
        sim.setWord(16, 10000);
        auto gain = open<Frm_Verstaerkung>();
        click(gain.get(), "But_Gplus");
        click(gain.get(), "But_OK");
        EXPECT_EQ(sim.commands().last(), kLock);
        EXPECT_TRUE(boxes.shown().isEmpty());
        // Emptied so that the final check for no frames covers just the offline part.
        sim.clearLog();
    }
    const struct {
        bool noPort;
        const char* button; // a step or the reset
    } cases[] = {
        {false, "But_Gplus"}, {true, "But_Gplus"}, {false, "But_Standart"}, {true, "But_Standart"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.noPort ? "no port, " : "demo mode, ") + c.button);
        // The flags are set opposite to each other, so demo mode and the missing port are each
        // tried alone.
        shared().link.g_demo_mode = !c.noPort;
        shared().link.g_no_port = c.noPort;
        boxes.clear();
        auto gain = open<Frm_Verstaerkung>();
        click(gain.get(), c.button);
        EXPECT_TRUE(boxes.shown().isEmpty()) << "a step says nothing";
        // The answer must be waiting before the click, because the box comes up while OK is
        // handled.
        boxes.answer(PromptAnswer::Ok);
        click(gain.get(), "But_OK");
        EXPECT_FALSE(gain->isVisible());
        EXPECT_EQ(gain->result(), QDialog::Accepted);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Demo Modus"));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
    }
    // OK without a change, and Cancel, say nothing.
    boxes.clear();
    // The last row left g_no_port set, so these dialogs are offline too. Cancel after a step stays
    // silent although a value was changed.
    auto zero = open<Frm_Nullabgleich>();
    click(zero.get(), "But_OK");
    auto gain = open<Frm_Verstaerkung>();
    click(gain.get(), "But_Fplus");
    click(gain.get(), "But_Abbrechen");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(TrimDialogTest, CaptionsInBothLanguages) {
    // The & marks the keyboard shortcut in Qt and is part of text(), so the expected captions
    // contain it.
    const struct {
        int language;
        const char* zeroTitle;
        const char* zeroLabel;
        const char* zeroReset;
        const char* gainTitle;
        const char* gainLabel;
        const char* cancel;
        const char* fine;
    } cases[] = {
        {1, "Einstellen der Nullablage Null/Zero", "Nullablage", "&Null/Reset",
         "Einstellen der Verstärkung/Gain", "Verstärkung [%]", "A&bbrechen", "Feineinstellung"},
        {2, "Adjust Zero", "Zero", "&Reset", "Adjust Gain", "Gain [%]", "&Cancel", "Fine adjust"},
    };
    // Demo mode opens the dialogs without instrument traffic and puts the mark in front of both
    // titles.
    shared().link.g_demo_mode = true;
    for (const auto& c : cases) {
        // Set before the dialogs are opened; each round opens new ones for its language.
        shared().options.g_language = c.language;
        auto zero = open<Frm_Nullabgleich>();
        auto gain = open<Frm_Verstaerkung>();
        const QString mark =
            c.language == 1 ? QStringLiteral("Demo Modus – ") : QStringLiteral("Demo mode – ");
        EXPECT_EQ(zero->windowTitle(), mark + QString::fromUtf8(c.zeroTitle));
        EXPECT_EQ(find_child<QLabel>(zero.get(), "Lbl_Nullablage")->text(),
                  QString::fromUtf8(c.zeroLabel));
        EXPECT_EQ(find_child<QPushButton>(zero.get(), "But_Null")->text(),
                  QString::fromUtf8(c.zeroReset));
        EXPECT_EQ(gain->windowTitle(), mark + QString::fromUtf8(c.gainTitle));
        EXPECT_EQ(find_child<QLabel>(gain.get(), "Lbl_Verstärkung")->text(),
                  QString::fromUtf8(c.gainLabel));
        // The same caption in both languages, so it has no column in the table.
        EXPECT_EQ(find_child<QPushButton>(gain.get(), "But_Standart")->text(),
                  QStringLiteral("&Standart/Reset"));
        EXPECT_EQ(find_child<QPushButton>(gain.get(), "But_Abbrechen")->text(),
                  QString::fromUtf8(c.cancel));
        EXPECT_EQ(find_child<QLabel>(gain.get(), "Lbl_Feineinstellung")->text(),
                  QString::fromUtf8(c.fine));
        EXPECT_EQ(find_child<QPushButton>(gain.get(), "But_OK")->text(), QStringLiteral("&OK"));
    }
}

} // namespace
