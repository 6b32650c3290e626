/*
 * Shows windows without a nested event loop, so a registered driver plays the user and showModal
 * returns as soon as it is done.
 */
#include "support/recording_window_host.h"

#include <QDialog>

int RecordingWindowHost::showModal(QDialog* window) {
    // Turns null if the driver deletes the window, which then counts as Rejected.
    QPointer<QDialog> guard(window);
    m_opened << window->objectName();
    window->setModal(true);
    window->show();
    if (const auto it = m_drivers.constFind(window->objectName()); it != m_drivers.constEnd())
        (*it)(window);
    if (!guard)
        return QDialog::Rejected;
    if (guard->isVisible())
        guard->reject();
    const int result = guard->result();
    delete guard.data();
    return result;
}

void RecordingWindowHost::showModeless(QWidget* window) {
    m_opened << window->objectName();
    m_modeless << QPointer<QWidget>(window);
    window->show();
}
