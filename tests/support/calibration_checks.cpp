/*
 * Plays a user's clicks and entries on a calibration window and compares the commands logged by
 * the simulated instrument and the boxes shown. Answers are queued before the click or entry that
 * opens the box.
 */
#include "support/calibration_checks.h"

void CalibrationChecksTest::expect_no_codes(QWidget* w, const OutputRowNames& row, const char* low,
                                            const char* high, const char* message) {
    click(w, QString::fromUtf8(row.lowButton));
    enter_text(w, QString::fromUtf8(row.lowBox), QString::fromUtf8(low));
    click(w, QString::fromUtf8(row.highButton));
    // Clearing here drops what the buttons and the low reading sent, so only the high reading is
    // judged.
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w, QString::fromUtf8(row.highBox), QString::fromUtf8(high));
    EXPECT_TRUE(sim.commands().isEmpty()) << high;
    ASSERT_FALSE(boxes.shown().isEmpty()) << high;
    EXPECT_EQ(boxes.shown().last().text, QString::fromUtf8(message));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Falscheingabe"));
}

void CalibrationChecksTest::expect_type_change(QWidget* w, const char* option, qint32 type,
                                               PromptAnswer answer, bool resets) {
    boxes.clear();
    boxes.answer(answer);
    click(w, QString::fromUtf8(option));
    // T0 0 and T2 0 select and read word 0, T0 0 and T1 write it. The log is not cleared here, so
    // it must be empty when the method is called.
    QStringList expected{logged("T0", 0), logged("T2", 0), logged("T0", 0), logged("T1", type)};
    if (resets)
        expected << logged("TD", 0);
    EXPECT_EQ(sim.commands(), expected);
    ASSERT_EQ(boxes.shown().size(), 1);
    const ShownBox& q = boxes.shown()[0];
    EXPECT_EQ(q.text, QStringLiteral("Wurde der Gerätetyp (Anzeige/pH/LW) umgestellt? -> Ja "
                                     "führt Factory Reset aus!"));
    EXPECT_EQ(q.title, QStringLiteral("Factory Reset?"));
    EXPECT_EQ(q.icon, PromptIcon::Exclamation);
    EXPECT_EQ(q.buttons, PromptButtons::YesNoDefaultNo);
    EXPECT_TRUE(CalibrationWindowTest::option(w, option)->isChecked());
}

void CalibrationChecksTest::expect_type_kept(QWidget* w, const char* option) {
    boxes.clear();
    click(w, QString::fromUtf8(option));
    // Also the whole log, so earlier commands make it fail.
    EXPECT_EQ(sim.commands(), QStringList({logged("T0", 0), logged("T2", 0)}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}
