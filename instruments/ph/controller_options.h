#pragma once

#include "instruments/ph/controller_params.h"

#include <span>

// The option pairs of the V6172 window: one frame per flag bit, the option of
// a set bit and the option of a cleared bit.
namespace v6172 {

struct OptionPair {
    int word; // 1: flag word 1 (parameter 2), 2: flag word 2 (parameter 3)
    int bit;
    const char* frame;
    const char* title;
    const char* setName;
    const char* setCaption;
    const char* clearName;
    const char* clearCaption;
    Layout layout;
};

const std::span<const OptionPair> option_pairs();

} // namespace v6172
