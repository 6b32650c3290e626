#pragma once

#include "instruments/display/frm_5281linear.h"
#include "support/display_linear_fixture.h"

// The V5281/V5376 range window on a simulated instrument that holds a range
// and answers the measured-value commands "T9" and "TA".
class Linear5281 : public RangeWindowTest<Frm_5281Linear> {
protected:
    void SetUp() override {
        RangeWindowTest::SetUp();
        assign_shared_texts(1);
        // A V5281 holding 0.2..1 V onto 200..1000 parts with three decimals.
        sim.setWord(0, 0x5281);
        sim.setWord(1, 0x0003);
        sim.setWord(21, 400);
        sim.setWord(22, 2000);
        sim.setWord(10, 500);
        sim.setWord(11, 700);
        sim.setWord(12, 5);
        sim.setWord(13, 6);
        sim.setWord(24, 0x210);
        sim.setWord(27, 4);
        sim.setWord(29, 8);
        sim.setWord(62, 2000);
        sim.setWord(94, 10000);
        sim.setWord(95, 200);
        sim.setWord(127, 1000);
        sim.setWord(23, 1000);
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(measured, "T9"));
        });
        sim.onCommand(QStringLiteral("TA"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(decimals, "TA"));
        });
    }

    // The range typed into the window.
    void enterRange(QWidget* w, const char* kind, const char* ue, const char* oe, const char* ua,
                    const char* oa) {
        click(w, QString::fromUtf8(kind));
        enter_text(w, "Txt_WertUE", QString::fromUtf8(ue));
        enter_text(w, "Txt_WertOE", QString::fromUtf8(oe));
        enter_text(w, "Txt_WertUA", QString::fromUtf8(ua));
        enter_text(w, "Txt_WertOA", QString::fromUtf8(oa));
    }

    qint32 measured = 1234;
    qint32 decimals = 2;
};
