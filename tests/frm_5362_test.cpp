/*
 * Runs the V5362 configuration window against a simulated instrument and checks what its fields
 * show, what it leaves in shared() and which frames reach sim. SetUp fills the instrument's words,
 * open or opened loads them into the window, and the tests then type, click or press keys and
 * compare sim's log with the expected frames. Message boxes take their answers from a queue, so an
 * answer has to be given before the action that brings the box up. After opened the log starts
 * empty, whereas open keeps the frames of the load.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/limitswitch/frm_5362.h"
#include "support/calibration_fixture.h"
#include "support/keys.h"
#include "support/wait_until.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Words = QList<QPair<int, qint32>>;

// Stored values are counts of a hundredth of a percent: 6000 in word 10 shows as 60.0 and 150 in
// word 13 as 1.50. On a Pt100 instrument the counts 0 to 10000 cover 0 to 160 °C instead, so the
// same 6000 shows as 96.0. Tests overwrite single words and rely on these defaults for the rest.
class Config5362 : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        // A current-input V5362, relays not inverted.
        sim.setWord(0, 0x5362);
        // Bit 0x0010 marks the current input, which is handled in percent; with the bit clear the
        // window treats the instrument as a Pt100 one. The relay bits 0x0400 and 0x0800 are clear
        // here, so both boxes start unticked.
        sim.setWord(1, 0x0010);
        sim.setWord(6, 0);
        sim.setWord(7, 10000);
        sim.setWord(10, 6000);
        sim.setWord(11, 8000);
        sim.setWord(12, 100);
        sim.setWord(13, 150);
    }

    static QString text(QWidget* w, const char* name) { return box(w, name)->text(); }
    static QString label(QWidget* w, const char* name) {
        return find_child<QLabel>(w, QString::fromUtf8(name))->text();
    }
    static QCheckBox* check(QWidget* w, const char* name) {
        return find_child<QCheckBox>(w, QString::fromUtf8(name));
    }
    // The transfer's frames after the read of word 1.
    static QStringList transferred(const Words& words) {
        // Word 1 is read again ahead of the unlock, because the amplifier kind is compared before
        // anything is written. For {{1, 0x10}, {6, -2500}} the list is that read, the unlock, T0
        // 1, T1 16, T0 6, T1 -2500 and T7 0.
        QStringList out = reads({1});
        out << unlock();
        for (const auto& [word, value] : words)
            out << logged("T0", word) << logged("T1", value);
        out << logged("T7", 0);
        return out;
    }
    void expectDemoBox() {
        // The assertion keeps last() off an empty list, but it returns from this helper only, so
        // the calling test goes on after a failure. Demanding exactly one box also rules out an
        // extra error or done message.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert."));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Demo Modus"));
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Information);
    }
    void expectDoneBox() {
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Werte programmiert !"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Programmieren"));
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Information);
    }
};

TEST_F(Config5362, DemoModeShowsAPt100InstrumentAndIdentifiesNone) {
    shared().link.g_demo_mode = true;
    shared().instrument.g_device_identified = true; // left by another window
    // This leftover word has both relay bits and the current-input bit set. The window must still
    // show °C and two unticked boxes, which it could not do if it took over the word of another
    // window.
    shared().instrument.g_config_word = 0x0C10;
    auto w = open<Frm_5362>();
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("Demo"));
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_EQ(text(w.get(), "Txt_Eingang_unten"), QStringLiteral("0.0"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_oben"), QStringLiteral("160.0"));
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("8.0"));
    EXPECT_EQ(text(w.get(), "Txt_Gw2"), QStringLiteral("9.6"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.08"));
    EXPECT_EQ(text(w.get(), "Txt_Hy2"), QStringLiteral("0.08"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("0.0"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("160.0"));
    EXPECT_EQ(label(w.get(), "Lbl_3"), QStringLiteral("°C liegen."));
    EXPECT_FALSE(check(w.get(), "Chk_RelGW1")->isChecked());
    EXPECT_FALSE(check(w.get(), "Chk_RelGW2")->isChecked());
    const LimitDialogContext& c = shared().limits;
    // The addresses of the limits and hystereses have to be filled in demo mode too. The values
    // are raw counts, not the shown text: g_limit1 is 500 where the field shows 500 * 160 / 10000
    // = 8.0.
    EXPECT_EQ(c.g_limit_addr_flags, 1);
    EXPECT_EQ(c.g_limit_addr1, 10);
    EXPECT_EQ(c.g_limit_addr2, 11);
    EXPECT_EQ(c.g_limit_addr_hyst1, 12);
    EXPECT_EQ(c.g_limit_addr_hyst2, 13);
    EXPECT_EQ(c.g_limit_lower, 0);
    EXPECT_EQ(c.g_limit_upper, 10000);
    EXPECT_EQ(c.g_limit1, 500);
    EXPECT_EQ(c.g_limit_hyst2, 5);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The transfer sends nothing in demo mode and says so.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_TRUE(sim.frames().isEmpty());
    expectDemoBox();
}

TEST_F(Config5362, LoadingReadsInItsOrderAndBringsValuesIntoRange) {
    // All four words lie outside what the window accepts: -3000 becomes -2500, 12000 becomes
    // 10000, 5500 becomes 4999 and 0 becomes 1. The limits in words 10 and 11 are in range and
    // pass unchanged.
    sim.setWord(6, -3000);
    sim.setWord(7, 12000);
    sim.setWord(12, 5500);
    sim.setWord(13, 0);
    auto w = open<Frm_5362>();
    // The order is part of the check: word 1 comes before the identity in word 0, then the two
    // ends, the limits and the hystereses. Loading corrects values in the window only, so neither
    // a write nor a box may follow.
    EXPECT_EQ(sim.commands(), reads({1, 0, 6, 7, 10, 11, 12, 13}));
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_EQ(label(w.get(), "Lbl_3"), QStringLiteral("% liegen"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("-25.0"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("100.0"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_unten"), QStringLiteral("-25.0"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_oben"), QStringLiteral("100.0"));
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("60.0"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("49.99"));
    EXPECT_EQ(text(w.get(), "Txt_Hy2"), QStringLiteral("0.01"));
    EXPECT_EQ(shared().limits.g_limit_lower, -2500);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // What the window shows is what it transfers.
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    // A transfer without any edit can still change the instrument, since the corrected values go
    // out: word 6 gets -2500 in place of -3000, and word 13 gets 1 in place of 0.
    EXPECT_EQ(
        sim.commands(),
        transferred(
            {{1, 0x10}, {6, -2500}, {7, 10000}, {10, 6000}, {11, 8000}, {12, 4999}, {13, 1}}));
    expectDoneBox();
}

TEST_F(Config5362, TheRelayBitsAreShownAndWrittenBack) {
    sim.setWord(1, 0x0C10);
    auto w = opened<Frm_5362>();
    EXPECT_TRUE(check(w.get(), "Chk_RelGW1")->isChecked());
    EXPECT_TRUE(check(w.get(), "Chk_RelGW2")->isChecked());
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(sim.word(1), 0x0C10);

    // Unticking one relay clears its bit only.
    sim.setWord(1, 0x0C13);
    click(w.get(), "But_Reload");
    check(w.get(), "Chk_RelGW1")->setChecked(false);
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    // Relay 1 is bit 0x0400, so 0x0C13 becomes 0x0813. The low bits 0x0003 have no box in this
    // test and must come through unchanged, which needs the word as last loaded and not one built
    // from the boxes alone.
    EXPECT_EQ(sim.word(1), 0x0813);
    EXPECT_EQ(shared().instrument.g_config_word, 0x0813);

    // A newly connected instrument with both bits clear unticks both boxes.
    sim.setWord(1, 0x0010);
    click(w.get(), "But_Reload");
    EXPECT_FALSE(check(w.get(), "Chk_RelGW1")->isChecked());
    EXPECT_FALSE(check(w.get(), "Chk_RelGW2")->isChecked());
}

TEST_F(Config5362, TheTransferWritesItsWordsInOrderBetweenT8AndT7) {
    auto w = opened<Frm_5362>();
    // A falling output, entered so that the span never gets too small.
    enter_text(w.get(), "Txt_Eingang_oben", "50");
    // Entering 100 here while the upper field still held 100 would give a span of 0 and set off
    // the correction. With 50 entered there first, the span is 50 now and 100 after the next
    // entry.
    enter_text(w.get(), "Txt_Eingang_unten", "100");
    enter_text(w.get(), "Txt_Eingang_oben", "0");
    enter_text(w.get(), "Txt_Gw1", "12.5");
    // 0.125 is 12.5 counts. The transfer below expects 12 although the field shows 0.1, so the
    // word comes from the entered value; taken from the rounded display it would be 10.
    enter_text(w.get(), "Txt_Gw2", "0.125");
    // 0.375 is 37.5 counts and goes out as 38. Both exact halves in this test thus end on the even
    // neighbour, 12.5 on 12 and 37.5 on 38.
    enter_text(w.get(), "Txt_Hy1", "0.375");
    enter_text(w.get(), "Txt_Hy2", "2");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Gw2"), QStringLiteral("0.1"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.38"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(
        sim.commands(),
        transferred({{1, 0x10}, {6, 10000}, {7, 0}, {10, 1250}, {11, 12}, {12, 38}, {13, 200}}));
    expectDoneBox();
    EXPECT_EQ(shared().limits.g_limit1, 1250);
}

TEST_F(Config5362, TheChecksOfTheFields) {
    auto w = opened<Frm_5362>();
    // A row gives the text typed, the text shown after the field's check and the box expected. A
    // number beyond a bound is moved to that bound, 100.1 to 100.0 for example, while a text that
    // is no number puts in the lower bound.
    const struct {
        const char* field;
        const char* typed;
        const char* shows;
        const char* box; // empty: none
        const char* title;
    } cases[] = {
        {"Txt_Gw1", "100.1", "100.0",
         "Der Grenzwert 1 liegt ausserhalb der oberen Grenze, er wird angepasst",
         "Wert wird angepasst"},
        {"Txt_Gw1", "abc", "-25.0",
         "Die Eingabe im Feld 'Grenzwert 1' ist ungültig, nur Zahlen zwischen -25 und 100 sind "
         "möglich",
         "Ungültige Eingabe"},
        {"Txt_Gw2", "-25", "-25.0", "", ""},
        {"Txt_Hy1", "0", "0.01",
         "Die Hysterese 1 liegt ausserhalb der unteren Grenze, sie wird angepasst",
         "Wert wird angepasst"},
        {"Txt_Hy2", "70", "62.50",
         "Die Hysterese 2 liegt ausserhalb der oberen Grenze, sie wird angepasst",
         "Wert wird angepasst"},
        {"Txt_Hy2", "x", "0.01",
         "Die Eingabe im Feld 'Hysterese 2' ist ungültig, nur Zahlen zwischen 0.01 und 62.50 "
         "sind möglich",
         "Ungültige Eingabe"},
        {"Txt_Eingang_unten", "-30", "-25.0",
         "Die Eingabe 'Eingang 4mA' liegt ausserhalb der unteren Grenze, er wird angepasst",
         "Wert wird angepasst"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        const bool told = *c.box != '\0';
        if (told)
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(text(w.get(), c.field), QString::fromUtf8(c.shows)) << c.field << " " << c.typed;
        ASSERT_EQ(boxes.shown().size(), told ? 1 : 0) << c.field << " " << c.typed;
        if (told) {
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(boxes.shown()[0].icon,
                      QString::fromUtf8(c.title) == QStringLiteral("Ungültige Eingabe")
                          ? PromptIcon::Critical
                          : PromptIcon::Information);
        }
    }
    // The rows share one window, so the last row of a field decides its shared value: "abc" left
    // -25.0, which is -2500, while "0" and "x" left 0.01, which is 1. Checking entries changes
    // shared() but sends nothing to the instrument.
    EXPECT_EQ(shared().limits.g_limit1, -2500);
    EXPECT_EQ(shared().limits.g_limit_hyst1, 1);
    EXPECT_EQ(shared().limits.g_limit_hyst2, 1);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Config5362, ASpanTooSmallGoesBackToTheBounds) {
    auto w = opened<Frm_5362>();
    enter_text(w.get(), "Txt_Eingang_unten", "10.0");
    // 15.0 less 10.0 is exactly 5.0 and still accepted, while the 14.9 below leaves 4.9 and is
    // not. The correction then resets both ends, not just the one that was edited.
    enter_text(w.get(), "Txt_Eingang_oben", "15.0");
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Eingang_oben", "14.9");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Die Differenz zwischen 'Eingang 4mA' und 'Eingang 20mA' ist zu "
                             "klein, Werte werden angepasst"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Wert wird angepasst"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_unten"), QStringLiteral("-25.0"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_oben"), QStringLiteral("100.0"));

    // A text that is no number puts in the bound, with no distance test.
    enter_text(w.get(), "Txt_Eingang_oben", "3");
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    // The upper field holds 3.0 at this point and not its bound, so the checks below can tell that
    // only the invalid field was replaced. The transfer then sends -2500 and 300.
    enter_text(w.get(), "Txt_Eingang_unten", "abc");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Die Eingabe im Feld 'Eingang 4mA' ist ungültig, nur Zahlen "
                             "zwischen -25.0 und 100.0 sind möglich"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_unten"), QStringLiteral("-25.0"));
    EXPECT_EQ(text(w.get(), "Txt_Eingang_oben"), QStringLiteral("3.0"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(sim.word(6), -2500);
    EXPECT_EQ(sim.word(7), 300);
}

TEST_F(Config5362, EnterChecksTheFieldAndEscapeEmptiesIt) {
    auto w = opened<Frm_5362>();
    QLineEdit* field = box(w.get(), "Txt_Gw1");
    type_into(field, "130");
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("100.0"));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shared().limits.g_limit1, 10000);

    // Escape empties the field without checking it, so the box count stays at 1 until leave(field)
    // runs the check on the empty text. Neither Return nor Escape may close the window.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes.shown().size(), 1);
    // Leaving the emptied field tells the invalid entry and puts in L.
    boxes.answer(PromptAnswer::Ok);
    leave(field);
    EXPECT_EQ(field->text(), QStringLiteral("-25.0"));
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(shared().limits.g_limit1, -2500);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Config5362, AnotherAmplifierIsRefusedAndNothingIsWritten) {
    auto w = opened<Frm_5362>();
    sim.setWord(1, 0x0000); // a Pt100 instrument connected meanwhile
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    // The refusal follows the single read of word 1 and comes before the unlock, so no change has
    // been started that would need ending.
    EXPECT_EQ(sim.commands(), reads({1}));
    EXPECT_TRUE(sim.writes().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Das angeschlossene Instrument hat einen anderen "
                             "Eingangsverstärker. Bitte 'Neues V5362 verbinden' wählen und neu "
                             "versuchen!"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscher Eingangsverstärker!"));
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);

    // The calibration may have switched g_config_word to that kind: the
    // values loaded in % are still refused.
    shared().instrument.g_config_word = 0;
    boxes.answer(PromptAnswer::Ok);
    // The kind kept from the load has to decide. Comparing the shared word with the connected one
    // would find 0 on both sides and let the count 6000, loaded as 60.0 %, pass into an instrument
    // that takes it as 96.0 °C.
    click(w.get(), "But_Programm");
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscher Eingangsverstärker!"));

    // Once loaded, the instrument takes its values in °C.
    click(w.get(), "But_Reload");
    EXPECT_EQ(label(w.get(), "Lbl_3"), QStringLiteral("°C liegen."));
    // The reload reads the same count 6000 but scales it to °C: 6000 * 160 / 10000 = 96.0. The
    // transfer has to turn that back into 6000, so the conversion must hold in both directions.
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("96.0"));
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(sim.word(10), 6000);
    EXPECT_EQ(sim.word(1), 0);
    expectDoneBox();
}

TEST_F(Config5362, AFailedWriteStopsTheTransferWithoutTheDoneBox) {
    auto w = opened<Frm_5362>();
    shortTimeouts();
    // Only the value for address 7 gets no reply. Returning nullopt leaves the other answers to
    // sim, so words 1 and 6 are taken and the third write fails.
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 7)
            return SimReply::none();
        return std::nullopt;
    });
    // The order of the answers matters: the link asks about demo mode first, and only after Cancel
    // does the failure reach the window, which then shows its own error.
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the error
    click(w.get(), "But_Programm");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("Fehler Timeout Kommunikation\n\nDas Gerät kann bereits einen Teil "
                             "der neuen Werte enthalten."));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Fehler Kommunikation"));
    // Two words are already in the instrument, which is why the message warns of a partly changed
    // one. Word 10 is not even addressed, and the T7 0 that ends a complete transfer is not sent.
    EXPECT_EQ(written(), (Words{{1, 0x10}, {6, 0}}));
    EXPECT_FALSE(sim.commands().contains(logged("T0", 10)));
    EXPECT_FALSE(sim.commands().contains(logged("T7", 0)));
}

TEST_F(Config5362, DemoModeChosenAtTheIdentityReadIdentifiesNothing) {
    shortTimeouts();
    shared().instrument.g_device_identified = true; // by another window
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // The identity in word 0 is read second, after word 1, so demo mode starts in the middle
        // of a load whose first read succeeded. The flag left by the other window must not outlive
        // that.
        if (sim.selectedAddress() == 0)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: taken
    auto w = open<Frm_5362>();
    ASSERT_TRUE(shared().link.g_demo_mode);
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("Demo"));
    EXPECT_FALSE(shared().instrument.g_device_identified);
}

TEST_F(Config5362, AnIncompleteLoadTransfersNothing) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 11)
            return SimReply::none();
        return std::nullopt;
    });
    // Word 11 cannot be read below, so this old 1234 could be sent as if it were the instrument's
    // own second limit. Disabling the transfer button until a complete reload keeps it from going
    // out.
    shared().limits.g_limit2 = 1234;    // left by another instrument's window
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the error
    auto w = open<Frm_5362>();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_EQ(text(w.get(), "Txt_Hy2"), QStringLiteral("1.50")); // the load went on
    EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Programm")->isEnabled());

    // A reload that reads every word allows the transfer again.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return std::nullopt; });
    click(w.get(), "But_Reload");
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programm")->isEnabled());
    EXPECT_EQ(text(w.get(), "Txt_Gw2"), QStringLiteral("80.0"));
}

TEST_F(Config5362, TheIdentityDecidesTheStatus) {
    shared().instrument.g_device_identified = true; // another instrument
    // The load settles the flag in both directions: 0x5307 in word 0 clears the one left by
    // another window, and 0x5362 sets it again on the reload, without the window being reopened.
    sim.setWord(0, 0x5307);
    auto w = open<Frm_5362>();
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("!!! ACHTUNG !!!, falsches Instrument"));
    EXPECT_FALSE(shared().instrument.g_device_identified);
    sim.setWord(0, 0x5362);
    click(w.get(), "But_Reload");
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("Kommunikation läuft"));
    EXPECT_TRUE(shared().instrument.g_device_identified);
}

TEST_F(Config5362, WithoutAPortEverythingReadsZeroAndNothingIsProgrammed) {
    // With every word read as 0, bit 0x0010 is clear and the window shows a Pt100 instrument in
    // °C. The hysteresis of 0 is raised to the smallest count, 1, and 1 * 160 / 10000 = 0.016
    // shows as 0.02.
    shared().link.g_no_port = true;
    auto w = open<Frm_5362>();
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("Demo"));
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("0.0"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.02"));
    EXPECT_EQ(label(w.get(), "Lbl_3"), QStringLiteral("°C liegen."));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Demo Modus, kein Serialport – V5362 Konfiguration"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_TRUE(sim.frames().isEmpty());
    expectDemoBox();
}

TEST_F(Config5362, ClosingByButtonOrMenuEndsTheChange) {
    // Button and menu both send T7 0, while the plain close() after the loop sends nothing. Each
    // pass opens its own window with an empty log, so the frame of the first pass is not counted
    // in the second.
    for (const bool menu : {false, true}) {
        auto w = opened<Frm_5362>();
        if (menu)
            trigger(w.get(), "Mnu_beenden");
        else
            click(w.get(), "But_beenden");
        EXPECT_EQ(sim.commands(), QStringList({logged("T7", 0)}));
        EXPECT_FALSE(w->isVisible());
    }
    auto w = opened<Frm_5362>();
    w->close();
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Config5362, ButtonsWorkByTheirAltKeysAfterTheFocusedFieldsCheck) {
    auto w = opened<Frm_5362>();
    type_into(box(w.get(), "Txt_Gw2"), "55.5");
    boxes.answer(PromptAnswer::Ok);
    // Alt+T arrives while the field still has the focus and its new text is unchecked. 5550 in
    // word 11 shows that the check ran before the transfer; otherwise the loaded 8000 would have
    // gone out.
    QTest::keyClick(box(w.get(), "Txt_Gw2"), Qt::Key_T, Qt::AltModifier);
    // The transfer may end after keyClick has returned. Once no queued answer is pending, the done
    // box has been shown and word 11 can be compared.
    ASSERT_TRUE(wait_until([&] { return !boxes.pending(); }));
    EXPECT_EQ(sim.word(11), 5550);
    expectDoneBox();
}

// The transfer is off after a load that could not read every word: its Alt+T,
// and an Alt letter no control has, type nothing into the field and send
// nothing.
TEST_F(Config5362, TheLetterOfADisabledButtonIsNeverTyped) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 11)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the error
    auto w = open<Frm_5362>();
    ASSERT_FALSE(find_child<QPushButton>(w.get(), "But_Programm")->isEnabled());
    QLineEdit* limit = box(w.get(), "Txt_Gw1");
    const QString shown = limit->text();
    boxes.clear();
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_Q, Qt::Key_7}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        limit->setFocus();
        limit->end(false);
        sim.clearLog();
        QTest::keyClick(limit, key, Qt::AltModifier);
        QTest::keyClick(limit, key, Qt::AltModifier | Qt::ShiftModifier);
        // The wait gives a delayed click or transfer time to show itself; without it the empty log
        // and box list would prove little.
        QTest::qWait(150);
        EXPECT_EQ(limit->text(), shown);
        EXPECT_TRUE(sim.frames().isEmpty());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    // Without Alt the letter is typed, as ever.
    QTest::keyClick(limit, Qt::Key_T);
    // This is the counter-check to the loop: the field does take letters, so its text stayed
    // unchanged because of Alt and not because it refuses them.
    EXPECT_EQ(limit->text(), shown + QStringLiteral("t"));
}

TEST_F(Config5362, HiddenKeysOpenTheCalibrationAndTheFineTrim) {
    stub_window(QStringLiteral("Frm_5362Initialisieren"));
    stub_window(QStringLiteral("Frm_5362Feinabgleich"));
    auto w = opened<Frm_5362>();
    QLineEdit* field = box(w.get(), "Txt_Gw1");
    boxes.answerInput(TestCodes::password);
    QTest::keyClick(field, Qt::Key_I, kCtrlShift);
    QTest::keyClick(field, Qt::Key_F, kCtrlShift);
    EXPECT_EQ(host.opened(), QStringList({"Frm_5362Initialisieren", "Frm_5362Feinabgleich"}));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5362Initialisieren")), QStringLiteral("Frm_5362"));
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_5362Feinabgleich")), QStringLiteral("Frm_5362"));

    boxes.answerInput(QStringLiteral("falsch"));
    boxes.answer(PromptAnswer::Ok);
    QTest::keyClick(field, Qt::Key_I, kCtrlShift);
    QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(host.opened().size(), 2);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Falsches Passwort !"));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(Config5362, EnglishTexts) {
    // The language option and the shared texts are switched separately, and both before the window
    // opens, because its title and status are compared straight after the load.
    shared().options.g_language = 2;
    assign_shared_texts(2);
    auto w = opened<Frm_5362>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5362 Configuration"));
    EXPECT_EQ(text(w.get(), "Txt_Schirm"), QStringLiteral("Communication OK"));
    EXPECT_EQ(label(w.get(), "Lbl_3"), QStringLiteral("%"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Reload")->text(),
              QStringLiteral("&Connect new V5362"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Hy1", "abc");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("The input value in field 'Hysterese 1' is invalid, only values "
                             "between 0.01 and 62.50 are possible"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Invalid entry"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Values programmed !"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Programming"));
}

} // namespace
