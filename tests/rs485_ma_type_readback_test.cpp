#include "common/texts.h"
#include "instruments/modules/frm_5583_rs485_mainitialisieren.h"
#include "support/calibration_fixture.h"
#include "support/silent_words.h"

// The sensor types of the RS485-to-mA calibration are each written and read
// back; a read-back the module leaves unanswered ends the registration.

namespace {

class Rs485MilliampTypes : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        useTwoWire();
    }
};

TEST_F(Rs485MilliampTypes, AnUnansweredReadBackStopsTheRegistrationWithTheRunsBox) {
    auto w = opened<Frm_5583_RS485_mAInitialisieren>();
    enter_text(w.get(), "Txt_Sens1", "1");
    enter_text(w.get(), "Txt_Sens2", "5");
    enter_text(w.get(), "Txt_Sens3", "2");
    shortTimeouts();
    never_answer(sim, QStringLiteral("T2"), {7});
    sim.clearLog();
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_registrieren");

    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Fehler Kommunikation"));
    // The field keeps what the user typed: no other word's value is shown.
    EXPECT_EQ(box(w.get(), "Txt_Sens2")->text(), QStringLiteral("5"));
    EXPECT_EQ(box(w.get(), "Txt_Sens1")->text(), QStringLiteral("1"));
    // The first type went in; the third is not written after the failure.
    EXPECT_EQ(sim.word(6), 1);
    EXPECT_EQ(sim.word(7), 5);
    EXPECT_FALSE(sim.hasWord(8));
    EXPECT_FALSE(sim.commands().contains(logged("T7", 0)));
}

TEST_F(Rs485MilliampTypes, EachTypeIsShownAsTheModuleReadItBack) {
    auto w = opened<Frm_5583_RS485_mAInitialisieren>();
    enter_text(w.get(), "Txt_Sens1", "3");
    enter_text(w.get(), "Txt_Sens2", "5");
    enter_text(w.get(), "Txt_Sens3", "2");
    sim.clearLog();
    click(w.get(), "But_registrieren");
    EXPECT_TRUE(boxes.shown().isEmpty());
    const QStringList expected{unlock(),        logged("T0", 6), logged("T1", 3), logged("T0", 6),
                               logged("T2", 0), logged("T0", 7), logged("T1", 5), logged("T0", 7),
                               logged("T2", 0), logged("T0", 8), logged("T1", 2), logged("T0", 8),
                               logged("T2", 0)};
    EXPECT_EQ(sim.commands(), expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            box(w.get(), QStringLiteral("Txt_Sens%1").arg(i + 1).toUtf8().constData())->text(),
            QString::number(sim.word(6 + i)));
}

} // namespace
