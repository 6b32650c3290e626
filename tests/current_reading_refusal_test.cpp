/*
 * Drives the current-output calibration windows through their reading boxes and "Messen" button
 * and checks both what the user is told and what is sent. A press either shows one refusal box and
 * sends nothing, or lets traffic reach the simulated instrument. The fixture records the two sides
 * in boxes and sim, so they are cleared after the readings are typed and before the button is
 * pressed. A last test looks at the load cell refusal texts directly, without a window.
 */
#include "instruments/custom/frm_6459_initialisieren.h"
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/loadcell/frm_5653init.h"
#include "instruments/loadcell/frm_5653waegezelle.h"
#include "instruments/loadcell/loadcell_model.h"
#include "instruments/modules/frm_5583_initialisieren.h"
#include "support/calibration_fixture.h"

#include <functional>
#include <memory>

// The boxes with which the current-output calibrations refuse a meter reading
// outside its band, word for word, and the band's edges, which are taken.

namespace {

const QString k4mAText =
    QStringLiteral("Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA bis 5.5mA)");
const QString k20mAText = QStringLiteral(
    "Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (18.0mA bis 21.5mA)");

class CurrentReadingRefusal : public CalibrationWindowTest {
protected:
    // The override replaces the base set-up, so that has to be called explicitly before the
    // two-wire connection is chosen.
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
    }

    // The name only labels failures. Each call of open makes a new window, which the returned
    // pointer owns and destroys at the end of the loop round.
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    // These four windows share the bands 3.5 to 5.5 mA and 18.0 to 21.5 mA. The openers capture
    // this, so they must not outlive the test.
    QList<Window> windows() {
        using Variant = Frm_5583_Initialisieren::Variant;
        // Makes an opener for one variant. The variant is a constructor argument, so creating,
        // activating and clearing the log are written out here; the log is cleared last, so that
        // traffic from opening is not counted.
        const auto v5583 = [this](Variant v) {
            return [this, v] {
                auto w = std::make_unique<Frm_5583_Initialisieren>(nullptr, v);
                activate(w.get());
                sim.clearLog();
                return std::unique_ptr<QDialog>(std::move(w));
            };
        };
        return {
            {"V6298",
             [this] { return std::unique_ptr<QDialog>(opened<Frm_V6298_V83_BT_mA_Abgleich>()); }},
            {"V6459",
             [this] { return std::unique_ptr<QDialog>(opened<Frm_6459_Initialisieren>()); }},
            {"V5583 analog", v5583(Variant::AnalogMilliamp)},
            {"V5583 1-Wire", v5583(Variant::OneWireMilliamp)},
        };
    }
};

TEST_F(CurrentReadingRefusal, AReadingOutsideItsBandIsRefusedWithItsBox) {
    const struct {
        const char* r20;
        const char* r4;
        const char* title; // nullptr: taken, no refusal of a reading
        // Points to the expected text and is followed only for refused cases; the taken ones leave
        // it null.
        const QString* text;
    } cases[] = {
        {"20", "5.6", "Fehler Wert 4mA", &k4mAText},
        {"20", "3.4", "Fehler Wert 4mA", &k4mAText},
        {"21.6", "4", "Fehler Wert 20mA", &k20mAText},
        {"17.9", "4", "Fehler Wert 20mA", &k20mAText},
        // The edges are taken: the codes follow.
        {"21.5", "3.5", nullptr, nullptr},
        {"18.0", "4", nullptr, nullptr},
    };
    for (const Window& window : windows()) {
        auto w = window.open();
        // One window serves all cases in turn, so a refusal must not stop a later valid pair from
        // being measured.
        for (const auto& c : cases) {
            enter_text(w.get(), "Txt_20mA", c.r20);
            enter_text(w.get(), "Txt_4mA", c.r4);
            // Anything shown while typing is dropped here, which leaves only the boxes of the
            // press itself.
            boxes.clear();
            boxes.dismissUnscripted();
            sim.clearLog();
            click(w.get(), "But_Messen");
            // A taken reading may still bring up other boxes later in the calibration. Only titles
            // starting with "Fehler Wert" are ruled out, and at least one command must have been
            // sent.
            if (!c.title) {
                for (const ShownBox& b : boxes.shown())
                    EXPECT_FALSE(b.title.startsWith(QStringLiteral("Fehler Wert")))
                        << window.name << " " << c.r20 << " " << c.r4;
                EXPECT_FALSE(sim.commands().isEmpty())
                    << window.name << " " << c.r20 << " " << c.r4;
                continue;
            }
            ASSERT_EQ(boxes.shown().size(), 1) << window.name << " " << c.r20 << " " << c.r4;
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title))
                << window.name << " " << c.r20 << " " << c.r4;
            EXPECT_EQ(boxes.shown()[0].text, *c.text) << window.name << " " << c.r20 << " " << c.r4;
            // The refusal has to come before the first command, not after part of the calibration
            // has run.
            EXPECT_TRUE(sim.commands().isEmpty()) << window.name << " " << c.r20 << " " << c.r4;
        }
    }
}

// A text typed into a meter reading box is no reading, at its check and at
// every "Messen" after it: each press shows the check's box again and sends
// nothing, never a tolerance box (a reading of 0) and never codes computed
// from a substitute nobody measured. A number typed afterwards is measured.
TEST_F(CurrentReadingRefusal, ATextInAReadingBoxStaysNoReadingAtEveryMessen) {
    const QString onlyValues = QStringLiteral("Es sind nur Werte zwischen 0.00 und 20.00 möglich!");
    // The load cell windows join this list although their tolerance bands are wider, since the
    // rule for text is the same.
    const QList<Window> windows = {
        {"V6298",
         [this] { return std::unique_ptr<QDialog>(opened<Frm_V6298_V83_BT_mA_Abgleich>()); }},
        {"V6459", [this] { return std::unique_ptr<QDialog>(opened<Frm_6459_Initialisieren>()); }},
        {"V5653", [this] { return std::unique_ptr<QDialog>(opened<Frm_5653Waegezelle>()); }},
        {"V5653 V5",
         [this] {
             auto w = std::make_unique<Frm_5653Init>(nullptr, Frm_5653Init::Variant::V5);
             activate(w.get());
             sim.clearLog();
             return std::unique_ptr<QDialog>(std::move(w));
         }},
    };
    const struct {
        const char* box;
        const char* typed;
        const char* later; // a reading typed into the box afterwards
        const char* other;
        const char* reading; // the other box's reading
    } cases[] = {
        {"Txt_4mA", "abc", "4", "Txt_20mA", "20"},
        {"Txt_20mA", "abc", "20", "Txt_4mA", "4"},
        {"Txt_4mA", "4.2mA", "4", "Txt_20mA", "20"},
    };
    for (const Window& window : windows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(window.name) + " " + c.box + " \"" + c.typed + "\"");
            // A new window for each case, so that no text or reading is left from the case before.
            auto w = window.open();
            // The other box gets a valid reading first, so the typed text is the only reason to
            // refuse.
            enter_text(w.get(), c.other, c.reading);
            boxes.clear();
            // Leaving the box runs its check, so the answer must be ready before the text is
            // entered.
            boxes.answer(PromptAnswer::Ok);
            enter_text(w.get(), c.box, c.typed);
            ASSERT_EQ(boxes.texts(), QStringList{onlyValues});
            // The second press shows that the first one did not quietly replace the text with a
            // number and accept it.
            for (int press = 1; press <= 2; ++press) {
                SCOPED_TRACE(press);
                boxes.clear();
                boxes.answer(PromptAnswer::Ok);
                sim.clearLog();
                click(w.get(), "But_Messen");
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_EQ(boxes.shown()[0].text, onlyValues);
                EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Falscheingabe"));
                EXPECT_TRUE(sim.frames().isEmpty()) << sim.commands().join(", ").toStdString();
                EXPECT_EQ(box(w.get(), c.box)->text(), QString::fromUtf8(c.typed));
            }
            enter_text(w.get(), c.box, c.later);
            boxes.clear();
            boxes.dismissUnscripted();
            sim.clearLog();
            click(w.get(), "But_Messen");
            // Both tolerance texts contain "Feld" and the box for text entries does not, so the
            // filter picks out just the tolerance refusals.
            EXPECT_EQ(boxes.texts().filter(QStringLiteral("Feld")), QStringList{})
                << "no tolerance box";
            EXPECT_FALSE(boxes.texts().contains(onlyValues));
            EXPECT_FALSE(sim.frames().isEmpty()) << "the readings are measured";
        }
    }
}

// The load cell bands reach from 3.0 to 5.5 mA and from 18.0 to 23.0 mA. A reading of 3.4 mA,
// refused by the windows of the first test, lies inside them, so the texts must not be shared
// between the two.
TEST(LoadCellReadingRefusal, TheWiderBandsAreNamedInTheirBoxes) {
    using loadcell::correction_refusal;
    using O = loadcell::DacCorrection::Outcome;
    EXPECT_EQ(correction_refusal(O::Refused4mA)->text,
              QStringLiteral("Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.0mA "
                             "bis 5.5mA)"));
    EXPECT_EQ(correction_refusal(O::Refused20mA)->text,
              QStringLiteral("Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (18.0mA "
                             "bis 23.0mA)"));
    EXPECT_EQ(correction_refusal(O::Refused20mA)->title, QStringLiteral("Fehler Wert 20mA"));
}

} // namespace
