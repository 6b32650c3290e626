/*
 * Describes as data what a read-out window fetches from each display generation. A plan lists the
 * steps in reading order, each with its word, width, demo value, target, bound and progress mark.
 * For a step, readout_word gives the word to read and readout_bounded turns the value read into
 * the one to store. The plans are constant and shared, so whatever depends on the connected
 * instrument, such as its firmware, is passed in by the caller.
 */
#include "instruments/display/readout_plan.h"

#include "instruments/display/display_values.h"
#include "instruments/display/display_words.h"
#include "instruments/display/display_words_5173.h"

#include <algorithm>

namespace dw = display_words;

namespace {

using T = ReadoutTarget;
using B = ReadoutBound;

// The V6281 and V5281 read the same words; the V6281 reads the limits,
// hystereses and table points with 32 bits.
ReadoutPlan plan_628x(bool wide) {
    // The table words are left at the defaults of ReadoutPlan, 62 and 95. The firmware step has to
    // stay ahead of the response-time step, whose last field makes its word depend on the
    // firmware.
    ReadoutPlan p;
    p.wideTable = wide;
    p.steps = {
        {dw::kFlags, false, 0, T::ConfigWord, B::None, 2},
        {dw::kGain, false, 10000, T::Gain, B::None, 4},
        {dw::kZero, false, 0, T::Zero, B::None, 6},
        {dw::kOutputMin, false, 400, T::OutputMin, B::None, 8},
        {dw::kOutputMax, false, 2000, T::OutputMax, B::None, 10},
        {dw::kLimit1, wide, 500, T::Limit1, B::None, 12},
        {dw::kLimit2, wide, 700, T::Limit2, B::None, 14},
        {dw::kHysteresis1, wide, 5, T::Hysteresis1, B::None, 16},
        {dw::kHysteresis2, wide, 6, T::Hysteresis2, B::None, 18},
        {dw::kFirmware, false, 103, T::Firmware, B::None, 20},
        {dw::kBusAddress, false, 1, T::BusAddress, B::BusAddress, 22},
        {dw::kFilter, false, 4, T::Filter, B::Power, 24},
        {dw::kResponseTime, false, 4, T::ResponseTime, B::Power, 26, true},
        {dw::kOutputDisplayStart, false, 0, T::OutputDisplayStart, B::None, 28},
        {dw::kOutputDisplayEnd, false, 10000, T::OutputDisplayEnd, B::None, 30},
        {dw::kFrequencyFullScale, false, 1000, T::FrequencyFullScale, B::None, 32},
    };
    return p;
}

// Uses its own word map and has no steps for the output range or output display ends. The
// response-time word is fixed here, whatever the firmware, and table points keep the 16-bit
// default.
ReadoutPlan plan_5173() {
    namespace w = display_words_5173;
    ReadoutPlan p;
    p.steps = {
        {w::kFlags, false, 0, T::ConfigWord, B::None, 2},
        {w::kGain, false, 10000, T::Gain, B::None, 4},
        {w::kZero, false, 0, T::Zero, B::None, 6},
        {w::kLimit1, false, 500, T::Limit1, B::None, 8},
        {w::kLimit2, false, 600, T::Limit2, B::None, 10},
        {w::kHysteresis1, false, 5, T::Hysteresis1, B::None, 12},
        {w::kHysteresis2, false, 5, T::Hysteresis2, B::None, 14},
        {w::kFirmware, false, 263, T::Firmware, B::None, 16},
        {w::kBusAddress, false, 1, T::BusAddress, B::BusAddress, 18},
        {w::kFilter, false, 4, T::Filter, B::Power, 20},
        {w::kResponseTime, false, 4, T::ResponseTime, B::Power, 24},
        {w::kFrequencyFullScale, false, 1000, T::FrequencyFullScale, B::FullScale, 26},
    };
    p.tableInWord = w::kTableIn;
    p.tableOutWord = w::kTableOut;
    return p;
}

} // namespace

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const ReadoutPlan& readout_plan_6281() {
    static const ReadoutPlan p = plan_628x(true);
    return p;
}

const ReadoutPlan& readout_plan_5281() {
    static const ReadoutPlan p = plan_628x(false);
    return p;
}

const ReadoutPlan& readout_plan_5173() {
    static const ReadoutPlan p = plan_5173();
    return p;
}

// The firmware matters just for steps with responseWordByFirmware set; for those the caller must
// have read it already.
int readout_word(const ReadoutStep& step, qint32 firmware) {
    return step.responseWordByFirmware ? dw::response_time_word(firmware) : step.word;
}

qint32 readout_bounded(ReadoutBound bound, qint32 value) {
    switch (bound) {
    case ReadoutBound::None:
        break;
    case ReadoutBound::BusAddress:
        return bounded_bus_address(value);
    case ReadoutBound::Power:
        return bounded_power_value(value);
    case ReadoutBound::FullScale:
        // Clamps at both ends: 0 becomes 1, 1000 stays and 5000 becomes 1000.
        return std::clamp(value, 1, 1000);
    }
    return value;
}
