#pragma once

#include "common/qt_forward.h"
#include "support/fixture.h"
#include "support/sim_serial_port.h"
#include "support/widgets.h"

#include <QHash>
#include <QStringList>
#include <ostream>

// The settings section of the program's options (port, language).
inline const QString kOptions = QStringLiteral("Optionen");

// Small stand-in windows registered by name in the window registry, so a test
// can check which window a menu or code opened and with which owner.
class TestWindows {
public:
    TestWindows();  // starts with an empty registry
    ~TestWindows(); // and leaves one
    // Registers a stand-in under the name, in place of any window there.
    void add(const QString& name);
    QString ownerOf(const QString& name) const { return m_owners.value(name); }

private:
    QHash<QString, QString> m_owners;
};

// Base of the application-shell tests without an instrument: a simulated port
// with no port numbers present and an empty window registry.
class AppTest : public DyroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void registerWindow(const QString& name) { windows->add(name); }
    QString ownerOf(const QString& name) const { return windows->ownerOf(name); }
    static QAction* action(QWidget* root, const QString& name) { return find_action(root, name); }

    SimSerialPort port;
    std::unique_ptr<TestWindows> windows;
};

// Readable test failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
