/*
 * Keeps the main window's position and size within the screen; on 20000 twips the upper limit is
 * 19000.
 */
#include "app/main_placement.h"

#include "common/numbers.h"

namespace {
constexpr int kMinimumExtent = 2000;
}

int ninety_five_percent(int screenExtent) {
    return static_cast<int>(round_half_even(0.95 * screenExtent));
}

int corrected_edge(int edge, int screenExtent) {
    return edge < 0 || edge > 0.95 * screenExtent ? 0 : edge;
}

int corrected_extent(int extent, int screenExtent) {
    // Tested first, so the minimum wins on a tiny screen: 1950 on 2000 gives 2000, not 1900.
    if (extent < kMinimumExtent)
        return kMinimumExtent;
    if (extent > 0.95 * screenExtent)
        return ninety_five_percent(screenExtent);
    return extent;
}

int extent_to_save(int extent, int screenExtent) {
    return extent == screenExtent ? ninety_five_percent(extent) : extent;
}
