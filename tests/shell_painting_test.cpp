/*
 * Runs the shell's windows on the production host and asks shows_its_painting() about each one.
 * Windows opened with exec() block their caller, so a check is registered with when_shown() before
 * the menu item is triggered, and runs while the window is up. A last test gives the check a
 * window that cannot paint, to prove that it can fail.
 */
#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/window_host.h"
#include "support/app_fixture.h"
#include "support/keys.h"
#include "support/live_windows.h"
#include "support/test_codes.h"

#include <QDialog>
#include <QTest>

namespace {

// The shell's windows as a user opens them: run by the production host
// (exec()), each must show on the screen what it painted.
class ShellPainting : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        TestCodes::store(*store);
        set_window_host(&production);
    }

    QtWindowHost production;
};

TEST_F(ShellPainting, EveryShellWindowShowsWhatItPainted) {
    shared().link.g_no_port = true; // closing the options then reopens nothing
    Frm_Haupt main;
    main.show();
    EXPECT_TRUE(shows_its_painting(&main));

    const struct {
        const char* menuItem;
        const char* window;
    } fromMenus[] = {{"Mnu_DateiOptionen", "Frm_Optionen"}, {"Mnu_Version", "Frm_Version"}};
    for (const auto& c : fromMenus) {
        bool seen = false;
        when_shown(QString::fromLatin1(c.window), [&](QWidget* w) {
            seen = true;
            EXPECT_TRUE(shows_its_painting(w));
        });
        // Returns once the window has closed, so `seen` is final here; it catches a window that
        // never opened and whose check therefore never ran.
        trigger(&main, QString::fromLatin1(c.menuItem));
        EXPECT_TRUE(seen) << c.window;
    }
}

TEST_F(ShellPainting, TheServiceMenuOpenedThroughTheVersionWindowShowsWhatItPainted) {
    Frm_Haupt main;
    main.show();
    bool menuSeen = false;
    when_shown(QStringLiteral("Frm_Version"), [&](QWidget* version) {
        when_shown(QStringLiteral("Frm_Kundenspezifisch"), [&](QWidget* menu) {
            menuSeen = true;
            EXPECT_TRUE(shows_its_painting(menu));
        });
        // Queued before the key press, because the press itself asks for the password and runs the
        // service menu; the version window is looked at again only afterwards.
        boxes.answerInput(TestCodes::password);
        QTest::keyPress(version, Qt::Key_I, kCtrlShift);
        QTest::keyRelease(version, Qt::Key_I, kCtrlShift);
        EXPECT_TRUE(shows_its_painting(version)) << "after the service menu closed";
    });
    trigger(&main, QStringLiteral("Mnu_Version"));
    EXPECT_TRUE(menuSeen);
}

TEST(PaintingCheck, AWindowThatNeverPaintsIsCaught) {
    QDialog silent;
    silent.setObjectName(QStringLiteral("silent"));
    silent.resize(200, 100);
    silent.setUpdatesEnabled(false);
    silent.show();
    EXPECT_FALSE(shows_its_painting(&silent));
}

} // namespace
