/*
 * Checks that text stands out from its background, from single colours up to whole windows. The
 * colour functions are compared with known ratios first. The window check is then made to fail on
 * a caption almost as light as its window, which gives its later passes their weight. Those passes
 * cover a control with changing state colours under a dark palette and real windows opened from
 * one another.
 */
#include "app/frm_kundenspezifisch.h"
#include "app/frm_version.h"
#include "common/back_color.h"
#include "dialogs/frm_eeprommanipulation.h"
#include "support/readable_texts.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QScopeGuard>
#include <QWidget>

namespace {

using ReadableTexts = WindowTest;

TEST(ContrastRatio, MeasuresAsTheReadabilityRuleDoes) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, here 1.05 / 0.05 =
    // 21. Swapping the colours must not change it.
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrast_ratio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(contrast_ratio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast_ratio(QColor(235, 242, 250), QColor(239, 239, 239)), 1.0, 0.05);
}

// Contrast with black times contrast with white is 21 for any opaque colour, so the better one is
// at least the root of 21, about 4.58, and the 4.5 below can be met. Pure red gives 5.25 with
// black and 4.0 with white, hence black.
TEST(ContrastRatio, TheTextOnAColourOfItsOwnIsTheBetterOfBlackAndWhite) {
    const struct {
        QColor background;
        QColor text;
    } cases[] = {
        {QColor(0, 255, 255), Qt::black}, {QColor(192, 255, 192), Qt::black},
        {QColor(0, 192, 0), Qt::black},   {QColor(255, 128, 0), Qt::black},
        {QColor(255, 0, 0), Qt::black},   {QColor(0, 0, 128), Qt::white},
        {QColor(40, 40, 40), Qt::white},  {QColor(128, 0, 128), Qt::white},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_color_on(c.background), c.text) << c.background.name().toStdString();
        EXPECT_GE(contrast_ratio(text_color_on(c.background), c.background), 4.5);
    }
}

TEST_F(ReadableTexts, ACaptionInTheBackgroundsColourIsCaught) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    auto* caption = new QLabel(QStringLiteral("Baudrate"), &window);
    caption->setObjectName(QStringLiteral("Label3"));
    caption->move(10, 10);
    window.resize(200, 60);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(239, 239, 239));
    // The label has no palette of its own and inherits this colour from the window.
    colours.setColor(QPalette::WindowText, QColor(235, 242, 250));
    window.setPalette(colours);
    activate(&window);
    const ::testing::AssertionResult seen = texts_are_readable(&window);
    EXPECT_FALSE(seen);
    // The failure message has to name the control, or a failing window would give no hint where to
    // look.
    EXPECT_NE(std::string(seen.message()).find("Label3"), std::string::npos) << seen.message();

    // Only the text colour changes, so the earlier failure came from the contrast and nothing
    // else.
    colours.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(colours);
    EXPECT_TRUE(texts_are_readable(&window));
}

// A state colour on a control stays readable under a dark colour scheme,
// whose light text would vanish on it.
TEST_F(ReadableTexts, AControlsOwnBackgroundKeepsItsTextReadable) {
    const QPalette system = QApplication::palette();
    // The application palette is shared by the whole process. The guard puts it back even when an
    // assertion ends the test early, so later tests do not run dark.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(system); });
    QPalette dark = system;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QApplication::setPalette(dark);

    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    auto* caption = new QLabel(QStringLiteral("Toleranz"), &window);
    caption->setObjectName(QStringLiteral("Lbl_Tolleranz"));
    caption->setGeometry(10, 10, 150, 30);
    window.resize(200, 60);
    activate(&window);
    EXPECT_TRUE(texts_are_readable(&window));
    for (const QColor& state : {QColor(192, 255, 192), QColor(0, 255, 255), QColor(255, 128, 0)}) {
        set_back_color(caption, state);
        EXPECT_TRUE(texts_are_readable(&window)) << state.name().toStdString();
    }
    // Without its own background the caption lies on the dark window again, so black text kept
    // from a state colour would fail here.
    set_back_color(caption, std::nullopt);
    EXPECT_TRUE(texts_are_readable(&window));
}

// The EEPROM tool as the service menu opens it: owned by the menu, which the
// version window owns. Nothing the version window does to look as it does on
// its picture reaches the windows it opens.
TEST_F(ReadableTexts, TheEepromToolOpenedThroughTheServiceMenu) {
    // Each window is declared after its parent and so destroyed before it; a parent destroyed
    // first would delete a child that lives on the stack.
    Frm_Version version(nullptr);
    activate(&version);
    Frm_Kundenspezifisch menu(&version);
    activate(&menu);
    Frm_EepromManipulation tool(&menu);
    activate(&tool);
    EXPECT_TRUE(texts_are_readable(&version));
    EXPECT_TRUE(texts_are_readable(&tool));
    EXPECT_EQ(find_child<QLabel>(&tool, "Label3")->text(), QStringLiteral("Baudrate"));
}

} // namespace
