#pragma once

#include "common/demo_switch.h"
#include "common/qt_forward.h"

#include <QMetaObject>
#include <QPointer>

// A long sequence of transactions that the user may cancel (a read-out, a
// table transfer). Between two transactions, never inside one, next() lets the
// user's input through, so that the Cancel button can be clicked, and moves
// the progress bar. Other buttons of the window may be clicked too: the
// window's busy flag must keep their handlers out while the run goes on.
// Demo mode chosen in the link's failure box during a run that started online
// ends it as failed: the later steps would not reach the instrument.
class CancellableRun {
public:
    // `steps` is the bar's maximum; bar and button may be null.
    CancellableRun(QProgressBar* bar, QAbstractButton* cancel, int steps);
    ~CancellableRun();
    CancellableRun(const CancellableRun&) = delete;
    CancellableRun& operator=(const CancellableRun&) = delete;

    // Shows `done` steps on the bar and handles waiting input; false once the
    // user cancelled or chose demo mode.
    bool next(int done);
    bool cancelled() const { return m_cancelled; }
    bool demo_chosen() const { return m_demo.switched(); }

private:
    QPointer<QProgressBar> m_bar;
    QPointer<QAbstractButton> m_cancel;
    QMetaObject::Connection m_connection;
    bool m_cancelWasEnabled = false;
    bool m_cancelled = false;
    DemoSwitchWatch m_demo;
};
