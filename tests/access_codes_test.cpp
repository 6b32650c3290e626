/*
 * Checks which spellings of an access code are accepted and which window belongs to each code. The
 * first test looks at the variants derived from a configured code. The fixture then stores codes
 * of its own in the settings, against which typed texts are matched.
 */
#include "app/access_codes.h"

#include "common/settings.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace {

using Config::AccessCode;

TEST(AccessCodes, VariantsFollowTheConfiguredCode) {
    // Without the flag a code yields two spellings, all capitals and all small letters. With it
    // comes a third, a capital first letter followed by small ones. The configured spelling
    // q4321R77 is itself not among the results.
    EXPECT_EQ(access_code_variants(QStringLiteral("x1234"), false),
              (QStringList{QStringLiteral("X1234"), QStringLiteral("x1234")}));
    EXPECT_EQ(access_code_variants(QStringLiteral("q4321R77"), true),
              (QStringList{QStringLiteral("Q4321R77"), QStringLiteral("q4321r77"),
                           QStringLiteral("Q4321r77")}));
}

class AccessCodeMatch : public DyroTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already use the store.
        DyroTest::SetUp();
        // Codes of this test only, so the test does not depend on the shipped ones.
        const QString s = QStringLiteral("Service");
        store->save(s, QStringLiteral("CodeV6195"), QStringLiteral("K1111"));
        // Stored in small letters, yet W2222 must match as well. The same five characters begin
        // the three longer codes, so a match on the beginning alone would mix them up.
        store->save(s, QStringLiteral("CodeV5653"), QStringLiteral("w2222"));
        store->save(s, QStringLiteral("CodeV5653V8_22"), QStringLiteral("W2222h822"));
        store->save(s, QStringLiteral("CodeV5653V8_12"), QStringLiteral("W2222H812"));
        store->save(s, QStringLiteral("CodeV5653V5"), QStringLiteral("W2222H5"));
        store->save(s, QStringLiteral("CodeV6307"), QStringLiteral("L3333"));
    }
};

// The whole text has to match, and nothing is trimmed: a blank before or after a code refuses it,
// as does a missing or an extra digit. w2222H822 is refused because no variant joins a small first
// letter to a capital H.
TEST_F(AccessCodeMatch, AcceptsExactlyTheAllowedSpellings) {
    const struct {
        const char* typed;
        std::optional<AccessCode> code;
    } cases[] = {
        {"K1111", AccessCode::V6195},
        {"k1111", AccessCode::V6195},
        {"W2222", AccessCode::V5653},
        {"w2222", AccessCode::V5653},
        {"W2222H822", AccessCode::V5653_V8_22Bit},
        {"w2222h822", AccessCode::V5653_V8_22Bit},
        {"W2222h822", AccessCode::V5653_V8_22Bit},
        {"W2222H812", AccessCode::V5653_V8_12Bit},
        {"W2222h812", AccessCode::V5653_V8_12Bit},
        {"w2222h5", AccessCode::V5653_V5},
        {"W2222h5", AccessCode::V5653_V5},
        {"L3333", AccessCode::V6307},
        {"l3333", AccessCode::V6307},
        // refused
        {"", std::nullopt},
        {"K1111 ", std::nullopt},
        {" K1111", std::nullopt},
        {"w2222H822", std::nullopt},
        {"W2222H82", std::nullopt},
        {"W2222h5 ", std::nullopt},
        {"K11111", std::nullopt},
        {"K1112", std::nullopt},
    };
    // The typed text is printed with a mismatch, as the loop goes on to the later cases.
    for (const auto& c : cases)
        EXPECT_EQ(match_access_code(QString::fromLatin1(c.typed)), c.code) << c.typed;
}

TEST_F(AccessCodeMatch, EachCodeNamesItsWindow) {
    EXPECT_EQ(access_code_window(AccessCode::V6195), QStringLiteral("Frm_6195_initialisieren"));
    EXPECT_EQ(access_code_window(AccessCode::V5653), QStringLiteral("Frm_5653Waegezelle"));
    EXPECT_EQ(access_code_window(AccessCode::V5653_V8_22Bit),
              QStringLiteral("Frm_5653Init_V8_22Bit"));
    EXPECT_EQ(access_code_window(AccessCode::V5653_V8_12Bit),
              QStringLiteral("Frm_5653Init_V8_12Bit"));
    EXPECT_EQ(access_code_window(AccessCode::V5653_V5), QStringLiteral("Frm_5653Init_V5"));
    EXPECT_EQ(access_code_window(AccessCode::V6307), QStringLiteral("Frm_6307Initialisieren"));
    EXPECT_TRUE(access_code_modeless(AccessCode::V5653));
    EXPECT_FALSE(access_code_modeless(AccessCode::V6307));
}

} // namespace
