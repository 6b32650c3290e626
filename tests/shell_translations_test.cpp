#include "app/frm_haupt.h"
#include "app/frm_optionen.h"
#include "common/qt_prompts.h"
#include "common/qt_translations.h"
#include "common/shared.h"
#include "support/app_fixture.h"
#include "support/live_windows.h"

#include <QRadioButton>

namespace {

class ShellTranslations : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (QtTranslations::german_file().isEmpty())
            GTEST_SKIP() << "Qt's German translations are not installed (tools/setup.sh "
                            "installs them)";
        set_prompts(&qtPrompts);
    }

    QtPrompts qtPrompts;
};

// The other-port question of the start-up speaks the stored language on its
// buttons too, whatever Qt's texts were before; the options window's OK
// switches them with the rest of the program.
TEST_F(ShellTranslations, QtTextsFollowTheStoredLanguageAndTheOptionsWindow) {
    const struct {
        int stored;
        QStringList question;
        const char* switchTo;
        QStringList afterwards;
    } cases[] = {
        {1, {"Ja", "Nein"}, "Opt_English", {"No", "Yes"}},
        {2, {"No", "Yes"}, "Opt_Deutsch", {"Ja", "Nein"}},
    };
    for (const auto& c : cases) {
        QtTranslations qtTexts;
        qtTexts.apply(c.stored == 1 ? 2 : 1);
        store->save(QStringLiteral("Optionen"), QStringLiteral("COMMPORT"), QStringLiteral("3"));
        store->save(QStringLiteral("Optionen"), QStringLiteral("Sprache"), c.stored);
        port.setAvailablePorts({4});

        QStringList seen;
        when_box_shown([&](QWidget* box) { seen = box_button_texts(box); });
        Frm_Haupt main;
        main.start_up(); // the question closed: No, Dyro works without a port
        EXPECT_EQ(seen, c.question) << "stored language " << c.stored;

        {
            Frm_Optionen options(&main);
            click(&options, QString::fromLatin1(c.switchTo));
            click(&options, QStringLiteral("But_OK"));
        }
        when_box_shown([&](QWidget* box) { seen = box_button_texts(box); });
        qtPrompts.message(QStringLiteral("?"), QString(), PromptIcon::None, PromptButtons::YesNo);
        EXPECT_EQ(seen, c.afterwards) << "after switching from " << c.stored;
    }
}

} // namespace
