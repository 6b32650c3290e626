/*
 * Lists the V5307 range choices and swaps range codes into a configuration word, leaving its other
 * bits untouched.
 */
#include "instruments/conductivity/v5307_ranges.h"

#include "instruments/conductivity/conductive_range_codes.h"

const std::array<OptionChoice, 11> kV5307Ranges =
    conductive_range_choices<11>(&ConductiveRangeCode::captionV5307);

qint32 with_v5307_range(qint32 config, int code) {
    return (config & ~kV5307RangeMask) | (code & kV5307RangeMask);
}
