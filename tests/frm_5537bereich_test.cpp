/*
 * Tests the window that shows and programs the linear range of a V5537. `hold` gives the simulated
 * instrument a stored range, opening the window loads it into six fields, and But_Programmieren
 * checks the fields and writes them back between an unlock and T7. Word 17 holds the setting, 0
 * for mA, 1 for the 1 V range and 2 for the 10 V range; words 11 and 12 hold start and end as
 * parts of 10000 of that range. The checks come before the first frame, so a refused run leaves
 * the instrument unchanged.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/transducer/frm_5537bereich.h"
#include "link/link.h"
#include "support/calibration_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace {

class V5537Range : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
    }

    // An instrument holding a range: the setting, start and end, and the
    // four frequency words 13 to 16.
    void hold(qint32 setting, qint32 start, qint32 end, std::array<qint32, 4> frequencies) {
        // Start and end count from 0 to 10000 over the range of the setting: 2000 means 4.00 with
        // setting 0 and 0.20 with setting 1. The array holds the lower and upper value of the
        // first frequency row, then those of the second.
        sim.setWord(17, setting);
        sim.setWord(11, start);
        sim.setWord(12, end);
        for (int i = 0; i < 4; ++i)
            sim.setWord(13 + i, frequencies[i]);
        sim.setWord(0, 0x5537);
    }
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (const char* name : {"Txt_WertUE", "Txt_WertOE", "Txt_WertUA1", "Txt_WertOA1",
                                 "Txt_WertUA2", "Txt_WertOA2"})
            out << box(w, name)->text();
        return out;
    }
    // A whole programming run: unlock, an address and a value frame for each word in the given
    // order, then T7.
    static QStringList program_frames(std::initializer_list<std::pair<int, qint32>> words) {
        QStringList out{logged_unlock()};
        for (const auto& [word, value] : words)
            out << logged("T0", word) << logged("T1", value);
        out << logged("T7", 0);
        return out;
    }
};

TEST_F(V5537Range, LoadShowsTheStoredRangeAndProgrammingWritesItBack) {
    hold(1, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    EXPECT_TRUE(option(w.get(), "Opt_V")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_mA")->isChecked());
    EXPECT_EQ(texts(w.get()), (QStringList{"0.00", "1.00", "0", "2000", "0", "1000"}));

    click(w.get(), "But_Programmieren");
    // The order is part of the check: range and frequencies first, then the setting, and the
    // identification in word 0 last.
    EXPECT_EQ(sim.commands(), program_frames({{11, 0},
                                              {12, 10000},
                                              {13, 0},
                                              {14, 2000},
                                              {15, 0},
                                              {16, 1000},
                                              {17, 1},
                                              {0, 0x5537}}));
    EXPECT_TRUE(frames().contains(":T15537A7"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5537Range, TheLoadReadsItsWordsInOrder) {
    hold(0, 2000, 10000, {0, 2000, 0, 1000});
    sim.clearLog();
    // `open` and not `opened`, because the reads of the load are what is checked.
    auto w = open<Frm_5537Bereich>();
    EXPECT_EQ(sim.commands(), reads({11, 12, 17, 14, 13, 16, 15}));
    EXPECT_TRUE(option(w.get(), "Opt_mA")->isChecked());
    EXPECT_EQ(texts(w.get()).mid(0, 2), (QStringList{"4.00", "20.00"}));
}

TEST_F(V5537Range, ProgrammingWritesTheTwoDecimalsShown) {
    hold(1, 111, 2222, {111, 222, 111, 222});
    auto w = opened<Frm_5537Bereich>();
    EXPECT_EQ(texts(w.get()), (QStringList{"0.01", "0.22", "111", "222", "111", "222"}));
    click(w.get(), "But_Programmieren");
    // The words are computed from the text and not kept from the load: 111 shows as 0.01, which is
    // 100 of 10000, and 2222 shows as 0.22, which is 2200.
    EXPECT_EQ(sim.word(11), 100);
    EXPECT_EQ(sim.word(12), 2200);
    EXPECT_EQ(sim.word(17), 1);
}

TEST_F(V5537Range, DemoLoadShowsTheDemoRange) {
    shared().link.g_demo_mode = true;
    auto w = open<Frm_5537Bereich>();
    EXPECT_TRUE(option(w.get(), "Opt_V")->isChecked());
    EXPECT_EQ(texts(w.get()), (QStringList{"0.01", "0.22", "111", "222", "111", "222"}));
    EXPECT_TRUE(button(w.get(), "But_Programmieren")->isEnabled());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V5537Range, OfflineProgrammingSaysThatNothingWasProgrammed) {
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        // One offline cause per round, since the two load different values: demo mode gives 0.01
        // to 0.22, a missing port 0 to 0.
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        boxes.clear();
        auto w = open<Frm_5537Bereich>();
        // Without a port the range read is 0 to 0: the accuracy warning comes
        // first, and OK programs.
        if (noPort)
            boxes.answer(PromptAnswer::Ok);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Programmieren");
        ASSERT_EQ(boxes.shown().size(), noPort ? 2 : 1);
        if (noPort) {
            EXPECT_EQ(boxes.shown().first().title, "Achtung: Messgenauigkeit!");
        }
        EXPECT_EQ(boxes.shown().last().text, "Demo Modus: es wurde nichts ins Gerät programmiert.");
        EXPECT_EQ(boxes.shown().last().title, "Demo Modus");
        EXPECT_EQ(boxes.shown().last().icon, PromptIcon::Information);
        EXPECT_TRUE(sim.frames().isEmpty());
    }
}

TEST_F(V5537Range, AnUnknownSettingWaitsForAUnitAndWritesOnlyWhatIsShown) {
    hold(7, 1234, 5678, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    EXPECT_FALSE(option(w.get(), "Opt_V")->isChecked());
    EXPECT_FALSE(option(w.get(), "Opt_mA")->isChecked());
    EXPECT_EQ(box(w.get(), "Txt_WertUE")->text(), "");
    EXPECT_FALSE(box(w.get(), "Txt_WertUE")->isEnabled());
    EXPECT_FALSE(button(w.get(), "But_Programmieren")->isEnabled());

    option(w.get(), "Opt_mA")->click();
    // Choosing a unit fills in its full range. The stored 1234 and 5678 do not appear, as no known
    // setting tells what they measure.
    EXPECT_EQ(texts(w.get()).mid(0, 2), (QStringList{"0.00", "20.00"}));
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(11), 0);
    EXPECT_EQ(sim.word(12), 10000);
    EXPECT_EQ(sim.word(17), 0);
}

TEST_F(V5537Range, OptionsChooseTheirRange) {
    hold(1, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    option(w.get(), "Opt_mA")->click();
    EXPECT_EQ(texts(w.get()).mid(0, 2), (QStringList{"0.00", "20.00"}));
    option(w.get(), "Opt_V")->click();
    EXPECT_EQ(texts(w.get()).mid(0, 2), (QStringList{"0.00", "10.00"}));
    click(w.get(), "But_Programmieren");
    // The volt option means the 10 V range, setting 2, although the window was loaded with setting
    // 1. The end is 10000 in either case, as it is the full range.
    EXPECT_EQ(sim.word(17), 2);
    EXPECT_EQ(sim.word(12), 10000);
}

TEST_F(V5537Range, AFieldTypedFollowsTheVoltageRange) {
    hold(2, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    enter_text(w.get(), "Txt_WertOE", "0.5");
    EXPECT_EQ(box(w.get(), "Txt_WertOE")->text(), "0.50");
    click(w.get(), "But_Programmieren");
    // 0 to 0.5 V on the 1 V range.
    EXPECT_EQ(sim.word(17), 1);
    // 0.5 of 1 V is 5000 of 10000; on the 10 V range it would be just 500.
    EXPECT_EQ(sim.word(12), 5000);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V5537Range, ASpanBelowOnePercentAsksAndWidens) {
    hold(0, 2000, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    // 4.00 to 4.10 spans 0.10, below the 0.20 that make 1% of 20 mA. OK widens the span by moving
    // the end to 4.30.
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOE", "4.10");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Fehler: Differenz zwischen Null und max. zu gering");
    EXPECT_EQ(boxes.shown()[0].buttons, PromptButtons::OkCancel);
    EXPECT_TRUE(boxes.shown()[0].text.contains("\r\n\r\nOK:      Es wird 1%"));
    EXPECT_EQ(box(w.get(), "Txt_WertOE")->text(), "4.30");

    // 4.25 to 4.30 is too narrow again; Cancel gives up the typed values and returns to the full
    // range.
    boxes.answer(PromptAnswer::Cancel);
    enter_text(w.get(), "Txt_WertUE", "4.25");
    EXPECT_EQ(texts(w.get()).mid(0, 2), (QStringList{"0.00", "20.00"}));
}

TEST_F(V5537Range, TheAccuracyWarningCanStopTheRun) {
    hold(0, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    // 0 to 1 mA is 5% of the range: wide enough for the check on leaving the field, but narrow
    // enough for the accuracy warning when programming starts.
    enter_text(w.get(), "Txt_WertOE", "1");
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Achtung: Messgenauigkeit!");
    EXPECT_TRUE(sim.frames().isEmpty());

    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(12), 500);
}

TEST_F(V5537Range, FrequencyFieldsAreCheckedWhenLeft) {
    hold(0, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOA1", "9000");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Es sind nur Werte zwischen 0 und 8000 möglich!");
    EXPECT_EQ(boxes.shown()[0].title, "Falscheingabe");
    EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
    EXPECT_EQ(box(w.get(), "Txt_WertOA1")->text(), "8000");

    enter_text(w.get(), "Txt_WertUA2", "100.6");
    // 100.6 lies within the limits, so it is rounded to a whole number and not moved to a limit.
    EXPECT_EQ(box(w.get(), "Txt_WertUA2")->text(), "101");
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(14), 8000);
    EXPECT_EQ(sim.word(15), 101);
}

TEST_F(V5537Range, AnErasedFrequencyIsCheckedNotWritten) {
    hold(0, 0, 10000, {-1, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    EXPECT_EQ(box(w.get(), "Txt_WertUA1")->text(), "-1");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Es sind nur Werte zwischen 0 und 8000 möglich!");
    EXPECT_EQ(box(w.get(), "Txt_WertUA1")->text(), "0");
    // The repair ends the run: the corrected 0 is shown first, and a second click is needed to
    // write it.
    EXPECT_TRUE(sim.frames().isEmpty());

    click(w.get(), "But_Programmieren");
    EXPECT_EQ(sim.word(13), 0);
    EXPECT_EQ(sim.commands().last(), logged("T7", 0));
}

TEST_F(V5537Range, AnErasedRowIsRepairedBeforeAnythingIsWritten) {
    hold(0, 0, 10000, {-1, -1, -1, -1});
    auto w = opened<Frm_5537Bereich>();
    // Both fields of a row hold -1: the span of the row fails first.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Cancel);
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(boxes.shown().size(), 2);
    // Cancel gives each row its own default, 0 to 2000 for the first and 0 to 1000 for the second.
    EXPECT_EQ(texts(w.get()).mid(2), (QStringList{"0", "2000", "0", "1000"}));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(V5537Range, AFailedLoadRefusesToProgram) {
    shortTimeouts();
    hold(0, 0, 10000, {0, 2000, 0, 1000});
    sim.onCommand(QStringLiteral("T2"), [this](const SimFrame&) -> std::optional<SimReply> {
        // Word 14 is the fourth word of the load, so the failure comes after the range and the
        // setting have been read.
        if (sim.selectedAddress() == 14)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the load's one failure box
    auto w = opened<Frm_5537Bereich>();
    // With part of the words unread the fields must not be written, so the button stays off.
    EXPECT_FALSE(button(w.get(), "But_Programmieren")->isEnabled());
}

TEST_F(V5537Range, EnglishCaptionsAndMessages) {
    shared().options.g_language = 2;
    hold(0, 0, 10000, {0, 2000, 0, 1000});
    auto w = opened<Frm_5537Bereich>();
    EXPECT_EQ(w->windowTitle(), "Programming of a linear measuring range");
    EXPECT_EQ(button(w.get(), "But_Programmieren")->text(), "&Program");
    boxes.answer(PromptAnswer::Cancel);
    // 0 to 0.1 mA is under the 0.20 mA that make 1%. Cancel restores the full range, so the 30
    // typed next is checked against the limit of 20.
    enter_text(w.get(), "Txt_WertOE", "0.1");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error: Difference between Zero and Max. too small");
    // The range message is German in either language.
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_WertOE", "30");
    EXPECT_EQ(boxes.shown().last().text, "Es sind nur Werte zwischen 0 und 20 möglich!");
}

} // namespace
