#include "common/shared.h"
#include "common/status_line.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "instruments/isolating/frm_6203tabelle.h"
#include "instruments/isolating/frm_7537tabelle.h"
#include "link/link.h"
#include "support/calibration_fixture.h"
#include "support/isolating_sim.h"
#include "support/window_fit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

// What the technician reads in a window after a step, a run or an opening
// that the registry sweep does not see: why a step failed, how a run ended,
// the words of an erased instrument, the meanings of the codes.
namespace {

using Fault = SimInstrument::Fault;

class WholeTexts : public CalibrationWindowTest {
protected:
    std::unique_ptr<QDialog> opened_in(const char* name, int language) {
        shared().options.g_language = language;
        assign_shared_texts(language);
        std::unique_ptr<QDialog> w(window_registry().create(QString::fromUtf8(name), nullptr));
        if (w)
            activate(w.get());
        sim.clearLog();
        return w;
    }
};

// The box beside a calibration step has room for why the step failed, in
// either language: "Fehler Daten Kommunikation korrupt" is not cut to
// "Fehler Dat…".
TEST_F(WholeTexts, AFailedCalibrationStepTellsWhyWholeInItsBox) {
    const struct {
        const char* window;
        const char* button;
        const char* box;
        Fault fault;
    } cases[] = {
        {"Frm_6294Initialisieren", "But_p1000mV", "Txt_p1000mV", Fault::DeviceError},
        {"Frm_6294Initialisieren", "But_n1000mV", "Txt_n1000mV", Fault::NoAnswer},
        {"Frm_6203Initialisieren", "But_1V1", "Txt_1V1", Fault::NoAnswer},
        {"Frm_6203Initialisieren", "But_20mA0", "Txt_0mA20", Fault::DeviceError},
        {"Frm_7537Initialisieren", "But_10V10", "Txt_10V10", Fault::DeviceError},
    };
    shortTimeouts();
    for (const int language : {1, 2}) {
        for (const auto& c : cases) {
            boxes.dismissUnscripted();
            auto w = opened_in(c.window, language);
            ASSERT_NE(w, nullptr) << c.window;
            boxes.clear();
            sim.injectFault(c.fault, Link::kAttempts);
            boxes.answer(PromptAnswer::Cancel);
            click(w.get(), QString::fromUtf8(c.button));
            QLineEdit* shown = box(w.get(), c.box);
            const QString why = shared().link.g_last_error_text;
            EXPECT_TRUE(Link::failure_texts().contains(why)) << why.toStdString();
            EXPECT_EQ(shown->text(), why) << c.box;
            EXPECT_FALSE(shows_elided(shown)) << c.box << " in language " << language;
            EXPECT_TRUE(texts_fit(w.get()));
        }
    }
}

// The conductivity calibrations have more capture boxes side by side than a
// laptop screen has room for at that width: their boxes hold the widest
// value whole and show why a step failed elided, the whole text in the
// field and its tooltip.
TEST_F(WholeTexts, AFailedStepInAWindowOfManyBoxesTellsWhyElided) {
    const struct {
        const char* window;
        const char* button;
        const char* box;
    } cases[] = {
        {"Frm_5307Initialisieren", "But_20uS", "Txt_20uS"},
        {"Frm_6307Initialisieren", "But_2mS", "Txt_2mS"},
    };
    shortTimeouts();
    for (const auto& c : cases) {
        boxes.dismissUnscripted();
        auto w = opened_in(c.window, 2);
        ASSERT_NE(w, nullptr) << c.window;
        boxes.clear();
        // The step opens the instrument for changes first, then sends its
        // command: both go unanswered.
        sim.injectFault(Fault::NoAnswer, 2 * Link::kAttempts);
        boxes.answer(PromptAnswer::Cancel);
        boxes.answer(PromptAnswer::Cancel);
        click(w.get(), QString::fromUtf8(c.button));
        QLineEdit* shown = box(w.get(), c.box);
        w->setFocus();
        EXPECT_EQ(shown->text(), shared().link.g_last_error_text) << c.box;
        EXPECT_TRUE(shows_elided(shown)) << c.box;
        EXPECT_TRUE(texts_fit(w.get()));
    }
}

// A text longer than the box, such as a refused transaction's, is shown
// elided with the whole text in the tooltip, never cut off unmarked.
TEST_F(WholeTexts, ALongerTextInAStepBoxIsShownElided) {
    auto w = opened_in("Frm_6294Initialisieren", 1);
    ASSERT_NE(w, nullptr);
    QLineEdit* shown = box(w.get(), "Txt_p1000mV");
    show_line(shown, Link::busy_text() + QLatin1Char(' ') + Link::busy_text());
    w->setFocus();
    EXPECT_TRUE(shows_elided(shown));
    EXPECT_TRUE(texts_fit(w.get()));
}

// The curve editors' status box shows how a run ended from its start and
// whole, not "ung abgeschlossen!".
TEST_F(WholeTexts, TheCurveEditorsStatusShowsHowTheRunEnded) {
    const struct {
        int language;
        const char* ended;
    } cases[] = {{1, "Übertragung abgeschlossen!"}, {2, "Transmission completed!"}};
    // The range word goes out with "T4" and four digits, which these
    // instruments acknowledge.
    accept_range_word(sim);
    for (const auto& c : cases) {
        shared().options.g_language = c.language;
        assign_shared_texts(c.language);
        for (const bool v7537 : {true, false}) {
            std::unique_ptr<QDialog> w(v7537 ? static_cast<QDialog*>(new Frm_7537Tabelle(nullptr))
                                             : new Frm_6203Tabelle(nullptr));
            activate(w.get());
            click(w.get(), QStringLiteral("But_Programmieren"));
            QLineEdit* status = box(w.get(), "Txt_Programmieren");
            EXPECT_EQ(status->text(), QString::fromUtf8(c.ended)) << w->objectName().toStdString();
            EXPECT_FALSE(shows_elided(status)) << w->objectName().toStdString() << c.language;
            EXPECT_TRUE(texts_fit(w.get()));
        }
    }
}

// An erased instrument holds 0xFFFF in every word. The calibration window
// shows each of its converter values, output codes and its serial number by
// one rule: not 65535 in one box and -1 in the next.
TEST_F(WholeTexts, AnErasedInstrumentsWordsReadAlikeInItsCalibrationWindow) {
    const QStringList boxes6203{"Txt_0V1",    "Txt_0V10",    "Txt_0V100",    "Txt_0mA20",
                                "Txt_1V1",    "Txt_10V10",   "Txt_100V100",  "Txt_20mA20",
                                "Txt_A0V1",   "Txt_A0V10",   "Txt_A0mA20",   "Txt_A1V1",
                                "Txt_A10V10", "Txt_A20mA20", "Txt_m100grad", "Txt_p400grad"};
    for (const char* window : {"Frm_6203Initialisieren", "Frm_7537Initialisieren"}) {
        for (int word = 0; word < 128; ++word)
            sim.setWord(word, 0xFFFF);
        boxes.dismissUnscripted();
        auto w = opened_in(window, 1);
        ASSERT_NE(w, nullptr) << window;
        int erased = 0;
        for (QLineEdit* field : w->findChildren<QLineEdit*>()) {
            EXPECT_NE(field->text(), QStringLiteral("-1"))
                << window << ": " << field->objectName().toStdString();
            erased += field->text() == QStringLiteral("65535") ? 1 : 0;
        }
        EXPECT_GE(erased, 12) << window;
        if (QByteArray(window) != "Frm_6203Initialisieren")
            continue;
        for (const QString& name : boxes6203) {
            EXPECT_EQ(box(w.get(), name.toUtf8().constData())->text(), "65535")
                << name.toStdString();
        }
    }
}

// Each code of the V6459's type boxes stands beside its meaning, on one line:
// "3 = pH (temp. komp)", never "3 =" over "pH (25°C)", and "5 = Analog - mV"
// not broken after "5 =".
TEST_F(WholeTexts, EachCodeOfTheV6459StandsBesideItsMeaning) {
    boxes.dismissUnscripted();
    auto w = opened_in("Frm_6459_Initialisieren", 1);
    ASSERT_NE(w, nullptr);
    const struct {
        const char* name;
        const char* text;
    } codes[] = {
        {"Lbl_HwTyp", "HW Typ:"},
        {"Lbl_HwTyp_1", "1 = Modbus"},
        {"Lbl_HwTyp_2", "2 = 1W - mA"},
        {"Lbl_HwTyp_3", "3 = 1W - mV"},
        {"Lbl_HwTyp_4", "4 = Analog - mA"},
        {"Lbl_HwTyp_5", "5 = Analog - mV"},
        {"Lbl_SondeTyp", "Sonde Typ:"},
        {"Lbl_SondeTyp_1", "1 = pH (25°C)"},
        {"Lbl_SondeTyp_2", "2 = mV (Redox)"},
        {"Lbl_SondeTyp_3", "3 = pH (temp. komp)"},
    };
    for (const auto& c : codes) {
        const QLabel* label = find_child<QLabel>(w.get(), QString::fromUtf8(c.name));
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(label->wordWrap()) << c.name;
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << c.name;
    }
    EXPECT_TRUE(texts_fit(w.get()));
}

} // namespace
