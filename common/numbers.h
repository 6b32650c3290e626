#pragma once

#include <QString>
#include <QtGlobal>

// Rounding works on the number as it is written in decimal (15 significant
// digits), so that 2.675 x 100 gives 267.5 and not 267.4999...

// value x 10^decimals as a whole number, halves to the even neighbour: the rule
// of every conversion of an engineering value into an instrument's scaled integer.
qint64 scale_to_int(double value, int decimals = 0);
inline qint64 round_half_even(double value) {
    return scale_to_int(value, 0);
}

// value x 10^decimals as a whole number, halves away from zero: the rule of a
// formatted number.
qint64 scale_to_int_away(double value, int decimals = 0);
inline qint64 round_half_away(double value) {
    return scale_to_int_away(value, 0);
}

// The value with exactly `decimals` digits after ".", halves away from zero
// (12.345 with 2 decimals gives "12.35").
QString format_fixed(double value, int decimals);

// The value in a display pattern, the way the module windows show their
// numbers ("##0.#0", "0.###0", "####0"):
//  - after ".": each "#" or "0" is one decimal at most; a "0" forces its
//    decimal and every decimal before it ("##0.#0": two decimals always,
//    "0.#": one when it is not 0);
//  - before ".": each "0" is an integer digit always shown (leading zeros),
//    a "#" one shown only when significant; more integer digits than the
//    pattern has are shown all the same ("##0" with 1234 gives "1234"), and
//    a pattern without a "0" there shows no lone "0" ("#.##" with 0.5 gives ".5",
//    with 0 "0");
//  - no point after the last digit ("###0.#" with 4 gives "4");
//  - rounded to the shown decimals with halves away from zero; a value that
//    rounds to zero carries no sign.
// Other characters are not part of these patterns and are left out.
QString format_pattern(double value, const QString& pattern);

// Scaled parts shown with `decimals` digits: parts / 10^decimals ("1234", 2 gives "12.34").
QString format_parts(qint64 parts, int decimals);

// The value in its shortest plain decimal form, as numbers are quoted inside
// message texts: no exponent, no trailing zeros, 15 significant digits
// (-19.99, 100, 0.5).
QString format_plain(double value);
