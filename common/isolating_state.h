#pragma once

#include <QString>
#include <QtGlobal>

// The four design sizes a curve editor takes at its load (twips), from which
// its scroll bars are placed and ranged.
struct CurveEditorLayout {
    int designWidth = 0;   // g_curve_editor_design_width
    int designHeight = 0;  // g_curve_editor_design_height
    int hscrollWidth = 0;  // g_curve_editor_hscroll_width
    int vscrollHeight = 0; // g_curve_editor_vscroll_height
};

// What the isolating-amplifier windows share: the range being programmed in
// physical units (the arguments of build_linear_tables), the range as entered
// in a special-range window and the device code read by the main window.
struct IsolatingState {
    double g_in_start = 0.0;
    double g_in_end = 0.0;
    double g_in_full = 0.0; // 1, 10 or 100 V, 20 mA, or the end frequency
    double g_out_start = 0.0;
    double g_out_end = 0.0;
    double g_out_full = 0.0; // 1 or 10 V, or 20 mA

    // The four ends as the special-range window shows them.
    QString g_range_in_min;
    QString g_range_in_max;
    QString g_range_out_min;
    QString g_range_out_max;
    bool g_output_is_ma = false;

    qint32 g_device_code = 0; // word 27 of a V6203/V7203: 0x6203 or 0x7203

    // The entry of the curve cell being checked, as the check left it.
    QString g_last_in_entry;
    QString g_last_out_entry;
    CurveEditorLayout g_curve_editor_layout;
};
