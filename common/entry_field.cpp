#include "common/entry_field.h"

#include "common/prompts.h"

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

// The control that took the focus from a field by a mouse press whose check
// then showed a box.
QPointer<QWidget> g_refused_press;

// A menu, a popup or another window (a box, say) takes the focus only for a
// while: the field keeps it and is checked when the user moves on.
bool leaves_for_a_while(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

EntryField* EntryField::watch(QLineEdit* field, Check check) {
    field->setMaxLength(kMaxLength);
    return new EntryField(field, std::move(check));
}

EntryField::EntryField(QLineEdit* field, Check check)
    : QObject(field), m_field(field), m_check(std::move(check)) {
    field->installEventFilter(this);
    // Only the user's edit is checked: a text the program sets resets the
    // field's modified flag, a user's edit leaves it set.
    connect(field, &QLineEdit::textEdited, this, [this] { m_owed = true; });
    connect(field, &QLineEdit::textChanged, this, [this] {
        if (!m_field->isModified())
            m_owed = false;
    });
    if (field->hasFocus())
        g_holder = this;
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

bool EntryField::run_guarded(const Check& check) {
    if (g_running_checks != 0)
        return false;
    const int before = boxes_shown();
    run_nested(check);
    return boxes_shown() == before;
}

void EntryField::run_nested(const Check& check) {
    if (!check)
        return;
    ++g_running_checks;
    const auto done = qScopeGuard([] { --g_running_checks; });
    check();
}

bool EntryField::run_check() {
    if (checking())
        return false; // held back: the edit stays owed
    // The check may close the window and take this watcher with it.
    const QPointer<EntryField> self(this);
    const Check check = m_check;
    m_owed = false;
    const bool accepted = run_guarded(check);
    if (self)
        m_owed = false; // the check's own rewrite of the text is no edit by the user
    return accepted;
}

bool EntryField::check_focused(const QWidget* window) {
    EntryField* holder = g_holder;
    if (!holder || !window || !holder->m_owed || holder->m_field->window() != window)
        return true;
    return holder->run_check();
}

bool EntryField::press_refused(const QWidget* control) {
    const bool refused = control && g_refused_press == control;
    g_refused_press = nullptr;
    return refused;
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
    if (watcher && watcher != g_holder)
        g_holder = watcher;
}

bool EntryField::enter_pressed() {
    if (checking())
        return false;
    const QPointer<EntryField> self(this);
    if (m_owed && !run_check())
        return true; // the box ends it: no default button is pressed
    if (self && m_onEnter) {
        const std::function<void()> then = m_onEnter;
        then();
        return true;
    }
    return false;
}

bool EntryField::eventFilter(QObject* watched, QEvent* event) {
    const auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut) {
        // A window that is closing or going away has nothing left to check
        // (while it hides it is still visible, but hidden already).
        const QWidget* window = field->window();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!leaves_for_a_while(reason)) {
            if (g_holder == this)
                g_holder = nullptr;
            // Qt has handed the focus on already: to the control a mouse press
            // is about to reach.
            QWidget* taker = QApplication::focusWidget();
            if (!window->isVisible() || window->isHidden()) {
                m_owed = false;
            } else if (m_owed) {
                const bool accepted = run_check();
                g_refused_press = !accepted && reason == Qt::MouseFocusReason ? taker : nullptr;
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_emptyOnEscape && key->key() == Qt::Key_Escape) {
            m_field->clear();
            m_owed = true;
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A held key is one press: each step may write to the instrument.
            if (key->isAutoRepeat())
                return true;
            if (enter_pressed())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
