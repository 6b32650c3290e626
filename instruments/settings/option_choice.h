#pragma once

#include <span>

// One option button of a choice of codes: its name, its caption (the same in
// both languages) and the code it stands for.
struct OptionChoice {
    const char* option;
    const char* caption;
    int code;
};

// The position of the choice with that code, or -1.
int choice_index(std::span<const OptionChoice> choices, int code);
