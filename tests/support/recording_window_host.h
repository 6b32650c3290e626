#pragma once

#include "common/qt_forward.h"
#include "common/window_host.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

// Records which windows were opened (by object name). A modal window is shown,
// handed to the driver registered for its name (which may click through it),
// then closed if it is still open and deleted. Without a driver it is closed at once.
class RecordingWindowHost : public WindowHost {
public:
    using Driver = std::function<void(QDialog*)>;

    void onShow(const QString& objectName, Driver driver) { m_drivers[objectName] = driver; }
    QStringList opened() const { return m_opened; }
    QList<QPointer<QWidget>> modeless() const { return m_modeless; }

    int showModal(QDialog* window) override;
    void showModeless(QWidget* window) override;

private:
    QHash<QString, Driver> m_drivers;
    QStringList m_opened;
    QList<QPointer<QWidget>> m_modeless;
};
