#pragma once

#include "common/qt_forward.h"

#include <QColor>
#include <QList>
#include <QPointer>

// The step guidance of the module calibration windows: the control of the
// step the user is expected to take next has a cyan background and the
// focus; the window's other step controls show their normal colours (buttons
// the button face, boxes the window background). Guidance only: it neither
// enables nor disables anything, and any step may still be taken in any order.
//
// While the link works offline (demo mode, no port) no step reaches an
// instrument, so none is ever over: once the guidance shows a step, it stays
// on it, whatever the window marks or resets, until the link works online
// again. Only a window's first mark (where to begin) is shown offline.
class StepHighlight {
public:
    static inline const QColor kColor{0, 255, 255};

    // The controls that take part: the window's step buttons and the boxes
    // that wait for a reading.
    explicit StepHighlight(QList<QWidget*> controls);

    // Every control back to its normal colour.
    void reset();
    // Resets, then colours `next` and gives it the focus.
    void mark(QWidget* next);
    // The control marked last, while it is still marked.
    QWidget* marked() const;

private:
    // Offline, once the guidance has been set, it keeps the step it shows.
    bool held() const;

    QList<QPointer<QWidget>> m_controls;
    QPointer<QWidget> m_marked;
    bool m_started = false; // marked at least once
};
