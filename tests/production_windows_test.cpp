#include "common/link_mode.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "link/link.h"
#include "support/registered_windows.h"
#include "support/window_fit.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Every word an instrument window reads lies below this address.
constexpr int kWidestWords = 1024;
constexpr qint32 kWidestValue = static_cast<qint32>(0x80008000u);

} // namespace

// Every window the menus, codes and other windows can open by name, opened by
// that name in each language against the simulated instrument (whatever it
// reads at opening is answered; the boxes it shows are dismissed).
class ProductionWindow : public WindowTest,
                         public ::testing::WithParamInterface<std::tuple<QString, int>> {};

TEST_P(ProductionWindow, CarriesItsRegisteredNameAndACaption) {
    const auto& [name, language] = GetParam();
    shared().options.g_language = language;
    assign_shared_texts(language);
    boxes.dismissUnscripted();

    std::unique_ptr<QDialog> window(window_registry().create(name, nullptr));
    ASSERT_NE(window, nullptr) << "nothing opens under " << name.toStdString();
    // Looked at before any event runs: a read-out window that has finished its
    // reads closes itself, on a busy machine sometimes before it would be
    // active. Then what it does at opening runs.
    window->show();
    EXPECT_TRUE(window->isVisible()) << name.toStdString() << " closed itself at opening";
    QTest::qWait(50);

    EXPECT_EQ(window->objectName().toStdString(), name.toStdString())
        << "the window registered as " << name.toStdString() << " names itself otherwise";
    EXPECT_FALSE(window->windowTitle().trimmed().isEmpty())
        << name.toStdString() << " has no caption in language " << language;
}

// What the technician sees of it on a laptop: every text whole at the size the
// window opens with, no control beyond its place or over another, the whole
// window on the screen. The instrument holds 0x8000 in every word, the widest
// number a word shows, read signed (-32768) or not (32768), in 16 or 32 bits.
TEST_P(ProductionWindow, ShowsEveryTextWholeOnALaptopScreen) {
    const auto& [name, language] = GetParam();
    shared().options.g_language = language;
    assign_shared_texts(language);
    boxes.dismissUnscripted();
    for (int address = 0; address < kWidestWords; ++address)
        sim.setLongWord(address, kWidestValue);

    std::unique_ptr<QDialog> window(window_registry().create(name, nullptr));
    ASSERT_NE(window, nullptr) << "nothing opens under " << name.toStdString();
    window->show();
    QTest::qWait(50);

    EXPECT_TRUE(texts_fit(window.get()));
    EXPECT_TRUE(controls_apart(window.get()));
    EXPECT_TRUE(fits_screen(window.get()));

    // A key the user learned in one language works in the other.
    const QHash<QString, bool> keys = shortcut_keys(window.get());
    const int other = language == 1 ? 2 : 1;
    shared().options.g_language = other;
    assign_shared_texts(other);
    announce_language_change();
    EXPECT_TRUE(same_shortcut_keys(keys, shortcut_keys(window.get())));
}

// The tests lay the windows out on the laptop's screen, not on one the
// machine happens to offer.
TEST(ProductionWindows, AreLaidOutOnALaptopScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->availableGeometry(), kLaptopScreen);
}

INSTANTIATE_TEST_SUITE_P(Registered, ProductionWindow,
                         ::testing::Combine(::testing::ValuesIn(registered_window_names()),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return window_test_name(std::get<0>(info.param),
                                                     std::get<1>(info.param));
                         });

// The list above is the registry's own: an empty one would check nothing.
TEST(ProductionWindows, AreRegistered) {
    EXPECT_GE(registered_window_names().size(), 30u);
}

// --- Offline, nothing stands for the instrument ---------------------------------

namespace {

// The link's offer of demo mode after a transaction failed ten times.
bool offline_sweep_is_demo_offer(const QString& title) {
    return title == QStringLiteral("Demo Modus oder Fehler Kommunikation") ||
           title == QStringLiteral("Demo mode or error communication");
}

// The boxes of an offline sweep: each is recorded and dismissed by `boxes`,
// but the link's offer of demo mode is taken, and a file name asked for names
// a file in the sweep's folder.
class OfflineSweepPrompts : public Prompts {
public:
    OfflineSweepPrompts(ScriptedPrompts& boxes, QString folder)
        : m_boxes(boxes), m_folder(std::move(folder)) {}

    PromptAnswer message(const QString& text, const QString& title, PromptIcon icon,
                         PromptButtons buttons) override {
        const PromptAnswer a = m_boxes.message(text, title, icon, buttons);
        return offline_sweep_is_demo_offer(title) ? PromptAnswer::Ok : a;
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, bool masked) override {
        return m_boxes.input(prompt, title, defaultText, masked);
    }
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override {
        return m_boxes.openFileName(title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override {
        m_boxes.saveFileName(title, dir, filter);
        return m_folder + QStringLiteral("/asked.csv");
    }

private:
    ScriptedPrompts& m_boxes;
    QString m_folder;
};

// A text that tells of something done with the instrument: programmed, read,
// completed, saved. The demo texts and a refusal say what was not done, and a
// question asks.
bool offline_sweep_claims_success(const QString& text) {
    static const char* const claims[] = {"programmiert", "programmed",  "gelesen",
                                         "was read",     "were read",   "abgeschlossen",
                                         "completed",    "erfolgreich", "successful"};
    static const char* const denials[] = {"Demo", "nicht", "nichts", "not", "nothing"};
    const auto has = [&text](const char* word) {
        return text.contains(QString::fromUtf8(word), Qt::CaseInsensitive);
    };
    return std::any_of(std::begin(claims), std::end(claims), has) &&
           std::none_of(std::begin(denials), std::end(denials), has);
}

// A text that judges the instrument from a demo value, or from the 0 every
// read gives without a port.
bool offline_sweep_judges(const QString& text) {
    static const char* const judgements[] = {"falsches", "wrong",           "Falsches Gerät",
                                             "V0.00",    "0.00V bis 0.00V", "0.00V to 0.00V"};
    return std::any_of(std::begin(judgements), std::end(judgements), [&text](const char* t) {
        return text.contains(QString::fromUtf8(t), Qt::CaseInsensitive);
    });
}

// What the window shows: its fields' and labels' texts.
QStringList offline_sweep_shown(const QWidget* window) {
    QStringList out;
    for (const QLineEdit* f : window->findChildren<QLineEdit*>())
        out << f->text();
    for (const QLabel* l : window->findChildren<QLabel*>())
        out << l->text();
    return out;
}

// The actions the user can take in the window: its enabled, visible buttons
// and menu items, by name.
QStringList offline_sweep_actions(QWidget* window) {
    QStringList out;
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        if (!b->objectName().isEmpty() && b->window() == window && b->isVisibleTo(window) &&
            b->isEnabled())
            out << b->objectName();
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* title : bar->actions())
            if (QMenu* menu = title->menu(); menu && title->isEnabled())
                for (const QAction* item : menu->actions())
                    if (!item->objectName().isEmpty() && !item->menu() && !item->isSeparator() &&
                        item->isEnabled() && item->isVisible())
                        out << item->objectName();
    return out;
}

} // namespace

// Every window that talks to the instrument, opened without a port or with
// demo mode chosen in the link's box at its opening, and every button and
// menu item of it used once: no file is written (the file dialogs point at a
// folder of the test's own), no box or field tells of something programmed
// or read, and nothing judges the instrument (identity, firmware, range).
class OfflineWindowSweep : public WindowTest {
protected:
    void sweep(const QString& name, int language, bool demoChosen) {
        shared().options.g_language = language;
        assign_shared_texts(language);
        boxes.dismissUnscripted();
        QTemporaryDir files;
        ASSERT_TRUE(files.isValid());
        const QString place = QStringLiteral("Previous Filename");
        store->save(place, QStringLiteral("Drive"),
                    QDir::toNativeSeparators(QStorageInfo(files.path()).rootPath()));
        store->save(place, QStringLiteral("Path"), QDir::toNativeSeparators(files.path()));
        store->save(place, QStringLiteral("Filename"), QString());
        for (const char* dialog : {"Frm_SaveTabelle", "Frm_SaveFile"})
            host.onShow(QString::fromUtf8(dialog), [](QDialog* d) {
                enter_text(d, "Txt_Filename", QStringLiteral("offline.tab"));
                click(d, "But_Sichern");
            });
        // A read-out reads once it is on the screen and closes itself.
        for (const char* readout :
             {"Frm_6281Gerätedatenlesen", "Frm_5281Gerätedatenlesen", "Frm_5173Gerätedatenlesen"})
            host.onShow(QString::fromUtf8(readout), [](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 5000));
            });
        OfflineSweepPrompts prompts(boxes, files.path());
        set_prompts(&prompts);
        if (demoChosen) {
            link().timing().reply_ms = 2;
            link().timing().calibration_reply_ms = 4;
            // The instrument never answers; every failed transaction takes
            // Link::kAttempts of these.
            sim.injectFault(SimInstrument::Fault::NoAnswer, 4000);
        } else {
            shared().link.g_no_port = true;
        }

        QStringList actions;
        bool linkWindow = false;
        int next = -1; // the action before the first: the opening
        while (next < static_cast<int>(actions.size())) {
            std::unique_ptr<QDialog> window(window_registry().create(name, nullptr));
            ASSERT_NE(window, nullptr) << name.toStdString();
            window->show();
            QTest::qWait(20);
            if (next < 0) {
                // Only a window on the instrument link works offline (its
                // caption shows the mode); the bus and Modbus tools are not
                // touched by it.
                const bool demo = shared().link.g_demo_mode;
                shared().link.g_demo_mode = true;
                linkWindow =
                    window->isVisible() && window->windowTitle().startsWith(link_mode_mark());
                shared().link.g_demo_mode = demo;
                if (linkWindow)
                    actions = offline_sweep_actions(window.get());
                // A window that sent nothing at its opening met no failure to
                // choose demo mode in: it is chosen for it.
                if (demoChosen && !shared().link.g_demo_mode)
                    shared().link.g_demo_mode = true;
                expect_nothing_stands(window.get(), QStringLiteral("(opening)"));
                ++next;
                if (!linkWindow)
                    break;
                continue;
            }
            // One action after another, in a window opened again once an
            // action closed it.
            while (next < static_cast<int>(actions.size()) && window->isVisible()) {
                const QString action = actions.at(next++);
                if (auto* b = window->findChild<QPushButton*>(action)) {
                    if (!b->isVisibleTo(window.get()) || !b->isEnabled())
                        continue;
                    QTest::mouseClick(b, Qt::LeftButton);
                } else if (QAction* a = find_action(window.get(), action)) {
                    if (!a->isEnabled())
                        continue;
                    a->trigger();
                }
                QTest::qWait(5);
                expect_nothing_stands(window.get(), action);
            }
        }
        EXPECT_TRUE(QDir(files.path()).entryList(QDir::Files).isEmpty())
            << "a file was written: "
            << QDir(files.path()).entryList(QDir::Files).join(", ").toStdString();
        set_prompts(&boxes);
    }

private:
    void expect_nothing_stands(const QWidget* window, const QString& after) {
        const QString where = window->objectName() + QStringLiteral(" after ") + after;
        for (const ShownBox& b : boxes.shown()) {
            // The link's own box names the causes of a silent line.
            if (offline_sweep_is_demo_offer(b.title))
                continue;
            const bool question = b.buttons == PromptButtons::YesNo ||
                                  b.buttons == PromptButtons::YesNoCancel ||
                                  b.buttons == PromptButtons::YesNoDefaultNo;
            EXPECT_FALSE(!question && offline_sweep_claims_success(b.text))
                << where.toStdString() << ", box: " << b.text.toStdString();
            EXPECT_FALSE(offline_sweep_judges(b.text + QLatin1Char('\n') + b.title))
                << where.toStdString() << ", box: " << b.text.toStdString();
        }
        boxes.clear();
        for (const QString& shown : offline_sweep_shown(window)) {
            EXPECT_FALSE(offline_sweep_claims_success(shown))
                << where.toStdString() << ", shows: " << shown.toStdString();
            EXPECT_FALSE(offline_sweep_judges(shown))
                << where.toStdString() << ", shows: " << shown.toStdString();
        }
    }
};

class OfflineWindow : public OfflineWindowSweep,
                      public ::testing::WithParamInterface<std::tuple<QString, int>> {};

TEST_P(OfflineWindow, WithoutAPortStandsForNoInstrument) {
    const auto& [name, language] = GetParam();
    sweep(name, language, false);
}

TEST_P(OfflineWindow, WithDemoChosenAtOpeningStandsForNoInstrument) {
    const auto& [name, language] = GetParam();
    sweep(name, language, true);
}

INSTANTIATE_TEST_SUITE_P(Registered, OfflineWindow,
                         ::testing::Combine(::testing::ValuesIn(registered_window_names()),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return window_test_name(std::get<0>(info.param),
                                                     std::get<1>(info.param));
                         });
