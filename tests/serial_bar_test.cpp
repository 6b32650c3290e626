#include "common/settings.h"
#include "common/shared.h"
#include "support/serial_bar_windows.h"

#include <QScrollBar>

// The serial bar as the three calibration windows that give the serial number
// by a scroll bar share it: what counts as given and what the bar shows after
// the offer of a number was declined.

namespace {

class SerialBarWindows : public SerialBarWindowTest {
protected:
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
            EXPECT_FALSE(settings().contains(window.section, kSerialKey)) << window.name << demo;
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
                settings().save(window.section, kSerialKey, *c.stored);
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
            EXPECT_EQ(settings().get(window.section, kSerialKey), QString::number(c.last + 1))
                << window.name;
        }
    }
}

} // namespace
