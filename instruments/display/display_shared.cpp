/*
 * Moves the configuration values between the shared state and a DisplayConfiguration, and prepares
 * the shared limit context for its dialog. Saving gathers the values with
 * configuration_from_shared() and puts them into the parameter block; loading spreads them out
 * again with configuration_to_shared(). These two must stay mirror images, or a value would be
 * lost between saving and loading. Nothing here talks to the instrument.
 */
#include "instruments/display/display_shared.h"

#include "common/numbers.h"
#include "common/shared.h"
#include "instruments/display/display_words.h"

#include <algorithm>

namespace dw = display_words;

// Tells the shared limit context which words hold the flags, limits and hystereses. The arguments
// are plain word numbers, so their order is what assigns them.
void set_limit_words() {
    shared().limits.set_word_numbers(dw::kFlags, dw::kLimit1, dw::kLimit2, dw::kHysteresis1,
                                     dw::kHysteresis2);
}

// Returns the shared context itself, not a copy, so what the caller writes into it is what the
// dialog finds. The hysteresis lock is cleared so that an earlier setting does not carry over.
LimitDialogContext& limit_context_for_dialog(int responseTimeWord) {
    LimitDialogContext& c = shared().limits;
    c.g_hysteresis_locked = false;
    set_limit_words();
    c.g_contact_response_time_addr = responseTimeWord;
    return c;
}

// Takes the value as the instrument's word gives it. Only the two output ends are scaled, from
// hundredths: 2000 is stored as 20.0.
void store_readout_value(ReadoutTarget target, qint32 value) {
    DisplayConfigState& d = shared().display;
    switch (target) {
    case ReadoutTarget::ConfigWord:
        shared().instrument.g_config_word = value;
        break;
    case ReadoutTarget::Gain:
        d.g_gain_value = value;
        break;
    case ReadoutTarget::Zero:
        d.g_zero_offset = value;
        break;
    case ReadoutTarget::OutputMin:
        shared().output.g_output_min = value / 100.0;
        break;
    case ReadoutTarget::OutputMax:
        shared().output.g_output_max = value / 100.0;
        break;
    case ReadoutTarget::Limit1:
        shared().limits.g_limit1 = value;
        break;
    case ReadoutTarget::Limit2:
        shared().limits.g_limit2 = value;
        break;
    case ReadoutTarget::Hysteresis1:
        shared().limits.g_limit_hyst1 = value;
        break;
    case ReadoutTarget::Hysteresis2:
        shared().limits.g_limit_hyst2 = value;
        break;
    case ReadoutTarget::Firmware:
        shared().instrument.g_firmware_version = value;
        break;
    case ReadoutTarget::BusAddress:
        d.g_bus_address = value;
        break;
    case ReadoutTarget::Filter:
        shared().instrument.g_display_filter = value;
        break;
    case ReadoutTarget::ResponseTime:
        shared().limits.g_contact_response_time = value;
        break;
    case ReadoutTarget::OutputDisplayStart:
        d.g_output_display_start = value;
        break;
    case ReadoutTarget::OutputDisplayEnd:
        d.g_output_display_end = value;
        break;
    case ReadoutTarget::FrequencyFullScale:
        d.g_freq_full_scale = value;
        break;
    }
}

// The flags come from g_config_word, not from a window's own copy. The firmware version is not
// among the values.
DisplayConfiguration configuration_from_shared() {
    const DisplayConfigState& d = shared().display;
    DisplayConfiguration c;
    c.flags = shared().instrument.g_config_word;
    c.zero = d.g_zero_offset;
    c.gain = d.g_gain_value;
    c.outputDisplayStart = d.g_output_display_start;
    c.outputDisplayEnd = d.g_output_display_end;
    c.limit1 = shared().limits.g_limit1;
    c.limit2 = shared().limits.g_limit2;
    c.hysteresis1 = shared().limits.g_limit_hyst1;
    c.hysteresis2 = shared().limits.g_limit_hyst2;
    c.filter = shared().instrument.g_display_filter;
    c.busAddress = d.g_bus_address;
    c.responseTime = shared().limits.g_contact_response_time;
    c.frequencyFullScale = d.g_freq_full_scale;
    // Back to hundredths, as the word holds them: 4.0 becomes 400.
    c.outputMin100 = static_cast<qint32>(scale_to_int(shared().output.g_output_min, 2));
    c.outputMax100 = static_cast<qint32>(scale_to_int(shared().output.g_output_max, 2));
    return c;
}

// Copies no more than the smaller of the two sizes. A shorter input leaves the rest of the block
// as it was, and a longer one is cut.
void store_parameter_block(std::span<const qint32> elements) {
    auto& params = shared().tables.g_table_params;
    std::copy_n(elements.begin(), std::min(elements.size(), params.size()), params.begin());
}

// Must run before the range fields are filled, which take the filter and frequency full scale from
// the shared state.
void configuration_to_shared(const DisplayConfiguration& c) {
    DisplayConfigState& d = shared().display;
    shared().instrument.g_config_word = c.flags;
    d.g_zero_offset = c.zero;
    d.g_gain_value = c.gain;
    d.g_output_display_start = c.outputDisplayStart;
    d.g_output_display_end = c.outputDisplayEnd;
    shared().limits.g_limit1 = c.limit1;
    shared().limits.g_limit2 = c.limit2;
    shared().limits.g_limit_hyst1 = c.hysteresis1;
    shared().limits.g_limit_hyst2 = c.hysteresis2;
    shared().instrument.g_display_filter = c.filter;
    d.g_bus_address = c.busAddress;
    shared().limits.g_contact_response_time = c.responseTime;
    d.g_freq_full_scale = c.frequencyFullScale;
    // The divisor is 100.0 so that fractions survive: 1050 becomes 10.5.
    shared().output.g_output_min = c.outputMin100 / 100.0;
    shared().output.g_output_max = c.outputMax100 / 100.0;
}
