#include "app/frm_haupt.h"
#include "app/frm_kundenspezifisch.h"
#include "app/frm_optionen.h"
#include "app/frm_version.h"
#include "common/back_color.h"
#include "common/link_mode.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/twips.h"
#include "common/window_registry.h"
#include "dialogs/frm_initloeschen.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/conductivity/calibration_5307.h"
#include "instruments/isolating/frm_6203tabelle.h"
#include "instruments/isolating/frm_7537tabelle.h"
#include "link/link.h"
#include "support/keys.h"
#include "support/registered_windows.h"
#include "support/window_fit.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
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
                         public ::testing::WithParamInterface<std::tuple<QString, int>> {
protected:
    // The window's language, every box answered as it comes, and the
    // instrument holding 0x8000 in every word: the widest number a word
    // shows, read signed (-32768) or not (32768), in 16 or 32 bits.
    void answer_widest() {
        const int language = std::get<1>(GetParam());
        shared().options.g_language = language;
        assign_shared_texts(language);
        boxes.dismissUnscripted();
        for (int address = 0; address < kWidestWords; ++address)
            sim.setLongWord(address, kWidestValue);
    }
};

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
    const QString name = std::get<0>(GetParam());
    answer_widest();

    std::unique_ptr<QDialog> window(window_registry().create(name, nullptr));
    ASSERT_NE(window, nullptr) << "nothing opens under " << name.toStdString();
    window->show();
    QTest::qWait(50);

    EXPECT_TRUE(texts_fit(window.get()));
    EXPECT_TRUE(controls_apart(window.get()));
    EXPECT_TRUE(fits_screen(window.get()));

    // A key the user learned in one language works in the other.
    const QHash<QString, bool> keys = shortcut_keys(window.get());
    const int other = std::get<1>(GetParam()) == 1 ? 2 : 1;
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

// --- Both laptop screens, and the windows other windows open ---------------

namespace {

const QRect kScreensToFit[] = {kLaptopScreen, kWideLaptopScreen};

std::string screen_label(const QRect& screen) {
    return std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " free";
}

// The main window as it stands on a screen: the windows opened from it
// belong to it, and the start position they are placed from is its own.
class MainWindowOn {
public:
    explicit MainWindowOn(const QRect& screen) {
        m_main.setObjectName(QStringLiteral("Frm_Haupt"));
        m_main.setGeometry(QRect(screen.topLeft() + QPoint(3, 30), QSize(813, 600)));
        m_main.show();
        shared().options.g_main_left = px_to_twips(screen.x());
        shared().options.g_main_top = px_to_twips(screen.y());
    }
    QWidget* widget() { return &m_main; }

private:
    QWidget m_main;
};

// What the technician sees of a window when it first shows on `screen`: it
// fitted itself to the screen's free area and lies wholly on it, it needs no
// sideways scrolling, every text is whole and no control lies over another.
void expect_fitted_on(QWidget* window, const QRect& screen) {
    EXPECT_TRUE(fitted_without_sideways_scroll(window));
    EXPECT_TRUE(fits_screen(window, screen));
    EXPECT_TRUE(texts_fit(window));
    EXPECT_TRUE(controls_apart(window));
}

} // namespace

// Every registered window, opened over the main window on each laptop screen.
TEST_P(ProductionWindow, FitsBothLaptopScreens) {
    const QString name = std::get<0>(GetParam());
    answer_widest();
    for (const QRect& screen : kScreensToFit) {
        SCOPED_TRACE(screen_label(screen));
        MainWindowOn main(screen);
        std::unique_ptr<QDialog> window(window_registry().create(name, main.widget()));
        ASSERT_NE(window, nullptr) << "nothing opens under " << name.toStdString();
        window->show();
        QTest::qWait(50);
        expect_fitted_on(window.get(), screen);
    }
}

namespace {

class WindowOpenedFrom;

// A window that another window opens, and how: a family window's service key
// with the instrument it talks to, the main window's code box, or a dialog or
// editor another window shows.
struct OpenedWindow {
    const char* label;
    const char* name; // the window opened
    std::function<void(WindowOpenedFrom&, QWidget* main)> open;
};

class WindowOpenedFrom : public WindowTest, public ::testing::WithParamInterface<OpenedWindow> {
public:
    // `opener` opened by its registered name over the main window; the
    // instrument answers every word with `words`, 0x8000 elsewhere; then
    // Ctrl+Shift+`key` in it (after the service password for I).
    void by_key(QWidget* main, const char* opener, Qt::Key key,
                const QList<QPair<int, qint32>>& words) {
        for (int address = 0; address < kWidestWords; ++address)
            sim.setLongWord(address, kWidestValue);
        for (const auto& [address, value] : words)
            sim.setWord(address, value);
        std::unique_ptr<QDialog> family(window_registry().create(QString::fromUtf8(opener), main));
        ASSERT_NE(family, nullptr) << opener;
        activate(family.get());
        if (key == Qt::Key_I)
            boxes.answerInput(TestCodes::password);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && family->isAncestorOf(focus) ? focus : family.get(), key,
                        kCtrlShift);
    }
    // The main window on the screen where `main` stands, its code box
    // answered with `code`. A window the code box shows beside the main
    // window (modeless) is looked at while the main window stands.
    void by_code(QWidget* main, const QString& code) {
        Frm_Haupt haupt;
        haupt.setPlacementTwips(QRect(px_to_twips(main->x()), px_to_twips(main->y()), 12200, 9775));
        haupt.show();
        boxes.answerInput(code);
        haupt.run_code_box();
        for (const QPointer<QWidget>& w : host.modeless())
            if (w && w->isVisible())
                look_at(w);
    }
    // What the test does with each window opened.
    std::function<void(QWidget*)> look_at;
    // A window made by its opener and shown as every window is.
    static void shown(QDialog* window) { window_host().showModal(window); }
};

OpenedWindow key_case(const char* label, const char* opener, Qt::Key key, const char* name,
                      QList<QPair<int, qint32>> words) {
    return {label, name,
            [=](WindowOpenedFrom& t, QWidget* main) { t.by_key(main, opener, key, words); }};
}

OpenedWindow code_case(const char* label, const char* name, const QString& code) {
    return {label, name, [=](WindowOpenedFrom& t, QWidget* main) { t.by_code(main, code); }};
}

template <class W> OpenedWindow dialog_case(const char* label, const char* name) {
    return {label, name,
            [](WindowOpenedFrom&, QWidget* main) { WindowOpenedFrom::shown(new W(main)); }};
}

std::vector<OpenedWindow> opened_windows() {
    using namespace conductivity_words_5307;
    return {
        key_case("V5307", "Frm_5307", Qt::Key_I, "Frm_5307Initialisieren", {{0, kType5307}}),
        key_case("V5376", "Frm_5307", Qt::Key_I, "Frm_5307Initialisieren", {{0, kType5376}}),
        key_case("V5768", "Frm_5768", Qt::Key_I, "Frm_5307Initialisieren",
                 {{0, kType5768}, {1, 0}}),
        key_case("V5768_inductive", "Frm_5768", Qt::Key_I, "Frm_5307Initialisieren",
                 {{0, kType5768}, {1, 0x100}}),
        key_case("V6307", "Frm_6307", Qt::Key_I, "Frm_6307Initialisieren", {{0, 0x6307}}),
        key_case("R6573", "Frm_6307", Qt::Key_I, "Frm_6307Initialisieren", {{0, 0x6507}}),
        key_case("V5173", "Frm_5173", Qt::Key_I, "Frm_5173Initialisieren", {{19, 0x5173}}),
        key_case("V5281", "Frm_5281", Qt::Key_I, "Frm_5281Initialisieren", {{0, 0x5281}}),
        key_case("V5281_Tolmo", "Frm_5281", Qt::Key_L, "Frm_Tolmo", {{0, 0x5281}}),
        key_case("V6281", "Frm_6281", Qt::Key_I, "Frm_6281Initialisieren", {{0, 0x6281}}),
        key_case("R6573_display", "Frm_6281", Qt::Key_I, "Frm_6281Initialisieren", {{0, 0x6573}}),
        key_case("V5294", "Frm_5294", Qt::Key_I, "Frm_5294Initialisieren", {{0, 0x5294}}),
        key_case("V6294", "Frm_6294", Qt::Key_I, "Frm_6294Initialisieren", {{0, 0x6294}}),
        key_case("V6549", "Frm_6294", Qt::Key_I, "Frm_6294Initialisieren", {{0, 0x6549}}),
        key_case("V5537", "Frm_5537", Qt::Key_I, "Frm_5537Initialisieren", {{0, 0x5537}}),
        key_case("V6203", "Frm_6203", Qt::Key_I, "Frm_6203Initialisieren", {{0, 0x6203}}),
        key_case("V7537", "Frm_7537", Qt::Key_I, "Frm_7537Initialisieren", {}),
        key_case("V5362", "Frm_5362", Qt::Key_I, "Frm_5362Initialisieren", {}),
        key_case("V5362_fine", "Frm_5362", Qt::Key_F, "Frm_5362Feinabgleich", {}),
        code_case("code_V6195", "Frm_6195_initialisieren", TestCodes::v6195),
        code_case("code_V5653", "Frm_5653Waegezelle", TestCodes::v5653),
        code_case("code_V5653_V8_22", "Frm_5653Init_V8_22Bit", TestCodes::v5653_v8_22),
        code_case("code_V5653_V8_12", "Frm_5653Init_V8_12Bit", TestCodes::v5653_v8_12),
        code_case("code_V5653_V5", "Frm_5653Init_V5", TestCodes::v5653_v5),
        code_case("code_V6307", "Frm_6307Initialisieren", TestCodes::v6307),
        dialog_case<Frm_Initloeschen>("erase_dialog", "Frm_Initlöschen"),
        dialog_case<Frm_Optionen>("options", "Frm_Optionen"),
        dialog_case<Frm_Version>("version", "Frm_Version"),
        dialog_case<Frm_Kundenspezifisch>("service_menu", "Frm_Kundenspezifisch"),
        dialog_case<Frm_7537Tabelle>("V7537_curve_editor", "Frm_7537Tabelle"),
        dialog_case<Frm_6203Tabelle>("V6203_curve_editor", "Frm_6203Tabelle"),
    };
}

} // namespace

// Each window another window opens, opened that way over the main window on
// each laptop screen, in each language.
TEST_P(WindowOpenedFrom, FitsBothLaptopScreens) {
    const OpenedWindow& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    boxes.dismissUnscripted();
    for (const int language : {1, 2}) {
        shared().options.g_language = language;
        assign_shared_texts(language);
        for (const QRect& screen : kScreensToFit) {
            SCOPED_TRACE(screen_label(screen) + (language == 1 ? ", German" : ", English"));
            MainWindowOn main(screen);
            bool seen = false;
            look_at = [&](QWidget* w) {
                if (w->objectName() != name)
                    return;
                seen = true;
                QTest::qWait(50);
                expect_fitted_on(w, screen);
            };
            host.onShow(name, look_at);
            c.open(*this, main.widget());
            EXPECT_TRUE(seen) << c.name << " was not opened";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Opened, WindowOpenedFrom, ::testing::ValuesIn(opened_windows()),
                         [](const auto& info) { return std::string(info.param.label); });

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

// The controls the step guidance marks as the step to take next.
QStringList offline_sweep_guided(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (back_color(w) == StepHighlight::kColor)
            out << w->objectName();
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
        QStringList guided; // the steps the guidance shows at the opening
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
                guided = offline_sweep_guided(window.get());
                ++next;
                if (!linkWindow)
                    break;
                continue;
            }
            // One action after another, in a window opened again once an
            // action closed it.
            const int first = next;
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
                // No step is over offline: the guidance stays where it began.
                for (const QString& step : offline_sweep_guided(window.get()))
                    EXPECT_TRUE(guided.contains(step))
                        << name.toStdString() << " after " << action.toStdString()
                        << " guides on to " << step.toStdString();
            }
            // A read-out closes itself once it has read: opened again, it may
            // be gone before any of its actions can be taken (how soon depends
            // on the machine's load). Its opening was swept; nothing is left.
            if (next == first)
                break;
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
