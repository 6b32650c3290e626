/*
 * Runs the erase dialog against the simulated instrument: one click writes FFFF into 128 words,
 * and the dialog's result field tells success or the number of words that failed. The tests
 * compare that text with the simulator's memory, writes and frames. Replies held back by a handler
 * stand for failed words, and shared settings choose the language and the mode without a port.
 */
#include "common/shared.h"
#include "dialogs/frm_initloeschen.h"
#include "support/app_fixture.h"
#include "support/link_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class EraseDialog : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // A word that gets no answer costs every attempt of the link.
        link().timing().reply_ms = 2;
    }

    // The tests read memory and result right after this click without waiting, so the whole run
    // has to end within it.
    void erase() {
        QTest::mouseClick(find_child<QPushButton>(&dialog, "But_Löschen"), Qt::LeftButton);
    }
    QString result() { return find_child<QLineEdit>(&dialog, "Txt_Adressen")->text(); }

    // Built with the fixture, before SetUp and the test body run. A test that needs another
    // language must set it first and then build a dialog of its own.
    Frm_Initloeschen dialog{nullptr};
};

TEST_F(EraseDialog, WritesFFFFIntoWords0To127InOrder) {
    // A start value other than FFFF, so that a word left out cannot pass for an erased one.
    for (int w = 0; w < 128; ++w)
        sim.setWord(w, 0x1234);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Frm_Initlöschen"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Initialisierung löschen"));
    EXPECT_EQ(result(), QString());
    erase();
    const QList<SimWrite> writes = sim.writes();
    ASSERT_EQ(writes.size(), 128);
    for (int w = 0; w < 128; ++w) {
        EXPECT_EQ(writes[w].address, w);
        // The mask lets -1 and 65535 both count as FFFF, whichever sign the stored number has.
        EXPECT_EQ(writes[w].value & 0xFFFF, 0xFFFF);
        EXPECT_EQ(sim.word(w) & 0xFFFF, 0xFFFF);
    }
    // Nothing but the word writes: no unlock, no closing command.
    EXPECT_EQ(sim.frames().size(), 256);
    // Two frames for each of the 128 words make 256: T0 selects the address, T1 writes the word.
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.command == QStringLiteral("T0") || f.command == QStringLiteral("T1"))
            << f.command.toStdString();
    EXPECT_EQ(result(), QStringLiteral("EEProm gelöscht!"));
    EXPECT_TRUE(dialog.isVisible()); // it can run again
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(EraseDialog, AFailedWordIsReportedInsteadOfSuccess) {
    for (int w = 0; w < 128; ++w)
        sim.setWord(w, 0x1234);
    sim.onCommand(QStringLiteral("T0"), [](const SimFrame& f) -> std::optional<SimReply> {
        // Only the selection of word 40 stays unanswered; for other frames the empty optional
        // leaves the reply to the simulator.
        if (f.value == 40)
            return SimReply::none();
        return std::nullopt;
    });
    dialog.show();
    boxes.answer(PromptAnswer::Cancel); // the link's failure box at word 40
    erase();
    EXPECT_EQ(sim.word(39) & 0xFFFF, 0xFFFF);
    EXPECT_EQ(sim.word(40), 0x1234);
    // The run goes on after the failure: words 41 to 127 are still erased, which gives 127 writes.
    EXPECT_EQ(sim.word(41) & 0xFFFF, 0xFFFF);
    EXPECT_EQ(sim.word(127) & 0xFFFF, 0xFFFF);
    EXPECT_EQ(sim.writes().size(), 127);
    EXPECT_EQ(result(), QStringLiteral("1 Wort nicht gelöscht!"));
}

TEST_F(EraseDialog, FailedWordsAreCountedInEnglish) {
    shared().options.g_language = 2;
    // Here the selection succeeds and the write itself gets no reply. Words 5, 6 and 7 fail, so
    // three boxes need an answer and 128 - 3 = 125 writes remain.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        const int w = sim.selectedAddress();
        if (w >= 5 && w <= 7)
            return SimReply::none();
        return std::nullopt;
    });
    Frm_Initloeschen english(nullptr);
    english.show();
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Erase initialisation"));
    for (int i = 0; i < 3; ++i)
        boxes.answer(PromptAnswer::Cancel);
    click(&english, "But_Löschen");
    EXPECT_EQ(find_child<QLineEdit>(&english, "Txt_Adressen")->text(),
              QStringLiteral("3 words not erased!"));
    EXPECT_EQ(sim.writes().size(), 125);
}

TEST_F(EraseDialog, WithoutAPortEveryWordSucceedsAtOnce) {
    shared().link.g_no_port = true;
    dialog.show();
    erase();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(result(), QStringLiteral("EEProm gelöscht!"));
}

TEST_F(EraseDialog, EscDoesNotCloseItButAbbrechenDoes) {
    dialog.show();
    // A QDialog closes on Esc by default, so the dialog has to hold the key back itself.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(find_child<QPushButton>(&dialog, "But_Abbrechen"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
}

} // namespace
