#pragma once

#include <QString>
#include <QtGlobal>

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
};
