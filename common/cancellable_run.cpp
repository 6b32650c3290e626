/*
 * Borrows a progress bar and a Cancel button for one run and restores the button's enabled state
 * at its end.
 */
#include "common/cancellable_run.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QProgressBar>

CancellableRun::CancellableRun(QProgressBar* bar, QAbstractButton* cancel, int steps)
    : m_bar(bar), m_cancel(cancel) {
    if (m_bar) {
        m_bar->setRange(0, steps);
        m_bar->setValue(0);
    }
    if (m_cancel) {
        m_cancelWasEnabled = m_cancel->isEnabled();
        m_cancel->setEnabled(true);
        m_connection =
            QObject::connect(m_cancel, &QAbstractButton::clicked, [this] { m_cancelled = true; });
    }
}

CancellableRun::~CancellableRun() {
    // The lambda holds `this`, so it must not outlive the run.
    QObject::disconnect(m_connection);
    if (m_cancel)
        m_cancel->setEnabled(m_cancelWasEnabled);
}

bool CancellableRun::next(int done) {
    if (m_bar)
        m_bar->setValue(done);
    if (demo_chosen())
        return false;
    // A waiting Cancel click runs the lambda inside this call, so the return below already sees
    // it.
    QCoreApplication::processEvents();
    return !m_cancelled;
}
