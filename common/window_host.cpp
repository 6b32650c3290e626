/*
 * Gives the program one replaceable window host; unless another is set, a built-in Qt host is made
 * on first use.
 */
#include "common/window_host.h"

#include "common/shared.h"
#include "common/twips.h"

#include <QDialog>
#include <QPointer>

namespace {
WindowHost* g_host = nullptr;
}

WindowHost& window_host() {
    if (!g_host) {
        static QtWindowHost fallback;
        g_host = &fallback;
    }
    return *g_host;
}

void set_window_host(WindowHost* h) {
    g_host = h;
}

void WindowHost::place(QWidget* window, int offsetTwips) {
    const OptionState& o = shared().options;
    window->move(twips_to_px(o.g_main_left.value_or(0) + offsetTwips),
                 twips_to_px(o.g_main_top.value_or(0) + offsetTwips));
}

int QtWindowHost::showModal(QDialog* window) {
    // The dialog may be destroyed while exec runs, for example with its parent; the guard is then
    // null and nothing is deleted twice.
    QPointer<QDialog> guard(window);
    const int result = window->exec();
    if (guard)
        delete guard.data();
    return result;
}

void QtWindowHost::showModeless(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}
