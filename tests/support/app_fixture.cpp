#include "support/app_fixture.h"

#include "common/window_registry.h"

#include <QAction>
#include <QDialog>
#include <QWidget>

TestWindows::TestWindows() {
    window_registry().clear();
}

TestWindows::~TestWindows() {
    // The registered lambdas hold `this`, so none may outlive the object.
    window_registry().clear();
}

void TestWindows::add(const QString& name) {
    window_registry().add(name, [this, name](QWidget* owner) {
        m_owners[name] = owner ? owner->objectName() : QString();
        auto* window = new QDialog(owner);
        window->setObjectName(name);
        return window;
    });
}

void AppTest::SetUp() {
    DyroTest::SetUp();
    windows = std::make_unique<TestWindows>();
    port.setAvailablePorts({});
    set_serial_port(&port);
}

void AppTest::TearDown() {
    windows.reset();
    set_serial_port(nullptr);
    DyroTest::TearDown();
}
