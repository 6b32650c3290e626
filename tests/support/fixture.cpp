#include "support/fixture.h"

#include "common/shared.h"
#include "link/link.h"

void DyroTest::SetUp() {
    reset_shared();
    set_prompts(&boxes);
    set_window_host(&host);
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<Settings>(dir.filePath(QStringLiteral("dyro.ini")));
    set_settings(store.get());
    // The simulated lines carry characters at once, faster than the port's
    // speed says; a test that paces its line at that speed counts it again.
    link().timing().request_wire_percent = 0;
}

void DyroTest::TearDown() {
    EXPECT_FALSE(boxes.pending()) << "scripted answers left unused";
    set_prompts(nullptr);
    set_window_host(nullptr);
    set_settings(nullptr);
    store.reset();
    link().timing().request_wire_percent = LinkTiming{}.request_wire_percent;
}
