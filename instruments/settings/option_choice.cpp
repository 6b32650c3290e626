/*
 * Finds a code in a list; of duplicates the first one wins.
 */
#include "instruments/settings/option_choice.h"

int choice_index(std::span<const OptionChoice> choices, int code) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].code == code)
            return static_cast<int>(i);
    return -1;
}
