#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Lets a window see key releases before its controls: the hidden service entries
// of the windows are letters released with exactly Ctrl+Shift held (no Alt, no
// Meta). The filter watches the window and every child it has or gets later;
// the letter's release is consumed when the callback used it. Child windows
// (dialogs owned by the window) are not part of it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Gets the letter 'A' to 'Z'; returns true when it used the key.
    using Handler = std::function<bool(char letter)>;

    // Installs a preview on the window; the window owns it.
    static KeyPreview* install(QWidget* window, Handler onCtrlShiftLetter);

    // True for the release of a letter key whose modifiers are exactly Ctrl+Shift
    // (the keypad flag aside); the letter is stored in *letter.
    static bool is_ctrl_shift_letter(int key, Qt::KeyboardModifiers modifiers, char* letter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyPreview(QWidget* window, Handler handler);
    void watch(QObject* object);

    QWidget* m_window;
    Handler m_handler;
};
