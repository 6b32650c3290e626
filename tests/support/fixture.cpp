#include "support/fixture.h"

#include "common/shared.h"

void DyroTest::SetUp() {
    reset_shared();
    set_prompts(&boxes);
    set_window_host(&host);
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<Settings>(dir.filePath(QStringLiteral("dyro.ini")));
    set_settings(store.get());
}

void DyroTest::TearDown() {
    EXPECT_FALSE(boxes.pending()) << "scripted answers left unused";
    set_prompts(nullptr);
    set_window_host(nullptr);
    set_settings(nullptr);
    store.reset();
}
