#include "instruments/loadcell/frm_5653init.h"
#include "support/calibration_fixture.h"

#include <QPushButton>

namespace {

// A click on another step or tool while one talks to the module is dropped:
// its words would land in the middle of the running step's.
class LoadCellStepGate : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }
};

TEST_F(LoadCellStepGate, AClickDuringARunningStepSendsNothing) {
    auto w = std::make_unique<Frm_5653Init>(nullptr, Frm_5653Init::Variant::V5);
    activate(w.get());
    sim.clearLog();
    const char* others[] = {"But_4mA",    "But_ENull",       "But_GEingang",
                            "But_Messen", "But_EEPROMLesen", "But_VIntegrationLesen"};
    int clicked = 0;
    sim.onCommand(QStringLiteral("A3"), [&](const SimFrame&) -> std::optional<SimReply> {
        for (const char* name : others) {
            button(w.get(), name)->click();
            ++clicked;
        }
        return std::nullopt;
    });
    click(w.get(), "But_20mA");
    EXPECT_EQ(clicked, 6);
    // The 20 mA step alone: unlock, then its output command.
    ASSERT_EQ(sim.commands().size(), 2) << sim.commands().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(sim.commands().front(), unlock());
    EXPECT_TRUE(sim.commands().back().startsWith(QStringLiteral("A3 ")));
    // Once it ended, the next step runs.
    sim.clearLog();
    click(w.get(), "But_4mA");
    ASSERT_EQ(sim.commands().size(), 2);
    EXPECT_TRUE(sim.commands().back().startsWith(QStringLiteral("A2 ")));
}

struct RowCase {
    int word;
    const char* label;
    const char* box;
    qint32 demo;
};

// The windows ask for the rows of their words; each comes with its own box
// and label, in the order asked, and a word the read-out does not show has
// no row.
TEST(LoadCellReadoutRows, EachWordWithItsBoxInTheOrderAsked) {
    const RowCase cases[] = {
        {10, "Lbl_Config", "Txt_iI16_config", 0},     {9, "Lbl_EingangMitte", "Txt_iemitte", 1856},
        {8, "Lbl_Integration", "Txt_ianz_mw_int", 4}, {5, "Lbl_AbglPoti", "Txt_ipoti", 0},
        {2, "Lbl_EingangMax", "Txt_iemax", 3789},     {1, "Lbl_EingangMin", "Txt_iemin", 234},
    };
    const QList<LoadCellCalibration::ReadoutRow> rows =
        LoadCellCalibration::readout_rows({10, 9, 11, 8, 5, 2, 1});
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].word, cases[i].word);
        EXPECT_STREQ(rows[i].label, cases[i].label);
        EXPECT_STREQ(rows[i].box, cases[i].box);
        EXPECT_EQ(rows[i].demo, cases[i].demo);
    }
}

} // namespace
