#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/frm_5173initialisieren.h"
#include "instruments/isolating/frm_6203initialisieren.h"
#include "instruments/isolating/frm_7537initialisieren.h"
#include "support/calibration_fixture.h"
#include "support/isolating_sim.h"

#include <QScrollBar>
#include <functional>

// The serial bar as the three calibration windows that give the serial number
// by a scroll bar share it: what counts as given and what the bar shows after
// the offer of a number was declined.

namespace {

const QString kKey = QStringLiteral("Serienummer");

class SerialBarWindows : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        assign_shared_texts(1);
        sim.setWord(0, 1500);
        give_serial_on_t3(sim);
        accept_range_word(sim);
    }

    struct Window {
        const char* name;
        QString section;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    QList<Window> windows() {
        return {
            {"V7537", QStringLiteral("7537Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_7537Initialisieren>()); }},
            {"V5173", QStringLiteral("5173Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_5173Initialisieren>()); }},
            {"V6203", QStringLiteral("6203Initialisieren"),
             [this] { return std::unique_ptr<QDialog>(open<Frm_6203Initialisieren>()); }},
        };
    }

    static QScrollBar* serialBar(QWidget* w) {
        return find_child<QScrollBar>(w, QStringLiteral("Scr_Serieno"));
    }
    QStringList sentT3() const {
        QStringList out;
        for (const QString& c : sim.commands())
            if (c.startsWith(QStringLiteral("T3")))
                out << c;
        return out;
    }
};

TEST_F(SerialBarWindows, OfflineNoNumberCountsAsGivenNorIsKept) {
    for (const Window& window : windows()) {
        for (const bool demo : {true, false}) {
            shared().link.g_demo_mode = demo;
            shared().link.g_no_port = !demo;
            boxes.clear();
            auto w = window.open();
            QScrollBar* bar = serialBar(w.get());
            // Opening finds the offline read's number; a step of the bar
            // "gives" the next one to no instrument.
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QStringLiteral("Demo"))
                << window.name << demo;
            w->close();
            EXPECT_FALSE(settings().contains(window.section, kKey)) << window.name << demo;
            EXPECT_TRUE(sim.frames().isEmpty()) << window.name << demo;
            EXPECT_TRUE(boxes.shown().isEmpty()) << window.name << demo;
        }
    }
}

TEST_F(SerialBarWindows, AfterADeclinedOfferTheBarStandsAtTheLastNumberUsed) {
    const struct {
        std::optional<QString> stored;
        int last;
    } cases[] = {{std::nullopt, 100}, {QStringLiteral("1200"), 1200}}; // nothing stored first
    for (const Window& window : windows()) {
        for (const auto& c : cases) {
            if (c.stored)
                settings().save(window.section, kKey, *c.stored);
            sim.setWord(0, 0);
            sim.clearLog();
            boxes.clear();
            boxes.answer(PromptAnswer::No);
            auto w = window.open();
            ASSERT_EQ(boxes.shown().size(), 1) << window.name;
            EXPECT_TRUE(sentT3().isEmpty()) << window.name;
            EXPECT_EQ(serialBar(w.get())->value(), c.last) << window.name;
            EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QString::number(c.last)) << window.name;

            // The bar's first step gives the number after the one shown, and
            // the box shows what the instrument then holds.
            sim.clearLog();
            serialBar(w.get())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            EXPECT_EQ(sentT3(), QStringList{logged("T3", c.last + 1)}) << window.name;
            EXPECT_EQ(sim.word(0), c.last + 1) << window.name;
            EXPECT_EQ(box(w.get(), "Txt_Serieno")->text(), QString::number(c.last + 1))
                << window.name;
            w->close();
            EXPECT_EQ(settings().get(window.section, kKey), QString::number(c.last + 1))
                << window.name;
        }
    }
}

} // namespace
