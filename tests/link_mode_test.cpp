/*
 * Checks what follows from the two offline flags in the shared link state, g_demo_mode and
 * g_no_port: the mark in window captions, the changed signal and the read-back helpers. The tests
 * write the flags directly into shared().link and look at the effect. In the caption and signal
 * tests each step builds on the state the step before left, so their order matters, and both
 * finish through reset_shared(), which takes the flags away again.
 */
#include "common/link_mode.h"

#include "common/controls.h"
#include "common/shared.h"
#include "support/app_fixture.h"

#include <QDialog>
#include <QSignalSpy>

namespace {

// A window named through the controls helper: one that talks to an
// instrument, or one spared the mark.
struct Probe : QDialog {
    Controls* ui = new Controls(this);
    explicit Probe(Controls::DemoMark mark = Controls::DemoMark::Shown) {
        // German comes first in the pair, English second: g_language 1 shows "Probe", 2 shows
        // "Sample".
        ui->name_window(QStringLiteral("Frm_Probe"), {"Probe", "Sample"}, mark);
    }
};

class LinkModeTest : public AppTest {};

TEST_F(LinkModeTest, TheCaptionCarriesTheModeWhileItHoldsAndLosesItAfter) {
    Probe talking;
    Probe spared(Controls::DemoMark::Spared);
    LinkState& l = shared().link;
    const struct {
        const char* step;
        std::function<void()> change;
        const char* title;
    } steps[] = {
        {"online", [] {}, "Probe"},
        {"demo mode chosen", [&] { l.g_demo_mode = true; }, "Demo Modus – Probe"},
        {"English",
         [] {
             shared().options.g_language = 2;
             announce_language_change();
         },
         "Demo mode – Sample"},
        {"the port gone too", [&] { l.g_no_port = true; }, "Demo mode, no serial port – Sample"},
        {"demo mode left", [&] { l.g_demo_mode = false; }, "Demo mode, no serial port – Sample"},
        {"a port again", [&] { l.g_no_port = false; }, "Sample"},
        {"German, no port",
         [&] {
             shared().options.g_language = 1;
             announce_language_change();
             l.g_no_port = true;
         },
         "Demo Modus, kein Serialport – Probe"},
        {"a new caption",
         [&] {
             talking.ui->set_caption(&talking, {"Neu", "New"});
         },
         "Demo Modus, kein Serialport – Neu"},
        {"shared values reset", [] { reset_shared(); }, "Neu"},
    };
    // With the port gone the caption reads the same whether demo mode is on or off, so leaving
    // demo mode changes no text until the port is back.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        EXPECT_EQ(talking.windowTitle(), QString::fromUtf8(s.title));
        // Checked at every step, since the spared window lives through the same changes as the
        // marked one.
        EXPECT_FALSE(spared.windowTitle().contains(QStringLiteral("Demo")));
    }
}

TEST_F(LinkModeTest, EachChangeOfEitherFlagIsAnnouncedOnce) {
    QSignalSpy told(&link_mode_signal(), &LinkModeSignal::changed);
    LinkState& l = shared().link;
    l.g_demo_mode = true;
    l.g_demo_mode = true;
    EXPECT_EQ(told.count(), 1) << "no change, nothing told";
    // The count runs on from 1: the missing port makes 2, leaving demo mode makes 3.
    l.g_no_port = true;
    l.g_demo_mode = false;
    EXPECT_EQ(told.count(), 3);
    reset_shared();
    EXPECT_EQ(told.count(), 4) << "the reset took the port's absence away";
    // Both flags are already clear, so a second reset has nothing to announce.
    reset_shared();
    EXPECT_EQ(told.count(), 4);
    EXPECT_FALSE(link_offline());
}

TEST_F(LinkModeTest, AReadBackIsComparedOnlyWhileTheLinkWorksOnline) {
    const struct {
        bool demo;
        bool noPort;
        qint32 read;
        qint32 written;
        quint32 mask;
        bool same;
    } cases[] = {
        {false, false, 700, 700, 0xFFFFFFFFu, true}, {false, false, 0, 700, 0xFFFFFFFFu, false},
        {false, false, -1, 0xFFFF, 0xFFFFu, true},   {false, false, -1, 0xFFFF, 0xFFFFFFFFu, false},
        {true, false, 0, 700, 0xFFFFFFFFu, true},    {false, true, 0, 700, 0xFFFFu, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << " for " << c.written);
        // Online, the mask decides: -1 and 0xFFFF agree in their low 16 bits but differ under the
        // full mask. Offline, a read 0 passes for a written 700.
        shared().link.g_demo_mode = c.demo;
        shared().link.g_no_port = c.noPort;
        shared().link.g_reply_value = c.read;
        EXPECT_EQ(read_back_is(c.written, c.mask), c.same);
    }
}

TEST_F(LinkModeTest, AReadBackShowsDemoInPlaceOfTheDemoValue) {
    EXPECT_EQ(read_back_text(QStringLiteral("2095000")), QStringLiteral("2095000"));
    shared().link.g_no_port = true;
    EXPECT_EQ(read_back_text(QStringLiteral("2095000")), QStringLiteral("Demo"));
    // Cleared first, so that demo mode alone has to bring the text.
    shared().link.g_no_port = false;
    shared().link.g_demo_mode = true;
    EXPECT_EQ(read_back_text(QStringLiteral("0")), QStringLiteral("Demo"));
}

} // namespace
