#pragma once

#include "common/entry_rules.h"
#include "common/texts.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_values.h"

#include <QtGlobal>
#include <array>

// The output stage of the V7537 factory calibration, apart from its window:
// three ranges, each calibrated by two points. The V6203/V7203 have the same
// output stage and the same full-scale captures. A step drives the output with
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

// The check of a meter reading typed for the point: clamped to its bounds,
// shown with three decimals, a text that is no number replaced by the
// substitute with the range the point names.
NumberRule output_reading_rule(const OutputPoint7537& point);

// The step buttons' captions, the labels above or beside them and the tips,
// in the order of the points.
extern const std::array<const char*, 6> kOutputCaptions7537;
extern const std::array<TextPair, 6> kOutputLabels7537;
TextPair output_step_tip(int point);

// The full-scale captures of the four input ranges (1 V, 10 V, 100 V,
// 20 mA) and their tips.
extern const std::array<CaptureStep, 4> kFullScaleCaptures7537;
extern const std::array<const char*, 4> kFullScaleTips7537;
