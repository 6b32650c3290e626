#pragma once

#include "common/qt_forward.h"

#include <QObject>
#include <functional>

// The one entry rule of every window.
//
// A field's check runs when the field loses the focus, and on Enter in it,
// once the user edited the field since its value was last set (typed, pasted,
// emptied by Escape). A value the program set (loaded, filled in, or written
// by the check itself) is no edit: tabbing through a window never changes a
// value. Enter does what leaving does, without moving the focus; where the
// window has a default button, Enter presses it after a check that accepted.
//
// The verdict: a check accepted the value as typed when it showed no box
// while it ran. A check that showed a box (it corrected or refused the value,
// or its step had something to tell) ends the action that asked for it, as
// the box ends a mouse click: nothing else happens, the field shows what the
// check left in it and the next press acts on that. The actions are those of
// the buttons, options, check boxes and menu items made by Controls, however
// triggered (click, Alt shortcut, Enter or Space, a menu item chosen), and a
// window's own key steps (check_focused).
//
// A check that shows a box moves the focus away and back; the field that
// receives the focus meanwhile must not start its own check, or the user
// would see a cascade of boxes about fields they never touched. So while one
// check runs, no other starts.
//
// Opening a menu (by the mouse or Alt+letter), a popup or a box of the program
// takes the focus without moving on: no check runs then.
class EntryField : public QObject {
    Q_OBJECT
public:
    using Check = std::function<void()>;

    // The most characters a checked field takes. A number needs a few dozen
    // at most; the room beyond is for a message of the link that a window
    // shows in the field in place of its value. Without a limit a field takes
    // 32767 characters, and every check reads them all.
    static constexpr int kMaxLength = 128;

    // Limits the field to kMaxLength characters. The field owns the watcher.
    static EntryField* watch(QLineEdit* field, Check check);

    // The field's own rule for Enter, run after the check that Enter runs when
    // that check accepted (or none was owed). Enter then does only that: it
    // presses no default button of the window.
    EntryField* on_enter(std::function<void()> then);

    // Escape empties the field without a check (an edit: leaving it checks the
    // empty field); the window does not see the key, so a dialog is not closed
    // by it.
    EntryField* empty_on_escape();

    // True while a check runs, anywhere in the program.
    static bool checking();

    // Runs `check` unless another check is running; the guard used by every
    // field. True when it ran and accepted (showed no box).
    static bool run_guarded(const Check& check);

    // Runs `check` even inside a running check, and counts it as running
    // meanwhile, so that no focus-out check starts behind its box. For a check
    // that runs on every change of a field's text: when it rewrites the text,
    // that change checks the field once more, inside the first check.
    static void run_nested(const Check& check);

    // Before an action of `window`: runs the check the window's field that
    // holds the focus owes (or held it when a menu, popup or box took it), as
    // leaving the field would. True when the action may go on: no check was
    // owed, or it accepted the value as typed.
    static bool check_focused(const QWidget* window);

    // True once for the mouse press on `control` whose move of the focus ran
    // a field's check that showed a box: the press belongs to that box, and
    // neither it nor its click acts.
    static bool press_refused(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryField(QLineEdit* field, Check check);

    // Runs the check (guarded); afterwards the field owes none. True when it
    // accepted.
    bool run_check();
    bool enter_pressed();
    static void follow_focus(QWidget* now);

    QLineEdit* m_field;
    Check m_check;
    std::function<void()> m_onEnter;
    bool m_emptyOnEscape = false;
    // The user edited the field since its value was last set or checked.
    bool m_owed = false;
};
