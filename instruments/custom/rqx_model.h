#pragma once

#include "instruments/calibration/calibration_values.h"

// The RQX analog interface: each of its two current outputs is driven with
// the codes 1500 and 3500 for its two readings, and corrected to the codes of
// 0 and 20 mA.
namespace rqx {

constexpr OutputSetPoints kDrive{1500, 3500};

// The codes of 0 and 20 mA from an output's readings at its two drive codes
// (output_correction: equal readings or a code outside 0 to 65535 give none).
inline OutputCorrection output_codes(double readingMin, double readingMax) {
    return output_correction(kDrive, readingMin, readingMax, 0.0, 20.0);
}

} // namespace rqx
