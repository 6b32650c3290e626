/*
 * Holds the standard signal types and moves them between three forms: the option flags, the ends
 * and full scale in the shared isolating state, and the range word with its table end points.
 * Applying or selecting a type goes from flags or an index to the shared ends; recognition goes
 * back from a stored word and its ends to table indices, touching no shared state. The record
 * functions put a range word and two type codes into g_table_params. Limiting works on tables that
 * are already built, since it takes their ends from points 0 and 32.
 */
#include "instruments/isolating/range_model.h"

#include "common/numbers.h"
#include "common/shared.h"

// The position in this table is the index that selection, the flags and recognition use, so a
// reordering must be carried through all of them. Types that share range bits also share the full
// scale: 0 ... 5V and 0 ... 10V both have 0x10 and 10, so 5 V ends at 5000 of 10000, and 4 mA of
// 20 mA starts at 2000.
const std::array<StandardType, 6> kInputTypes{{
    {"Opt_E0V1", "0 ... 1V", 1, 0x00, 1, 0, 1},
    {"Opt_E0V5", "0 ... 5V", 2, 0x10, 10, 0, 5},
    {"Opt_E0V10", "0 ... 10V", 3, 0x10, 10, 0, 10},
    {"Opt_E0V100", "0 ... 100V", 4, 0x20, 100, 0, 100},
    {"Opt_E0mA20", "0 ... 20mA", 5, 0x30, 20, 0, 20},
    {"Opt_E4mA20", "4 ... 20mA", 6, 0x30, 20, 4, 20},
}};

// There is no 100 V output, so from the current types on the indices differ from the input side: 0
// ... 20mA is 3 here and 4 there.
const std::array<StandardType, 5> kOutputTypes{{
    {"Opt_A0V1", "0 ... 1V", 1, 0, 1, 0, 1},
    {"Opt_A0V5", "0 ... 5V", 2, 1, 10, 0, 5},
    {"Opt_A0V10", "0 ... 10V", 3, 1, 10, 0, 10},
    {"Opt_A0mA20", "0 ... 20mA", 4, 2, 20, 0, 20},
    {"Opt_A4mA20", "4 ... 20mA", 5, 2, 20, 4, 20},
}};

namespace {

template <size_t N>
void apply_types(const std::array<StandardType, N>& types, const std::array<bool, N>& flags,
                 double& full, double& start, double& end) {
    // The word is only added to, never cleared here, so the input and output sides can be applied
    // one after the other into the same word: 0x30 and then 2 give 0x32.
    qint32& word = shared().instrument.g_config_word;
    for (size_t i = 0; i < N; ++i) {
        if (!flags[i])
            continue;
        full = types[i].full;
        start = types[i].start;
        end = types[i].end;
        word |= types[i].rangeBits;
    }
}

void limit_table(std::array<qint32, TableState::kPoints>& table) {
    const qint32 first = table[0];
    const qint32 last = table[32];
    std::array<qint32, TableState::kPoints> out{};
    out[0] = out[1] = first;
    out[31] = out[32] = last;
    // The 30 steps run from point 1 to point 31. With ends 0 and 10000 a step is 333.33: point 2
    // becomes 333, point 16 becomes 5000 and point 30 becomes 9667, before 10000 at points 31 and
    // 32.
    const double step = static_cast<double>(last - first) / 30.0;
    for (int i = 1; i <= 29; ++i)
        out[i + 1] = static_cast<qint32>(round_half_even(step * i + first));
    table = out;
}

// Gives -1 when no flag is set. Taking the last flag matches apply_types, where the last set
// type's ends remain.
template <size_t N> int last_set(const std::array<bool, N>& flags) {
    int found = -1;
    for (size_t i = 0; i < N; ++i)
        if (flags[i])
            found = static_cast<int>(i);
    return found;
}

} // namespace

void apply_input_standard_type() {
    IsolatingState& r = shared().isolating;
    apply_types(kInputTypes, shared().options.g_std_input_types, r.g_in_full, r.g_in_start,
                r.g_in_end);
}

void apply_output_standard_type() {
    IsolatingState& r = shared().isolating;
    apply_types(kOutputTypes, shared().options.g_std_output_types, r.g_out_full, r.g_out_start,
                r.g_out_end);
}

// Sets the flags and ends but leaves g_config_word alone; the type's bits get there through
// apply_input_standard_type. The index must be one of the table's.
void select_input_type(int index) {
    auto& flags = shared().options.g_std_input_types;
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = static_cast<int>(i) == index;
    IsolatingState& r = shared().isolating;
    const StandardType& t = kInputTypes[index];
    r.g_in_full = t.full;
    r.g_in_start = t.start;
    r.g_in_end = t.end;
}

void select_output_type(int index) {
    auto& flags = shared().options.g_std_output_types;
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = static_cast<int>(i) == index;
    IsolatingState& r = shared().isolating;
    const StandardType& t = kOutputTypes[index];
    r.g_out_full = t.full;
    r.g_out_start = t.start;
    r.g_out_end = t.end;
}

void limit_tables() {
    limit_table(shared().tables.g_table_in);
    limit_table(shared().tables.g_table_out);
}

void store_range_code_record() {
    auto& params = shared().tables.g_table_params;
    params[0] = shared().instrument.g_config_word;
    if (const int in = last_set(shared().options.g_std_input_types); in >= 0)
        params[1] = kInputTypes[in].code;
    if (const int out = last_set(shared().options.g_std_output_types); out >= 0)
        params[2] = kOutputTypes[out].code;
}

void store_hardware_range_record(qint32 rangeWord) {
    auto& params = shared().tables.g_table_params;
    params[0] = rangeWord;
    // 1 V, 10 V, 100 V, 20 mA; anything else (a frequency) is read as 1 V.
    switch (rangeWord & 0xF0) {
    // 0x10 and 0x30 each fit two types, and the one that runs from zero to full scale is taken.
    // The word 0x12 therefore stores 0x12, 3 (0 ... 10V) and 4 (0 ... 20mA).
    case 0x10:
        params[1] = kInputTypes[2].code;
        break;
    case 0x20:
        params[1] = kInputTypes[3].code;
        break;
    case 0x30:
        params[1] = kInputTypes[4].code;
        break;
    default:
        params[1] = kInputTypes[0].code;
        break;
    }
    switch (rangeWord & 0x0F) {
    case 1:
        params[2] = kOutputTypes[2].code;
        break;
    case 2:
        params[2] = kOutputTypes[3].code;
        break;
    default:
        params[2] = kOutputTypes[0].code;
        break;
    }
}

StandardRecognition recognise_standard_range(qint32 rangeWord, qint32 in0, qint32 in32, qint32 out0,
                                             qint32 out32, RangeGeneration generation) {
    StandardRecognition r;
    // The highest word that the two tables can form is 0x32, which is 50. From here on nonStandard
    // is only ORed, so a later match cannot clear it.
    r.nonStandard = generation == RangeGeneration::V6203 && rangeWord > 60;
    const bool fullEnds = in0 == 0 && in32 == 10000;
    switch (rangeWord & 0xF0) {
    case 0x10:
        // 5000 is half of the 10 V full scale. The end point alone picks the type; a start other
        // than 0 keeps index 1 but marks the range as not standard.
        if (in32 == 5000) {
            r.input = 1;
            r.nonStandard |= in0 != 0;
        } else {
            r.input = 2;
            r.nonStandard |= !fullEnds;
        }
        break;
    case 0x20:
        r.input = 3;
        r.nonStandard |= !fullEnds;
        break;
    case 0x30:
        // Here the start picks the type, since both current ranges end at full scale. A start of
        // 1000 still gives the 4 ... 20mA index, with nonStandard set because it is not 2000.
        if (in0 == 0) {
            r.input = 4;
            r.nonStandard |= in32 != 10000;
        } else {
            r.input = 5;
            r.nonStandard |= in0 != 2000 || in32 != 10000;
        }
        break;
    default:
        r.input = 0;
        r.nonStandard |= !fullEnds;
        break;
    }
    const bool outFull = out0 == 0 && out32 == 10000;
    // Same choices as on the input side. For example, word 0x12 with input ends 0 and 5000 and
    // output ends 2000 and 10000 gives input 1, output 4 and a standard range.
    switch (rangeWord & 0x0F) {
    case 1:
        if (out32 == 5000) {
            r.output = 1;
            r.nonStandard |= out0 != 0;
        } else {
            r.output = 2;
            r.nonStandard |= !outFull;
        }
        break;
    case 2:
        if (out0 == 0) {
            r.output = 3;
            r.nonStandard |= out32 != 10000;
        } else {
            r.output = 4;
            r.nonStandard |= out0 != 2000 || out32 != 10000;
        }
        break;
    default:
        r.output = 0;
        r.nonStandard |= !outFull;
        break;
    }
    return r;
}
