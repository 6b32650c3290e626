#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

// Runs an entry field's check when the field loses the focus (and, where a
// window says so, when Enter is pressed in it). A check that shows a box moves
// the focus away and back; the field that receives the focus meanwhile must
// not start its own check, or the user would see a cascade of boxes about
// fields they never touched. So while one check runs, no other starts.
//
// Opening a menu (by the mouse or Alt+letter), a popup or a box of the program
// takes the focus without moving on: no check runs then. An action however
// triggered (a button's click, Alt shortcut or Enter, a menu item chosen) runs
// the check of the field that holds the focus first, through check_focused:
// a mouse click gets it from the focus-out, the keyboard and menus would not.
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
    static EntryField* watch(QLineEdit* field, Check check, bool alsoOnEnter = false);

    // The field's own rule for Enter, run after the check that Enter runs
    // (which this switches on). Enter then does only that: it presses no
    // default button of the window.
    EntryField* on_enter(std::function<void()> then);

    // Escape empties the field without a check (leaving it checks the empty
    // field); the window does not see the key, so a dialog is not closed by it.
    EntryField* empty_on_escape();

    // True while a check runs, anywhere in the program.
    static bool checking();

    // Runs `check` unless another check is running; the guard used by every field.
    static void run_guarded(const Check& check);

    // Runs `check` even inside a running check, and counts it as running
    // meanwhile, so that no focus-out check starts behind its box. For a check
    // that runs on every change of a field's text: when it rewrites the text,
    // that change checks the field once more, inside the first check.
    static void run_nested(const Check& check);

    // Before an action of `window`: runs the check of the window's field that
    // holds the focus, or held it when a menu, popup or box took it, as
    // leaving the field would. A field already checked since it got the focus
    // and since its text last changed is not checked again.
    static void check_focused(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryField(QLineEdit* field, Check check, bool alsoOnEnter);

    // Runs the check (guarded); afterwards the field owes none.
    void run_check();
    static void follow_focus(QWidget* now);

    QLineEdit* m_field;
    Check m_check;
    bool m_alsoOnEnter;
    std::function<void()> m_onEnter;
    bool m_emptyOnEscape = false;
    // The field got the focus, or its text changed, since its check last ran.
    bool m_owed = false;
};
