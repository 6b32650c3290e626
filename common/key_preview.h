#pragma once

#include "common/qt_forward.h"

#include <QObject>
#include <functional>

// Lets a window see key presses before its controls: the hidden service
// entries of the windows are letters pressed with exactly Ctrl+Shift held (no
// Alt, no Meta), the steps of a calibration window may be function keys
// pressed without a modifier, and a step machine may take Enter pressed
// anywhere in it. The filter watches the window and every child it has or
// gets later; a key's press is consumed when the callback used it.
//
// Windows act on key presses only, one step per press (a held key's repeats
// do nothing): the release of a key belongs to whatever had its press, and the
// release of the key that closed a box, or the press of the key that opened
// it, never acts on the window beneath. Child windows (dialogs owned by the
// window) are not part of it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Gets the letter 'A' to 'Z'; returns true when it used the key.
    using Handler = std::function<bool(char letter)>;

    // Gets the number of a function key (1 for F1 to 12 for F12); returns true
    // when it used the key.
    using FunctionKeyHandler = std::function<bool(int number)>;

    // Installs a preview on the window; the window owns it.
    static KeyPreview* install(QWidget* window, Handler onCtrlShiftLetter);

    // Function keys pressed with no modifier held (the keypad flag aside) go
    // to `handler` as well; the control that has the focus does not see them
    // pressed when the handler used them.
    KeyPreview* on_function_key(FunctionKeyHandler handler);

    // Return or Enter pressed anywhere in the window, whatever the modifiers,
    // goes to `handler`; the controls do not see it.
    KeyPreview* on_enter(std::function<void()> handler);

    // True for a letter key whose modifiers are exactly Ctrl+Shift (the keypad
    // flag aside); the letter is stored in *letter.
    static bool is_ctrl_shift_letter(int key, Qt::KeyboardModifiers modifiers, char* letter);

    // The number of a function key F1 to F12 with no modifier held; 0 for any
    // other key or with a modifier.
    static int function_key_number(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyPreview(QWidget* window, Handler handler);
    void watch(QObject* object);
    // Forgets the press last offered; true (the press is used up).
    bool used();

    // The press last offered to the handlers without their using it.
    struct Offered {
        const QEvent* event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Offered&) const = default;
    };

    QWidget* m_window;
    Handler m_handler;
    FunctionKeyHandler m_functionKeys;
    std::function<void()> m_enter;
    Offered m_offered;
};
