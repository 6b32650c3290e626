#include "common/entry_rules.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/ph/controller_fields.h"
#include "support/link_fixture.h"

// The using-directive below stays in this file's own namespace, so that it
// makes no name ambiguous in the test files compiled together with this one.
namespace entry_boxes_alike_tests {
namespace {

using namespace v6172;

class EntryBoxesAlike : public LinkTest {
protected:
    // The one box a check of `typed` shows.
    ShownBox told(const QString& typed, const NumberRule& rule) {
        const NumberCheck check = evaluate_number(typed, rule);
        EXPECT_NE(check.outcome, NumberCheck::Outcome::Accepted);
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        tell_number_check(check, rule);
        EXPECT_EQ(boxes.shown().size(), 1);
        return boxes.shown().value(0);
    }
};

// A controller field tells no number, too low and too high alike: the
// window's adjust text under its adjust title, as information.
TEST_F(EntryBoxesAlike, ControllerFieldTellsEveryOutcomeWithItsAdjustBox) {
    const struct {
        const char* field;
        const char* typed;
        NumberCheck::Outcome outcome;
    } cases[] = {
        {"Txt_pH_max", "abc", NumberCheck::Outcome::NotANumber},
        {"Txt_pH_max", "999999999999", NumberCheck::Outcome::Above},
        {"Txt_rel2_mv_xpband", "-99999999999", NumberCheck::Outcome::Below},
        {"Txt_rel34_hysterese", "", NumberCheck::Outcome::NotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const Field* f = field(QString::fromUtf8(c.field));
        ASSERT_NE(f, nullptr);
        const NumberRule rule =
            entry_rule(*f, QStringLiteral("adjust text"), QStringLiteral("adjust title"));
        EXPECT_EQ(evaluate_number(QString::fromUtf8(c.typed), rule).outcome, c.outcome);
        const ShownBox box = told(QString::fromUtf8(c.typed), rule);
        EXPECT_EQ(box.text, QStringLiteral("adjust text"));
        EXPECT_EQ(box.title, QStringLiteral("adjust title"));
        EXPECT_EQ(box.icon, PromptIcon::Information);
    }
}

// A calibration field takes a number beyond its bounds as no number: the
// substitute, told with the same wrong-entry box.
TEST_F(EntryBoxesAlike, CalibrationFieldTellsOutOfBoundsAsNoNumber) {
    const ModuleEntry entry{.low = 0,
                            .high = 4095,
                            .substitute = 3800,
                            .lowText = QStringLiteral("0"),
                            .highText = QStringLiteral("4095"),
                            .pattern = QStringLiteral("####0")};
    ASSERT_EQ(entry.kind, ModuleEntry::Kind::Field);
    for (const char* typed : {"abc", "5000", "-1"}) {
        SCOPED_TRACE(typed);
        const ShownBox box = told(QString::fromUtf8(typed), module_rule(entry));
        EXPECT_EQ(box.text, QStringLiteral("Es sind nur Werte zwischen 0 und 4095 möglich!"));
        EXPECT_EQ(box.title, QStringLiteral("Falscheingabe"));
        EXPECT_EQ(box.icon, PromptIcon::Critical);
    }
}

} // namespace
} // namespace entry_boxes_alike_tests
