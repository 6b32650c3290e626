#include "common/entry_field.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>

namespace {

int g_running_checks = 0;

// The watcher of the field that holds the focus, or held it when a menu, a
// popup or another window took it.
QPointer<EntryField> g_holder;

// A menu, a popup or another window (a box, say) takes the focus only for a
// while: the field keeps it and is checked when the user moves on.
bool leaves_for_a_while(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

EntryField* EntryField::watch(QLineEdit* field, Check check, bool alsoOnEnter) {
    field->setMaxLength(kMaxLength);
    return new EntryField(field, std::move(check), alsoOnEnter);
}

EntryField::EntryField(QLineEdit* field, Check check, bool alsoOnEnter)
    : QObject(field), m_field(field), m_check(std::move(check)), m_alsoOnEnter(alsoOnEnter) {
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this] { m_owed = true; });
    // Which field holds the focus is followed for the whole program, once.
    static QPointer<QApplication> followed;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        app && followed != app) {
        followed = app;
        connect(app, &QApplication::focusChanged, app,
                [](QWidget*, QWidget* now) { follow_focus(now); });
    }
}

EntryField* EntryField::on_enter(std::function<void()> then) {
    m_alsoOnEnter = true;
    m_onEnter = std::move(then);
    return this;
}

EntryField* EntryField::empty_on_escape() {
    m_emptyOnEscape = true;
    return this;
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

void EntryField::run_check() {
    // The check may close the window and take this watcher with it.
    const QPointer<EntryField> self(this);
    const Check check = m_check;
    m_owed = false;
    run_guarded(check);
    if (self)
        m_owed = false; // the check's own rewrite of the text is no change by the user
}

void EntryField::check_focused(const QWidget* window) {
    EntryField* holder = g_holder;
    if (holder && window && holder->m_owed && holder->m_field->window() == window)
        holder->run_check();
}

void EntryField::follow_focus(QWidget* now) {
    if (!now)
        return;
    EntryField* holder = g_holder;
    if (holder && now != holder->m_field && !qobject_cast<QMenuBar*>(now) &&
        now->window() == holder->m_field->window()) {
        // The focus went on inside the window without a focus-out of the
        // field (it went by the menu bar): the check it owes runs now.
        g_holder = nullptr;
        if (holder->m_owed)
            holder->run_check();
    }
    auto* watcher = now->findChild<EntryField*>(QString(), Qt::FindDirectChildrenOnly);
    if (watcher && watcher != g_holder) {
        g_holder = watcher;
        watcher->m_owed = true;
    }
}

bool EntryField::eventFilter(QObject* watched, QEvent* event) {
    const auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut) {
        // A window that is closing or going away has nothing left to check
        // (while it hides it is still visible, but hidden already).
        const QWidget* window = field->window();
        if (!leaves_for_a_while(static_cast<QFocusEvent*>(event)->reason())) {
            if (g_holder == this)
                g_holder = nullptr;
            if (window->isVisible() && !window->isHidden())
                run_check();
            else
                m_owed = false;
        }
    } else if (m_emptyOnEscape && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_field->clear();
        return true;
    } else if (m_alsoOnEnter && event->type() == QEvent::KeyPress && !checking()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QPointer<EntryField> self(this);
            run_check();
            if (self && m_onEnter) {
                const std::function<void()> then = m_onEnter;
                then();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
