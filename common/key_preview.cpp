#include "common/key_preview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

KeyPreview* KeyPreview::install(QWidget* window, Handler onCtrlShiftLetter) {
    return new KeyPreview(window, std::move(onCtrlShiftLetter));
}

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler)) {
    watch(window);
}

void KeyPreview::watch(QObject* object) {
    if (object == this || !object->isWidgetType())
        return;
    object->removeEventFilter(this); // never twice
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool KeyPreview::is_ctrl_shift_letter(int key, Qt::KeyboardModifiers modifiers, char* letter) {
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held != (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    if (letter)
        *letter = static_cast<char>('A' + (key - Qt::Key_A));
    return true;
}

int KeyPreview::function_key_number(int key, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    if (key < Qt::Key_F1 || key > Qt::Key_F12)
        return 0;
    return key - Qt::Key_F1 + 1;
}

KeyPreview* KeyPreview::on_function_key(FunctionKeyHandler handler) {
    m_functionKeys = std::move(handler);
    return this;
}

bool KeyPreview::used() {
    m_offered = {};
    return true;
}

KeyPreview* KeyPreview::on_enter(std::function<void()> handler) {
    m_enter = std::move(handler);
    return this;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Controls created after the window keep the preview.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        char letter = 0;
        // A dialog owned by the window is a child too, but its keys are its own.
        if (static_cast<QWidget*>(watched)->window() != m_window)
            break;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && m_enter) {
            // The window takes every Enter; a held one is one step.
            if (!key->isAutoRepeat())
                m_enter();
            return true;
        }
        if (key->isAutoRepeat())
            break;
        // A press no handler used goes on to the parent of the control that
        // did not take it either: it was offered already.
        const Offered offered{event, key->key(), key->modifiers()};
        if (offered == m_offered)
            break;
        if (is_ctrl_shift_letter(key->key(), key->modifiers(), &letter) && m_handler &&
            m_handler(letter))
            return used();
        if (const int number = function_key_number(key->key(), key->modifiers());
            number != 0 && m_functionKeys && m_functionKeys(number))
            return used();
        m_offered = offered;
        break;
    }
    case QEvent::KeyRelease:
        m_offered = {};
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
