#pragma once

#include <QtGlobal>

// The zero and gain dialogs' values. They live for the whole run, but a dialog
// acts on them only after its own read of the instrument succeeded.
struct TrimDialogState {
    qint32 g_zero_edit = 0;  // zero offset being adjusted, -400..400 once read
    qint32 g_zero_saved = 0; // word 17 as read when the dialog opened
    qint32 g_gain_edit = 0;  // gain in 1/100 %, 6000..14000 once read
    qint32 g_gain_saved = 0; // word 16 as read when the dialog opened
};
