/*
 * Checks how a text of baud rate, parity, data bits and stop bits becomes line settings, and how
 * long one character then takes on the line. Accepted texts are compared as whole settings values,
 * refused ones must give an empty optional. The timing test feeds parsed settings into
 * character_ns, so a parser failure shows up there too.
 */
#include "link/line_settings.h"

#include <gtest/gtest.h>

namespace {

using P = LineSettings::Parity;
using S = LineSettings::StopBits;

struct Good {
    const char* text;
    LineSettings want;
};

TEST(LineSettings, UnderstoodTexts) {
    const Good cases[] = {
        {"9600,N,8,1", {9600, P::None, 8, S::One}},
        {"19200,N,8,1", {19200, P::None, 8, S::One}},
        {"57600,E,7,2", {57600, P::Even, 7, S::Two}},
        {"300,O,5,1.5", {300, P::Odd, 5, S::OneAndHalf}},
        {"38400,M,6,1", {38400, P::Mark, 6, S::One}},
        {"110,S,8,2", {110, P::Space, 8, S::Two}},
    };
    for (const Good& c : cases) {
        const auto got = parse_line_settings(QString::fromLatin1(c.text));
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
    }
}

TEST(LineSettings, RefusedTexts) {
    // Fields are neither trimmed nor guessed: a blank at either end, "1.0" for "1" or a two-letter
    // parity refuses the whole text. Data bits 4 and 9 lie just outside the accepted 5 to 8, and
    // 9999999999 does not fit into 32 bits.
    const char* cases[] = {"",
                           "9600",
                           "9600,N,8",
                           "9600,N,8,1,1",
                           "0,N,8,1",
                           "-9600,N,8,1",
                           "96x0,N,8,1",
                           "9600,X,8,1",
                           "9600,NN,8,1",
                           "9600,N,4,1",
                           "9600,N,9,1",
                           "9600,N,8,3",
                           "9600,N,8,1.0",
                           " 9600,N,8,1",
                           "9600,N,8,1 ",
                           "9600;N;8;1",
                           "9600,,8,1",
                           "9999999999,N,8,1"};
    for (const char* text : cases)
        EXPECT_FALSE(parse_line_settings(QString::fromLatin1(text)).has_value()) << text;
}

TEST(LineSettings, CharacterTimeCountsEveryBitOfTheFrame) {
    // A frame is one start bit, the data bits, a parity bit unless parity is N, and the stop bits.
    // For "9600,N,8,1" that is 10 bits, and 10 / 9600 s is 1041666.67 ns, so the expected 1041666
    // shows that the fraction is cut off, not rounded.
    const struct {
        const char* text;
        qint64 ns;
    } cases[] = {
        {"9600,N,8,1", 1'041'666},   // 10 bits
        {"9600,E,8,1", 1'145'833},   // 11 bits
        {"19200,N,7,2", 520'833},    // 10 bits
        {"300,O,5,1.5", 28'333'333}, // 8.5 bits
        {"38400,N,8,2", 286'458},    // 11 bits
    };
    for (const auto& c : cases) {
        const auto line = parse_line_settings(QString::fromLatin1(c.text));
        ASSERT_TRUE(line.has_value()) << c.text;
        EXPECT_EQ(character_ns(*line), c.ns) << c.text;
    }
}

} // namespace
