#include "support/window_fixture.h"

#include "common/window_registry.h"

void WindowTest::SetUp() {
    LinkTest::SetUp();
    TestCodes::store(*store);
    m_stubs = std::make_unique<TestWindows>();
    register_production_windows(window_registry());
}

void WindowTest::TearDown() {
    m_stubs.reset(); // leaves an empty registry
    LinkTest::TearDown();
}

void WindowTest::stub_window(const QString& name) {
    m_stubs->add(name);
}
