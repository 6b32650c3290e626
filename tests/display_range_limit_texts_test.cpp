/*
 * Checks the messages for the four refusals that report an input beyond a voltage or current
 * limit. A table pairs each refusal with its complete German and English text, and the loop
 * compares both along with the common title. A change of wording in the range model therefore has
 * to be made here too.
 */
#include "instruments/display/range_model.h"

#include <gtest/gtest.h>

namespace {

struct LimitText {
    RangeRefusal refusal;
    const char* de;
    const char* en;
};

// The four limits of the input each name their own bound and direction, in
// both languages, under the one title of an impossible input range.
TEST(DisplayRangeLimitTexts, EachLimitNamesItsBoundAndDirection) {
    const LimitText cases[] = {
        {RangeRefusal::VoltageTooLow1V,
         "Einer der Eingangswerte ist zu tief! Minimum -1.05V ist zulässig.",
         "One of the input parameters is to low! Minimum -1.05V is possible."},
        {RangeRefusal::VoltageTooHigh,
         "Einer der Eingangswerte ist zu gross! Maximum 10.5V ist zulässig.",
         "One of the input parameters is to high! Maximum 10.5V is possible."},
        {RangeRefusal::CurrentTooHigh,
         "Einer der Eingangswerte ist zu gross! Maximum 20.50mA ist zulässig.",
         "One of the input parameters is to high! Maximum 20.50mA is possible."},
        {RangeRefusal::CurrentTooLow,
         "Einer der Eingangswerte ist zu tief! Minimum -20.50mA ist zulässig.",
         "One of the input parameters is to low! Minimum -20.50mA is possible."},
    };
    for (const LimitText& c : cases) {
        const RangeMessage m = range_refusal_message(c.refusal);
        EXPECT_EQ(m.text.de, QString::fromUtf8(c.de));
        EXPECT_EQ(m.text.en, QString::fromUtf8(c.en));
        EXPECT_EQ(m.title.de, QStringLiteral("Eingangsbereich nicht möglich!"));
        EXPECT_EQ(m.title.en, QStringLiteral("Input range impossible!"));
    }
    // An accepted range has no message, so an empty text means there is nothing to show.
    EXPECT_TRUE(range_refusal_message(RangeRefusal::None).text.isEmpty());
}

} // namespace
