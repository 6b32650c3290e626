/*
 * Drives a display service window against the simulated instrument and checks two sides of it: the
 * commands or memory words that go out, and the text that ends up in the box beside the button. A
 * button click runs its transaction and then shows the value, the reason for a failure, or "Demo"
 * when demo mode keeps the line silent. The record list is built word by word, so its text also
 * tells how far reading got. Simulator handlers stay installed until they are replaced, which is
 * why some tests change them midway.
 */
#include "common/shared.h"
#include "instruments/display/frm_tolmo.h"
#include "link/link.h"
#include "support/silent_words.h"
#include "support/window_fixture.h"
#include "support/word_log.h"

#include <QLineEdit>

namespace {

class Tolmo : public WindowTest {
protected:
    static QString text(QWidget* w, const char* field) {
        return find_child<QLineEdit>(w, QString::fromUtf8(field))->text();
    }
};

TEST_F(Tolmo, ValueButtonsShowWhatTheirCommandReads) {
    const struct {
        const char* button;
        const char* command;
        const char* box;
    } cases[] = {{"But_Messwert", "T9", "Txt_Messwert"},
                 {"But_Messstrom", "TA", "Txt_Messstrom"},
                 {"But_Status", "TB", "Txt_Status"}};
    // The handlers capture this variable by reference and read it when a command arrives. Raising
    // it after each click gives the three buttons -321, -320 and -319, so a box filled from
    // another button's answer would not match.
    qint32 answer = -321;
    for (const auto& c : cases)
        sim.onCommand(QString::fromUtf8(c.command), [&answer, c](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(answer, QByteArray(c.command)));
        });
    auto w = open<Frm_Tolmo>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tolmo"));
    for (const auto& c : cases) {
        sim.clearLog();
        click(w.get(), c.button);
        EXPECT_EQ(sim.commands(), QStringList{QString::fromUtf8(c.command) + " 0000"});
        EXPECT_EQ(text(w.get(), c.box), QString::number(answer)) << c.button;
        ++answer;
    }

    // A failed transaction shows why, not the last value.
    link().timing().reply_ms = 2;
    sim.injectFault(SimInstrument::Fault::NoAnswer, Link::kAttempts);
    // Cancel declines the offered demo mode; accepting it would show the demo text instead of the
    // error.
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_Messwert");
    EXPECT_EQ(text(w.get(), "Txt_Messwert"), shared().link.g_last_error_text);
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(text(w.get(), "Txt_Messwert").isEmpty());

    sim.clearLog();
    shared().link.g_demo_mode = true;
    click(w.get(), "But_Status");
    EXPECT_EQ(text(w.get(), "Txt_Status"), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Tolmo, StartAndPrintSendTheirCommands) {
    auto w = open<Frm_Tolmo>();
    click(w.get(), "But_Start");
    click(w.get(), "But_print");
    EXPECT_EQ(sim.commands(), (QStringList{"A0 0000", "A2 0000"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Tolmo, ARecordIsReadByItsNumber) {
    // Word 31 holds the record number, which decides the words read after it: number 2 leads to
    // words 118 to 121.
    sim.setWord(31, 2);
    for (int word = 118; word <= 121; ++word)
        sim.setWord(word, word * 10);
    auto w = open<Frm_Tolmo>();
    click(w.get(), "But_eedaten");
    EXPECT_EQ(word_log(sim.frames()), (QStringList{"r31", "r118", "r119", "r120", "r121"}));
    // The number and each value are followed by an underscore, the last one included.
    EXPECT_EQ(text(w.get(), "Txt_EEDaten"), QStringLiteral("2_1180_1190_1200_1210_"));

    // A number that names no word reads nothing more.
    sim.setWord(31, -100);
    sim.clearLog();
    click(w.get(), "But_eedaten");
    // The number is checked before it is turned into word addresses, so a negative one cannot lead
    // to a read at some other place.
    EXPECT_EQ(word_log(sim.frames()), QStringList{"r31"});
    EXPECT_EQ(text(w.get(), "Txt_EEDaten"), QStringLiteral("-100_Datensatz -100 gibt es nicht"));

    shared().link.g_demo_mode = true;
    click(w.get(), "But_eedaten");
    EXPECT_EQ(text(w.get(), "Txt_EEDaten"), QStringLiteral("Demo"));
}

TEST_F(Tolmo, AFailedReadEndsTheRecordListWithWhy) {
    // The shown text depends on where reading stops. If word 31 fails there is not even a number
    // to show; if word 120 fails, the number and the two words already read stay in front of the
    // reason.
    const struct {
        const char* what;
        int word;
        SimReply reply;
        const char* shown;
    } cases[] = {
        {"record number missing", 31, SimReply::none(), "Fehler Timeout Kommunikation"},
        {"third word garbled", 120, garbled_data(1200),
         "2_1180_1190_Fehler Daten Kommunikation korrupt"},
    };
    sim.setWord(31, 2);
    for (int word = 118; word <= 121; ++word)
        sim.setWord(word, word * 10);
    link().timing().reply_ms = 2;
    auto w = open<Frm_Tolmo>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case needs word 31 to answer again, so this call has to replace the failure
        // set up by the first.
        answer_words(sim, QStringLiteral("T2"), {c.word}, c.reply);
        sim.clearLog();
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
        click(w.get(), "But_eedaten");
        EXPECT_EQ(text(w.get(), "Txt_EEDaten"), QString::fromUtf8(c.shown));
        // The last entry is compared and not the whole log, so the number of attempts at the
        // failing word does not matter.
        EXPECT_EQ(word_log(sim.frames()).last(), QStringLiteral("r%1").arg(c.word))
            << "nothing read after it";
        EXPECT_EQ(boxes.shown().size(), 1) << "the link's box only";
    }
    // The next read lists the whole record again.
    never_answer(sim, QStringLiteral("T2"), {});
    // With an empty list of failing words the reads succeed again, and the earlier error must not
    // linger in the text.
    click(w.get(), "But_eedaten");
    EXPECT_EQ(text(w.get(), "Txt_EEDaten"), QStringLiteral("2_1180_1190_1200_1210_"));
}

// The limits apply to what is sent, not to what is shown: 250 stays in the box while 200 goes out,
// and 12.5 goes out as 12. Text that is no number is the exception, as the box itself changes to
// 0.
TEST_F(Tolmo, TheCurrentIsAWholeNumberFrom0To200) {
    const struct {
        const char* typed;
        const char* shown;
        qint32 sent;
    } cases[] = {{"250", "250", 200}, {"abc", "0", 0}, {"12.5", "12.5", 12}, {"-3", "-3", 0}};
    auto w = open<Frm_Tolmo>();
    for (const auto& c : cases) {
        enter_text(w.get(), "Txt_Strom", QString::fromUtf8(c.typed));
        EXPECT_EQ(text(w.get(), "Txt_Strom"), QString::fromUtf8(c.shown)) << c.typed;
        sim.clearLog();
        click(w.get(), "But_Strom");
        // The value is written to word 18 before command A1 carries the same number; the
        // comparison fixes that order.
        EXPECT_EQ(word_log(sim.frames()), (QStringList{QStringLiteral("w18=%1").arg(c.sent),
                                                       QStringLiteral("A1 %1").arg(c.sent)}))
            << c.typed;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    click(w.get(), "But_Beenden");
    EXPECT_FALSE(w->isVisible());
}

} // namespace
