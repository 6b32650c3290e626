#pragma once

#include "common/qt_forward.h"

#include <QObject>

// Lets a control's action run only after the check of the field that holds
// the focus accepted the value as typed (EntryField::check_focused): a check
// that showed a box ends the action there, as that box ends a mouse click.
// The gate stands before every way the user triggers the action, so that the
// action itself never starts:
//  - a button, option or check box: the mouse press that moved the focus out
//    of the field, the mouse release (a control that takes no focus), its
//    Alt shortcut (which clicks it at once, on the key press), Enter on a
//    focused push button (which presses it, once per press of the key);
//  - a menu item chosen by the mouse, by Enter or by its letter: the menus
//    close first, then the check runs, then the item is triggered.
// Enter in a field that presses the window's default button is gated by the
// field itself (EntryField).
class ActionGate : public QObject {
    Q_OBJECT
public:
    // Gates the control's clicks; the control owns its gate.
    static void guard(QAbstractButton* control);
    // Gates the items chosen from the menu, on behalf of `window`; the menu
    // owns its gate.
    static void guard(QMenu* menu, QWidget* window);
    // Alt with a letter that no enabled control has as its shortcut (a
    // disabled button's, or none) is used up, never typed into the field,
    // list or combo box that holds the focus. Installed once for the program.
    static void keep_shortcut_letters_out();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActionGate(QObject* owner, QWidget* window);

    bool filter_button(QAbstractButton* button, QEvent* event);
    bool filter_menu(QMenu* menu, QEvent* event);
    // The item that the event chooses from the menu, if any.
    static QAction* chosen_item(QMenu* menu, QEvent* event);
    void menu_closing();

    QWidget* m_window;
};
