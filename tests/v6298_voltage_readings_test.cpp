/*
 * Types a too high, a too low and a non-numeric entry into each of three voltage fields and checks
 * the field's text and the message shown. One window serves all fields, so the box record is reset
 * for each.
 */
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "support/calibration_fixture.h"

#include <QLineEdit>

namespace {

// The three voltage readings of the Z-Pod section, each with its own band:
// a reading beyond it becomes its bound, a text is told with the band and
// stays as typed.
class V6298VoltageReadings : public CalibrationWindowTest {
protected:
    // Two-wire mode is chosen here, before the test opens its window.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
};

TEST_F(V6298VoltageReadings, EachPointHasItsBand) {
    // Above and below follow the sign: -250 lies above the band from -700 to -300 and becomes
    // -300.
    const struct {
        const char* field;
        const char* above;
        const char* high;
        const char* below;
        const char* low;
        const char* told;
    } cases[] = {
        {"Txt_m500mV", "-250", "-300", "-750", "-700",
         "Es sind nur Werte zwischen -700.0 und -300.0 möglich!"},
        {"Txt_0mV", "60", "50", "-60", "-50", "Es sind nur Werte zwischen -50.0 und 50.0 möglich!"},
        {"Txt_p500mV", "750", "700", "250", "300",
         "Es sind nur Werte zwischen 300.0 und 700.0 möglich!"},
    };
    auto w = opened<Frm_V6298_V83_BT_mA_Abgleich>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Without this, boxes of the previous field would upset the count of three and the
        // positions read below.
        boxes.clear();
        // The answer is queued first, because the box appears while the text is being entered.
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.above);
        EXPECT_EQ(box(w.get(), c.field)->text(), QString::fromUtf8(c.high));
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, c.below);
        EXPECT_EQ(box(w.get(), c.field)->text(), QString::fromUtf8(c.low));
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), c.field, "abc");
        EXPECT_EQ(box(w.get(), c.field)->text(), QStringLiteral("abc"));
        // Stops before the indexed reads if a box is missing.
        ASSERT_EQ(boxes.shown().size(), 3);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Der Wert ist zu hoch, er wird angepasst"));
        EXPECT_EQ(boxes.shown().at(1).text,
                  QStringLiteral("Der Wert ist zu klein, er wird angepasst"));
        EXPECT_EQ(boxes.shown().at(2).text, QString::fromUtf8(c.told));
    }
}

} // namespace
