/*
 * Keeps at most one step control coloured: a mark clears them all before it colours the next, and
 * held() turns both marking and resetting into no-ops offline once a first step is shown.
 */
#include "instruments/calibration/step_highlight.h"

#include "common/back_color.h"
#include "common/link_mode.h"

#include <QWidget>

StepHighlight::StepHighlight(QList<QWidget*> controls) {
    for (QWidget* w : controls)
        m_controls << w;
}

bool StepHighlight::held() const {
    return m_started && link_offline();
}

void StepHighlight::reset() {
    if (held())
        return;
    for (const QPointer<QWidget>& w : std::as_const(m_controls))
        if (w)
            set_back_color(w, std::nullopt);
    m_marked.clear();
}

void StepHighlight::mark(QWidget* next) {
    if (held())
        return;
    reset();
    if (!next)
        return;
    set_back_color(next, kColor);
    next->setFocus();
    m_marked = next;
    // Set only after a real control was marked, so mark(nullptr) does not start the offline hold.
    m_started = true;
}

QWidget* StepHighlight::marked() const {
    return m_marked;
}
