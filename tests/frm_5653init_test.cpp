/*
 * Runs the fixed-hardware load-cell window in its 12-bit, 22-bit and V5 variants against a
 * simulated module and checks what it sends, shows and stores. A click or a finished entry goes
 * through the window to the link; the simulator logs the frames and keeps the words they write. T0
 * selects a word and T1 writes it, so the order within an expected list matters. Message answers
 * must be queued before the action that raises the message. The link flags and the saved settings
 * are shared with the window, and the fixture starts in two-wire mode.
 */
#include "common/back_color.h"
#include "common/settings.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/loadcell/frm_5653init.h"
#include "support/calibration_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using V5653Variant = Frm_5653Init::Variant;

// The fixed-hardware load-cell calibrations against the simulated module.
class FixedLoadCell : public CalibrationWindowTest {
protected:
    using Window = std::unique_ptr<Frm_5653Init>;

    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
    // The window has no parent, so the returned pointer alone owns it. The log is cleared after
    // activation so that the expected lists hold only what a test's own actions send.
    Window opened(V5653Variant v) {
        auto w = std::make_unique<Frm_5653Init>(nullptr, v);
        activate(w.get());
        sim.clearLog();
        return w;
    }
    static QString text(const Window& w, const char* name) { return box(w.get(), name)->text(); }
    // Clicks the button first and types afterwards, since the 20 mA step puts its own "20." into
    // the box and would overwrite a reading typed before it.
    void readings(const Window& w, const char* r20, const char* r4) {
        click(w.get(), "But_20mA");
        enter_text(w.get(), "Txt_20mA", r20);
        click(w.get(), "But_4mA");
        enter_text(w.get(), "Txt_4mA", r4);
    }
};

TEST_F(FixedLoadCell, Each22BitStepWritesItsConfiguration) {
    Window w = opened(V5653Variant::V8_22Bit);
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_5653Init_V8_22Bit"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5653 Wägezelle V8 22/14Bit"));
    EXPECT_EQ(back_color(button(w.get(), "But_20mA")), StepHighlight::kColor);
    click(w.get(), "But_20mA");
    // 3B60 is 15200 in hex, the A3 code that the 12-bit window sends too. This variant writes 1 to
    // word 10 and sends A5 where the 12-bit step sends T7.
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 10), logged("T1", 1),
                                           logged("A5", 0), "A3 3B60"}));
    EXPECT_EQ(text(w, "Txt_20mA"), QStringLiteral("20."));
    EXPECT_EQ(focused(), QStringLiteral("Txt_20mA"));
    EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("Chk_ExtPowerSupply")));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("But_EMitte")));
}

TEST_F(FixedLoadCell, MessenWritesTheConfigurationWithout20mA) {
    Window w = opened(V5653Variant::V8_22Bit);
    enter_text(w.get(), "Txt_20mA", "20.2");
    enter_text(w.get(), "Txt_4mA", "4.1");
    click(w.get(), "But_Messen");
    // No 20 mA click means no unlock in the list, yet word 10 is still written, after the two
    // codes and before the closing T7.
    EXPECT_EQ(sim.commands(), (QStringList{logged("A2", 107), logged("A3", 15014), logged("T0", 10),
                                           logged("T1", 1), logged("T7", 0)}));
}

TEST_F(FixedLoadCell, CodesByVariant) {
    // The expected pairs fit a straight line with 200 as the 4 mA code and 15200, or 3800 for V5,
    // as the 20 mA code. V5 with 19.5 and 3.5 mA: 3600 / 16 = 225 codes per mA, so low is 200 +
    // 0.5 * 225 = 312.5 and high is 3800 + 0.5 * 225 = 3912.5, which round half to even to 312 and
    // 3912.
    const struct {
        V5653Variant v;
        const char* r20;
        const char* r4;
        qint32 low;
        qint32 high;
    } cases[] = {
        {V5653Variant::V8_12Bit, "20.2", "4.1", 107, 15014},
        {V5653Variant::V5, "20.2", "4.1", 178, 3755},
        {V5653Variant::V5, "19.5", "3.5", 312, 3912},
        {V5653Variant::V5, "23.0", "3.0", 0, 0}, // bounds taken; codes not checked here
    };
    for (const auto& c : cases) {
        Window w = opened(c.v);
        readings(w, c.r20, c.r4);
        sim.clearLog();
        click(w.get(), "But_Messen");
        ASSERT_GE(sim.commands().size(), 2) << c.r4;
        if (c.low || c.high) {
            EXPECT_EQ(sim.commands()[0], logged("A2", c.low)) << c.r4;
            EXPECT_EQ(sim.commands()[1], logged("A3", c.high)) << c.r4;
        }
        EXPECT_EQ(sim.commands().last(), logged("T7", 0));
        if (c.v == V5653Variant::V5) {
            EXPECT_FALSE(sim.commands().contains(logged("T0", 10))) << "no configuration word";
        }
    }

    Window w = opened(V5653Variant::V5);
    // The table above had 3.0 accepted, so 2.99 lies just on the wrong side of the lower bound.
    // The refusal comes before any command, which is why the log stays empty.
    readings(w, "20", "2.99");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Messen");
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Wert 4mA"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.0mA "
                             "bis 5.5mA)"));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(FixedLoadCell, The12BitWindowKeepsItsSupplyFlagOnlyThrough20mA) {
    // The setting must be stored before the window opens, because the check box takes its initial
    // state from it.
    settings().saveBool(QStringLiteral("V5653"), QStringLiteral("Extern Power Supply"), true);
    Window w = opened(V5653Variant::V8_12Bit);
    auto* supply = find_child<QCheckBox>(w.get(), "Chk_ExtPowerSupply");
    EXPECT_TRUE(supply->isChecked());
    enter_text(w.get(), "Txt_20mA", "20");
    enter_text(w.get(), "Txt_4mA", "4");
    click(w.get(), "But_Messen");
    // A checked box gives 2 in word 10; once it is cleared, the 20 mA step below writes 0 there.
    EXPECT_EQ(sim.word(10), 2);

    supply->click();
    EXPECT_EQ(settings().get(QStringLiteral("V5653"), QStringLiteral("Extern Power Supply")),
              QStringLiteral("True"))
        << "a click alone is not kept";
    sim.clearLog();
    click(w.get(), "But_20mA");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 10), logged("T1", 0),
                                           logged("T7", 0), logged("A3", 15200)}));
    EXPECT_EQ(settings().get(QStringLiteral("V5653"), QStringLiteral("Extern Power Supply")),
              QStringLiteral("False"));
}

TEST_F(FixedLoadCell, Demo22BitCapturesAndReadOutShowNoDemoValueAsRead) {
    Window w = opened(V5653Variant::V8_22Bit);
    // Demo mode starts only after opening, so the window has to look at the flag when a button is
    // clicked and not keep a copy from loading.
    shared().link.g_demo_mode = true;
    click(w.get(), "But_ENull");
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("Demo"));
    click(w.get(), "But_GEingang");
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("Demo"));
    EXPECT_EQ(text(w, "Txt_RohdatenX"), QStringLiteral("Demo"));
    // Raw data sent directly: the box does not show the demo value 2095000
    // as what the module took.
    enter_text(w.get(), "Txt_Eingang_Rohdaten", "1500000");
    click(w.get(), "But_Rohdaten");
    EXPECT_EQ(text(w, "Txt_Eingang_Rohdaten"), QStringLiteral("Demo"));
    click(w.get(), "But_EEPROMLesen");
    QStringList shown;
    for (const char* b : {"Txt_iemin", "Txt_iemax", "Txt_i4mA", "Txt_i20mA", "Txt_iemin_4mA",
                          "Txt_iemax_20mA", "Txt_ianz_mw_int", "Txt_iI16_config"})
        shown << text(w, b);
    EXPECT_EQ(shown, QStringList(8, QStringLiteral("Demo")));
    EXPECT_EQ(text(w, "Lbl_Firmware"), QStringLiteral("Demo"));
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FixedLoadCell, ExtrapolationOver22Bits) {
    // The words are set only when A0 arrives, so a window that read them before the capture would
    // not show 70000. The value spans two words, word 1 low and word 11 high: 1 * 65536 + 4464 =
    // 70000.
    sim.onCommand(QStringLiteral("A0"), [this](const SimFrame&) -> std::optional<SimReply> {
        sim.setWord(1, 4464);
        sim.setWord(11, 1);
        return std::nullopt;
    });
    Window w = opened(V5653Variant::V8_22Bit);
    click(w.get(), "But_ENull");
    EXPECT_EQ(text(w, "Txt_Eingang_Min"), QStringLiteral("70000"));
    enter_text(w.get(), "Txt_RohdatenX", "570000");
    enter_text(w.get(), "Txt_Eichgewicht", "10");
    enter_text(w.get(), "Txt_EndGewicht", "30");
    sim.clearLog();
    // (570000 - 70000) / 10 * 30 + 70000 = 1570000. Split for words 2 and 12 this is 23 * 65536 +
    // 62672, low part first.
    click(w.get(), "But_RohdatenRechnen");
    EXPECT_EQ(sim.commands().mid(0, 4), (QStringList{logged("T0", 2), logged("T1", 62672),
                                                     logged("T0", 12), logged("T1", 23)}));
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("1570000"));

    // An end weight that takes the maximum past the 22-bit converter.
    enter_text(w.get(), "Txt_EndGewicht", "100000");
    enter_text(w.get(), "Txt_RohdatenX", "570000");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_RohdatenRechnen");
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("2097151")));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(FixedLoadCell, SingleWordNeedsBothFields) {
    Window w = opened(V5653Variant::V8_12Bit);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_EESchreiben");
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("Keine Daten im Adress- oder Datenfeld"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falsche Daten"));
    EXPECT_TRUE(sim.commands().isEmpty()) << "not even T8";

    enter_text(w.get(), "Txt_EEAdresse", "14");
    enter_text(w.get(), "Txt_EEDaten", "-5");
    click(w.get(), "But_EESchreiben");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 14), logged("T1", -5)}));
}

TEST_F(FixedLoadCell, FieldChecksReplaceWrongEntriesByTheirDefaults) {
    Window w = opened(V5653Variant::V8_12Bit);
    enter_text(w.get(), "Txt_Eingang_Rohdaten", "17");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_RohdatenX", "abc");
    EXPECT_EQ(text(w, "Txt_RohdatenX"), QStringLiteral("3800"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0 und 4095 möglich!"));
    EXPECT_EQ(text(w, "Txt_Eingang_Rohdaten"), QStringLiteral("17"));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_EEAdresse", "200");
    EXPECT_EQ(text(w, "Txt_EEAdresse"), QStringLiteral("0"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0 und 127 möglich!"));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Eichgewicht", "-3");
    EXPECT_EQ(text(w, "Txt_Eichgewicht"), QStringLiteral("1000.00"));
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Es sind nur Werte zwischen 0.00 und 100000.00 möglich!"));

    // "Neu schreiben" unlocks in any case, and writes no 0.
    sim.clearLog();
    // setText does not finish an entry as typing does, so the 0 is still in the box when the
    // button is clicked. The button must check by itself: it sends the unlock, puts back 4 and
    // sends no T0 or T1.
    box(w.get(), "Txt_AnzZyklen")->setText(QStringLiteral("0"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_VIntegrationSchreiben");
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("4"));
    EXPECT_EQ(sim.commands(), QStringList{unlock()});
}

TEST_F(FixedLoadCell, EnterChecksAToolFieldAndPressesNothing) {
    // Several rows sit one step outside a limit: 4096 over 4095, 128 over 127, -32769 under
    // -32768.
    const struct {
        const char* box;
        const char* typed;
        const char* shows;
        const char* message; // "" for none
    } cases[] = {
        {"Txt_Eingang_Rohdaten", "4096", "3800", "Es sind nur Werte zwischen 0 und 4095 möglich!"},
        {"Txt_RohdatenX", "2000", "2000", ""},
        {"Txt_Eichgewicht", "1e9", "1000.00",
         "Es sind nur Werte zwischen 0.00 und 100000.00 möglich!"},
        {"Txt_EndGewicht", "12.5", "12.5", ""},
        {"Txt_AnzZyklen", "0", "4", "Es sind nur Werte zwischen 1 und 32767 möglich!"},
        {"Txt_EEAdresse", "128", "0", "Es sind nur Werte zwischen 0 und 127 möglich!"},
        {"Txt_EEDaten", "-32769", "0", "Es sind nur Werte zwischen -32768 und 32767 möglich!"},
    };
    Window w = opened(V5653Variant::V8_12Bit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        boxes.clear();
        const bool told = *c.message != '\0';
        if (told)
            boxes.answer(PromptAnswer::Ok);
        QLineEdit* field = box(w.get(), c.box);
        type_into(field, QString::fromUtf8(c.typed));
        // Return in a Qt dialog can press a default button. The visible window, the unchanged
        // focus and the empty command log together show that here the key only ends the entry.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shows));
        ASSERT_EQ(boxes.shown().size(), told ? 1 : 0);
        if (told) {
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscheingabe"));
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(focused(), QString::fromUtf8(c.box));
    }
    EXPECT_TRUE(sim.commands().isEmpty());

    // The word and value kept by the checks are the ones written.
    boxes.clear();
    type_into(box(w.get(), "Txt_EEAdresse"), "21");
    QTest::keyClick(box(w.get(), "Txt_EEAdresse"), Qt::Key_Return);
    type_into(box(w.get(), "Txt_EEDaten"), "-7");
    QTest::keyClick(box(w.get(), "Txt_EEDaten"), Qt::Key_Return);
    click(w.get(), "But_EESchreiben");
    EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 21), logged("T1", -7)}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FixedLoadCell, TheIntegrationCountIsReadAndWrittenBack) {
    sim.setWord(8, 12);
    Window w = opened(V5653Variant::V8_22Bit);
    click(w.get(), "But_VIntegrationLesen");
    EXPECT_EQ(sim.commands(), reads({8}));
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("12"));

    // The count is rounded half to even, and the box shows what the module
    // holds afterwards.
    sim.clearLog();
    type_into(box(w.get(), "Txt_AnzZyklen"), "16.5");
    click(w.get(), "But_VIntegrationSchreiben");
    EXPECT_EQ(sim.commands(),
              (QStringList{unlock(), logged("T0", 8), logged("T1", 16)} + reads({8})));
    EXPECT_EQ(sim.word(8), 16);
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("16"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A read the module does not answer leaves the box as it was.
    shortTimeouts();
    // The module now holds 30 while the box shows 16, so a read that got through would be noticed.
    // The handler withholds the answer to T2 on repeats as well, so the link cannot recover by
    // trying again.
    sim.setWord(8, 30);
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the failure of the read
    click(w.get(), "But_VIntegrationLesen");
    EXPECT_EQ(text(w, "Txt_AnzZyklen"), QStringLiteral("16"));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Fehler Timeout Kommunikation"));
}

TEST_F(FixedLoadCell, RawSendRefusesAnEmptyBoxAfterItsUnlock) {
    Window w = opened(V5653Variant::V5);
    boxes.answer(PromptAnswer::Ok);
    // Here the unlock goes out before the empty box is refused, unlike But_EESchreiben, which
    // refuses before sending anything. Moving the check ahead of the unlock would change the log
    // and fail this test.
    click(w.get(), "But_Rohdaten");
    EXPECT_EQ(boxes.shown().last().text,
              QStringLiteral("Geben Sie die zu übertragenden Rohdaten ins Fenster rechts ein!"));
    EXPECT_EQ(sim.commands(), QStringList{unlock()});

    sim.clearLog();
    enter_text(w.get(), "Txt_Eingang_Rohdaten", "3000");
    click(w.get(), "But_Rohdaten");
    // In the V5 window the raw value takes one word: word 2 is written and read back, and the
    // result appears in Txt_Eingang_Max.
    EXPECT_EQ(sim.commands(),
              (QStringList{unlock(), logged("T0", 2), logged("T1", 3000)} + reads({2})));
    EXPECT_EQ(text(w, "Txt_Eingang_Max"), QStringLiteral("3000"));
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("Txt_iI16_config")))
        << "no configuration row in the V5 window";
}

TEST_F(FixedLoadCell, ClosingLeavesTwoWireOn) {
    Window w = opened(V5653Variant::V5);
    // Two-wire mode and the port settings come from SetUp and must survive the dialog's cancel
    // path: closing neither switches to four wires nor changes the baud rate.
    w->reject();
    EXPECT_TRUE(shared().link.g_two_wire_mode);
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
}

} // namespace
