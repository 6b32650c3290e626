#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Lets a window see key releases before its controls: the hidden service entries
// of the windows are letters released with exactly Ctrl+Shift held (no Alt, no
// Meta), and the steps of a calibration window may be function keys released
// without a modifier. The filter watches the window and every child it has or
// gets later; a key's release is consumed when the callback used it. Child
// windows (dialogs owned by the window) are not part of it.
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

    // Function keys released with no modifier held (the keypad flag aside) go
    // to `handler` as well; the control that has the focus does not see them
    // released when the handler used them.
    KeyPreview* on_function_key(FunctionKeyHandler handler);

    // True for the release of a letter key whose modifiers are exactly Ctrl+Shift
    // (the keypad flag aside); the letter is stored in *letter.
    static bool is_ctrl_shift_letter(int key, Qt::KeyboardModifiers modifiers, char* letter);

    // The number of a function key F1 to F12 released with no modifier held;
    // 0 for any other key or with a modifier.
    static int function_key_number(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyPreview(QWidget* window, Handler handler);
    void watch(QObject* object);

    QWidget* m_window;
    Handler m_handler;
    FunctionKeyHandler m_functionKeys;
};
