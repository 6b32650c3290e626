#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "support/window_fit.h"
#include "support/window_fixture.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <memory>
#include <tuple>
#include <vector>

namespace {

std::vector<QString> production_window_names() {
    WindowRegistry registry;
    register_production_windows(registry);
    const QStringList names = registry.names();
    return {names.begin(), names.end()};
}

// GoogleTest takes letters, digits and underscores in a test's name.
std::string test_name(const QString& window, int language) {
    std::string out;
    for (const QChar c : window) {
        if (c == u'ä')
            out += "ae";
        else if (c == u'ö')
            out += "oe";
        else if (c == u'ü')
            out += "ue";
        else if (c.isLetterOrNumber() && c.unicode() < 128)
            out += static_cast<char>(c.unicode());
        else
            out += '_';
    }
    return out + (language == 1 ? "_German" : "_English");
}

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
                         ::testing::Combine(::testing::ValuesIn(production_window_names()),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return test_name(std::get<0>(info.param), std::get<1>(info.param));
                         });

// The list above is the registry's own: an empty one would check nothing.
TEST(ProductionWindows, AreRegistered) {
    EXPECT_GE(production_window_names().size(), 30u);
}
