#include "common/entry_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace {
int g_running_checks = 0;
}

EntryField* EntryField::watch(QLineEdit* field, Check check, bool alsoOnEnter) {
    return new EntryField(field, std::move(check), alsoOnEnter);
}

EntryField::EntryField(QLineEdit* field, Check check, bool alsoOnEnter)
    : QObject(field), m_check(std::move(check)), m_alsoOnEnter(alsoOnEnter) {
    field->installEventFilter(this);
}

bool EntryField::checking() {
    return g_running_checks > 0;
}

void EntryField::run_guarded(const Check& check) {
    if (g_running_checks == 0)
        run_nested(check);
}

void EntryField::run_nested(const Check& check) {
    if (!check)
        return;
    ++g_running_checks;
    const auto done = qScopeGuard([] { --g_running_checks; });
    check();
}

bool EntryField::eventFilter(QObject* watched, QEvent* event) {
    const auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut) {
        // A popup (the field's own context menu) takes the focus only for a
        // moment; a window that is closing or going away has nothing left to
        // check (while it hides it is still visible, but hidden already). A
        // window that merely stops being the active one (a box, another
        // program) keeps the field's focus: the check follows when the user
        // moves on inside the window.
        const QWidget* window = field->window();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            window->isVisible() && !window->isHidden())
            run_guarded(m_check);
    } else if (m_alsoOnEnter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            run_guarded(m_check);
    }
    return QObject::eventFilter(watched, event);
}
