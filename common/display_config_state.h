#pragma once

#include <QtGlobal>

// The configuration of a display instrument as a read-out window or a range
// window last read it, for the configuration save and the dialogs. The limit,
// output and filter values live in the dialog contexts.
struct DisplayConfigState {
    qint32 g_gain_value = 0;           // word 16
    qint32 g_zero_offset = 0;          // word 17
    qint32 g_output_display_start = 0; // word 19
    qint32 g_output_display_end = 0;   // word 20
    qint32 g_bus_address = 0;          // word 28 (V5173: 23)
    qint32 g_freq_full_scale = 0;      // word 23 (V5173: 25)
    // Set by a read-out window whose reading failed or was cancelled: nothing
    // it read may be saved.
    bool g_read_aborted = false;
};
