#pragma once

#include "instruments/calibration/calibration_values.h"

#include <QtGlobal>
#include <array>

// The output stage of the V7537 factory calibration, apart from its window:
// three ranges, each calibrated by two points. A step drives the output with
// a nominal code; the technician measures the output and types the value.
struct OutputPoint7537 {
    const char* step;    // "A0V1", also the tail of the box's and button's names
    const char* command; // drives the nominal code, then carries the computed one
    qint32 nominal;
    double substitute;     // taken for a text that is no number
    double low, high;      // the accepted range; beyond it the value is clamped
    const char* windowLow; // the range the non-number message names
    const char* windowHigh;
    int word; // where the instrument keeps the code
    qint32 demoAtOpening;
    qint32 demoAfterCodes;
};

// In the window's order: 0 V and 1 V of 0..1 V, 0 V and 10 V of 0..10 V, 0 mA
// and 20 mA of 0..20 mA. A pair is an even index and the one after it.
extern const std::array<OutputPoint7537, 6> kOutputPoints7537;

// The full scale of each pair (1 V, 10 V, 20 mA).
extern const std::array<double, 3> kPairFullScale7537;

// The codes that give exactly 0 and exactly full scale from the values
// measured at the pair's two nominal codes (two-point correction, halves to
// even); equal values or a code outside 0 to 65535 give none.
OutputCorrection pair_codes_7537(int pair, double zeroReading, double fullReading);
