#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "support/registered_windows.h"
#include "support/window_fixture.h"

#include <QDialog>
#include <QTest>
#include <memory>
#include <tuple>
#include <vector>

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
