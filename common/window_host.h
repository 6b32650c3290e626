#pragma once

#include "common/qt_forward.h"

#include <QtGlobal>

// Shows child windows and places them. Windows are loaded when shown and
// unloaded when closed: showModal deletes the window once it has closed.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Runs the window modally and returns its result code after it closed.
    virtual int showModal(QDialog* window) = 0;
    // Shows the window beside its owner; the caller keeps track of it.
    virtual void showModeless(QWidget* window) = 0;

    // Places a window at the main window's start position plus an offset in
    // twips (an unset start position counts as 0).
    static void place(QWidget* window, int offsetTwips);
};

WindowHost& window_host();
void set_window_host(WindowHost* h); // not owned

// Production host: exec() and show().
class QtWindowHost : public WindowHost {
public:
    int showModal(QDialog* window) override;
    void showModeless(QWidget* window) override;
};
