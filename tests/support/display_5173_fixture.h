#pragma once

#include "instruments/display/frm_5173linear.h"
#include "support/display_linear_fixture.h"

#include <QCheckBox>

// The V5173 range window on a simulated V5173: it holds a range, takes its
// flags word through "T4" with the value, and answers the measured-value
// commands "T9" and "TA".
class Linear5173 : public RangeWindowTest<Frm_5173Linear> {
protected:
    void SetUp() override {
        RangeWindowTest::SetUp();
        t4WritesFlags = true;
        assign_shared_texts(1);
        // 0.2..1 V onto 200..1000 parts with three decimals, firmware 1.06.
        sim.setWord(19, 0x5173);
        sim.setWord(1, 0x0003);
        sim.setWord(22, 0x106);
        sim.setWord(20, 16);
        sim.setWord(24, 8);
        sim.setWord(62, 2000);
        sim.setWord(94, 10000);
        sim.setWord(95, 200);
        sim.setWord(127, 1000);
        sim.setWord(10, 500);
        sim.setWord(11, 700);
        sim.setWord(12, 5);
        sim.setWord(13, 6);
        sim.onCommand(QStringLiteral("T4"), [this](const SimFrame& f) -> std::optional<SimReply> {
            if (flagsTaken)
                sim.setWord(1, f.value);
            return SimReply::ack();
        });
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(measured, "T9"));
        });
        sim.onCommand(QStringLiteral("TA"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(decimals, "TA"));
        });
    }

    // An option or the five-digit box.
    static bool checked(QWidget* w, const char* option) {
        return find_child<QAbstractButton>(w, QString::fromUtf8(option))->isChecked();
    }
    static bool enabled(QWidget* w, const char* control) {
        return find_child<QWidget>(w, QString::fromUtf8(control))->isEnabled();
    }
    // The table writes with read-back of a range whose points rise evenly.
    static QStringList tableWrites(int in0, int inStep, int out0, int outStep) {
        QStringList ops;
        for (int i = 0; i <= 32; ++i)
            ops << QStringLiteral("w%1=%2").arg(62 + i).arg(in0 + inStep * i)
                << QStringLiteral("r%1").arg(62 + i)
                << QStringLiteral("w%1=%2").arg(95 + i).arg(out0 + outStep * i)
                << QStringLiteral("r%1").arg(95 + i);
        return ops;
    }

    bool flagsTaken = true;
    qint32 measured = 0;
    qint32 decimals = 0;
};
