#pragma once

#include "common/texts.h"

#include <QString>
#include <QtGlobal>

// The V5362 limit switch as its windows see it: numbered 16-bit words, the
// flags word and the two input amplifiers that can be fitted, with the unit
// in which each shows its input values.
namespace v5362 {

constexpr qint32 kIdentity = 0x5362;

namespace word {
constexpr int kIdentity = 0;
constexpr int kFlags = 1;
constexpr int kPt100Zero = 2;        // converter counts, captured with "A0"
constexpr int kPt100FullScale = 3;   // "A3"
constexpr int kCurrentZero = 4;      // "A1"
constexpr int kCurrentFullScale = 5; // "A4"
constexpr int kOutput4mA = 6;        // input value at which the output gives 4 mA
constexpr int kOutput20mA = 7;       // ... and 20 mA
constexpr int kInterference = 8;     // interference compensation, 0 off, 1 on
constexpr int kLimit1 = 10;
constexpr int kLimit2 = 11;
constexpr int kHysteresis1 = 12;
constexpr int kHysteresis2 = 13;
constexpr int kOutputCode0mA = 14;  // sent with "A2"
constexpr int kOutputCode20mA = 15; // sent with "A5"
constexpr int kGainTrim = 16;
constexpr int kZeroTrim = 17;
} // namespace word

// Bits of the flags word; the program gives no other bit a meaning.
constexpr qint32 kCurrentInputBit = 0x10;
constexpr qint32 kRelay1InvertedBit = 0x400;
constexpr qint32 kRelay2InvertedBit = 0x800;

// The word numbers the limit switch windows write their working values through
// (the limit-contact context of the shared values).
void set_limit_word_numbers();

// One of the two input amplifiers. Input values (words 6, 7 and 10 to 13) are
// integers in input units; the amplifier decides how many make one unit shown.
struct Amplifier {
    bool current = false; // the current input (%); else the Pt100 input (°C)

    // Input units per unit shown: 100 per %, 62.5 per °C.
    double factor() const { return current ? 100.0 : 62.5; }
    // The bounds of every input value, in input units.
    qint32 lower() const { return current ? -2500 : 0; }
    qint32 upper() const { return 10000; }
    // The bounds shown, as they read: -25.0 and 100.0 %, or 0.0 and 160.0 °C.
    double shown_lower() const;
    double shown_upper() const;
    // The smallest distance between the 4 mA and the 20 mA value, shown units.
    double smallest_span() const { return current ? 5.0 : 8.0; }
    // The hysteresis typed into a field: one input unit up to half the
    // distance between the bounds (62.5 % or 80.0 °C).
    double smallest_hysteresis() const { return 1.0 / factor(); }
    double largest_hysteresis() const;
    // The largest hysteresis taken over from the instrument (4999).
    qint32 largest_read_hysteresis() const { return upper() / 2 - 1; }

    // "%" or "°C" in the sentence that names the range.
    TextPair unit_text() const;
};

Amplifier amplifier_of(qint32 flags);

// A value shown (or typed) to input units: times the factor, halves to even
// (0.125 % is 12, 0.1 °C is 6).
qint32 to_units(double shown, const Amplifier& a);
// Input units shown: a value or bound with one decimal ("##0.0"), a
// hysteresis with two ("##0.#0").
QString value_text(qint32 units, const Amplifier& a);
QString hysteresis_text(qint32 units, const Amplifier& a);

// A value read from the instrument brought into its range without a message:
// a limit or span value into the bounds, a hysteresis under the read ceiling
// first and then over 1.
qint32 loaded_value(qint32 read, const Amplifier& a);
qint32 loaded_hysteresis(qint32 read, const Amplifier& a);

// The flags word to write: the bits as they stand, the amplifier bit as given
// and the two relay inversions as ticked.
qint32 flags_to_write(qint32 flags, const Amplifier& a, bool relay1Inverted, bool relay2Inverted);

} // namespace v5362
