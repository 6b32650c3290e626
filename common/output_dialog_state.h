#pragma once

#include <QtGlobal>

// What an instrument window hands to the output scaling dialog
// (Frm_Signalausgang, Frm_Signalausgang32) and finds there afterwards.
//
// The dialog keeps nothing between openings, so an opener sets every value
// below before it shows the dialog modally:
//   1. g_poll_enabled = false (its measured-value poll must not talk meanwhile);
//   2. g_output_kind and the four limits (every opener so far: kind 0, 0.00 and
//      20.00 mA, 0 and 0 V);
//   3. g_output_min and g_output_max as words 21 and 22 / 100 (mA), and
//      g_display_filter (InstrumentState) as read from the instrument;
//   4. shows the dialog; afterwards sets g_poll_enabled = true again (closing
//      the window without its exit button leaves it alone) and may read
//      g_output_min, g_output_max and g_config_word, which the dialog set from
//      word 1.
struct OutputDialogContext {
    qint32 g_output_kind = 0; // output kinds offered: 0 current, 1 voltage, 2 (or other) both
    // What replaces a text that is no number or a value out of range, and the
    // upper limit of both output values, per kind offered.
    double g_output_ma_min = 0.0;
    double g_output_ma_max = 20.0;
    double g_output_v_min = 0.0;
    double g_output_v_max = 0.0;
    // Output minimum and maximum in mA: in as read, out as last accepted (two decimals).
    double g_output_min = 0.0;
    double g_output_max = 20.0;
};
