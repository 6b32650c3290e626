#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The range model of the isolating amplifiers (V7537, V6203/V7203): the range
// word (input code in bits 4 to 7, output code in bits 0 to 3), the standard
// signal types that g_std_input_types / g_std_output_types select, and the
// table forms that every range window writes. The support points are in
// 1/100 % of the hardware full scale of their side (10000 = full scale).
//
// Both generations use StandardType and the two type tables,
// apply_input_standard_type, apply_output_standard_type, limit_tables,
// select_input_type / select_output_type and the range records. The tables
// themselves go to the instrument with write_curve_table
// (link/table_transfer.h).

// The two generations differ in a few rules (recognition, frequency bounds,
// box texts); where they do, the caller names its generation.
enum class RangeGeneration { V6203, V7537 };

struct StandardType {
    const char* option;  // the option button that names the type
    const char* caption; // its caption, the same in both languages
    int code;            // the type code stored with a curve table file
    int rangeBits;       // ORed into the range word
    double full;         // hardware full scale
    double start;
    double end;
};

// 0..1 V, 0..5 V, 0..10 V, 0..100 V, 0..20 mA, 4..20 mA
extern const std::array<StandardType, 6> kInputTypes;
// 0..1 V, 0..5 V, 0..10 V, 0..20 mA, 4..20 mA
extern const std::array<StandardType, 5> kOutputTypes;

// Sets g_in_full/start/end from the set flags of g_std_input_types and ORs
// their range bits into g_config_word (which the caller clears first). With
// several flags set the bits add up and the last type's ends stay; with none
// nothing changes.
void apply_input_standard_type();
// The same over g_std_output_types into g_out_full/start/end.
void apply_output_standard_type();

// Makes exactly one type of a side current: its flag alone set, and the
// side's ends and full scale those of the type.
void select_input_type(int index);
void select_output_type(int index);

// Rebuilds both shared tables from their points 0 and 32: points 0 and 1 the
// start, 31 and 32 the end, 30 equal steps between (halves to even), so the
// output never leaves the entered ends.
void limit_tables();

// The range-code record stored with a curve table file: element 0 the range
// word g_config_word, elements 1 and 2 the type codes of the current standard
// types (the last set flag of each side; a side without one keeps its
// element).
void store_range_code_record();

// The range record of tables built for a hardware range rather than a
// standard type (a special range): element 0 the range word, elements 1 and 2
// the codes of the full-scale types of its hardware ranges (a frequency input
// as 0..1 V), whose percent encoding is the plain 100 p.
void store_hardware_range_record(qint32 rangeWord);

// What a stored range word and its end points say about the standard types.
struct StandardRecognition {
    int input = 0;  // index into kInputTypes
    int output = 0; // index into kOutputTypes
    bool nonStandard = false;
};

// The standard types that a stored range is closest to. Input codes other
// than 0x10 to 0x30 and output codes other than 1 and 2 count as the 1 V
// range; end points other than the type's are not a standard range. On a
// V6203 a range word above 60 (frequency and temperature inputs) is never a
// standard range; on a V7537 a frequency range from 0 Hz to its end frequency
// has the ends of 0..1 V and passes.
StandardRecognition recognise_standard_range(qint32 rangeWord, qint32 in0, qint32 in32, qint32 out0,
                                             qint32 out32,
                                             RangeGeneration generation = RangeGeneration::V6203);
