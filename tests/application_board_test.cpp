/*
 * Checks the calculations behind the application board without a serial line: the command table,
 * the conversion of typed numbers into bytes, the decoding of replies, the calibration and the
 * limits on typed readings. The calibration tests start from initial_texts(), change a few fields
 * and compare the resulting codes, mostly by way of codes_of(); the refusal test calls
 * calibrate_board() itself to look at the message. Replies are built byte by byte with the
 * big-endian helpers, so the expected offsets and widths stand in the tests.
 */
#include "instruments/modules/application_board.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

namespace {

// The fields are filled by position: first six codes, then the six readings, both in the order 0,
// 20, 250 and 5000 nA, 10 and 100 degrees. Each reading equals its nominal value, so calibrating
// with these texts changes nothing; a test alters just the fields it is about.
BoardCalibrationInput initial_texts() {
    return {"250",  "180",   "44250",  "44580",  "235",  "5750",
            "0.00", "20.00", "250.00", "5000.0", "42.0", "1.74"};
}

// Unwraps a calibration that is expected to succeed. A refusal is recorded with ADD_FAILURE() and
// empty codes are returned, because the fatal ASSERT macros cannot be used in a function that
// returns a value. The caller's comparisons therefore still run.
BoardCodes codes_of(const BoardCalibrationInput& in) {
    const auto result = calibrate_board(in);
    if (const auto* refusal = std::get_if<BoardRefusal>(&result)) {
        ADD_FAILURE() << refusal->text.toStdString();
        return {};
    }
    return std::get<BoardCodes>(result);
}

} // namespace

TEST(ApplicationBoard, CommandsCarryTheirLengthsStylesAndReplies) {
    const struct {
        BoardCommand c;
        const char* command;
        int length;
        BoardStyle style;
        int threshold;
        const char* reply;
    } cases[] = {
        {board::kSet0nA, "S042", 10, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSet20nA, "S044", 10, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSet250nA, "S043", 10, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSet5000nA, "S045", 10, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSet10C, "S040", 8, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSet100C, "S041", 8, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kOutput, "S047", 10, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kPt1000Point, "S053", 7, BoardStyle::EchoDiscard, 0, nullptr},
        {board::kSampleRate, "S133", 10, BoardStyle::FlushFirst, 11, nullptr},
        {board::kFactoryReset, "S502", 38, BoardStyle::FlushFirst, 11, nullptr},
        {board::kGetPt1000, "G054", 6, BoardStyle::EchoDiscard, 0, "g054"},
        {board::kGetMagnitude, "G517", 6, BoardStyle::FlushFirst, 19, "g517"},
        {board::kGetO2, "G100", 6, BoardStyle::FlushFirst, 107, "g100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_STREQ(c.c.command, c.command);
        EXPECT_EQ(c.c.length, c.length);
        EXPECT_EQ(c.c.style, c.style);
        // The threshold is compared just for this style; the 0 in the EchoDiscard rows is a filler
        // and is not checked.
        if (c.style == BoardStyle::FlushFirst) {
            EXPECT_EQ(c.c.threshold, c.threshold);
        }
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null differs from any text.
        // A row with nullptr thus demands that the command names no reply.
        EXPECT_STREQ(c.c.reply, c.reply);
    }
    // These 32 blanks fit the length 38 of S502 above, where the G commands, at length 6, set the
    // base: 6 + 32 = 38.
    EXPECT_EQ(board_factory_reset_data(), QByteArray(32, ' '));
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range is checked after
// rounding, so 32767.5 becomes 32768 and is refused. Both widths are signed, which is why 40000 is
// refused at 16 bits although it would fit an unsigned word, and -1 goes out as FFFFFFFF.
TEST(ApplicationBoard, CodesAreRoundedHalvesToEvenAndKeptInsideTheirWidth) {
    const struct {
        const char* text;
        CodeWidth width;
        std::optional<qint64> code;
        const char* bytes;
    } cases[] = {
        {"250", CodeWidth::Bits32, 250, "000000FA"},
        {"44250", CodeWidth::Bits32, 44250, "0000ACDA"},
        {"2.5", CodeWidth::Bits32, 2, "00000002"},
        {"3.5", CodeWidth::Bits32, 4, "00000004"},
        {"-1", CodeWidth::Bits32, -1, "FFFFFFFF"},
        {"2147483647", CodeWidth::Bits32, 2147483647, "7FFFFFFF"},
        {"2147483648", CodeWidth::Bits32, std::nullopt, ""},
        {"-2147483648", CodeWidth::Bits32, -2147483648LL, "80000000"},
        {"235", CodeWidth::Bits16, 235, "00EB"},
        {"32767", CodeWidth::Bits16, 32767, "7FFF"},
        {"32767.5", CodeWidth::Bits16, std::nullopt, ""},
        {"-32768", CodeWidth::Bits16, -32768, "8000"},
        {"40000", CodeWidth::Bits16, std::nullopt, ""},
        {"", CodeWidth::Bits16, std::nullopt, ""},
        {"12a", CodeWidth::Bits32, std::nullopt, ""},
        {"1e30", CodeWidth::Bits32, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto code = board_code(QString::fromUtf8(c.text), c.width);
        EXPECT_EQ(code, c.code);
        // A refused text has no code to convert, so the bytes column is left empty in those rows.
        if (code) {
            EXPECT_EQ(board_code_bytes(*code, c.width), hex(c.bytes));
        }
    }
}

TEST(ApplicationBoard, SampleRateGoesInSinglePrecision) {
    EXPECT_EQ(board_single_bytes("1200.0"), hex("44960000"));
    // 0.1 has no exact single-precision form; the last byte is CD rather than CC because the value
    // is rounded to the nearest one, not cut off.
    EXPECT_EQ(board_single_bytes("0.1"), hex("3DCCCCCD"));
    EXPECT_EQ(board_single_bytes("-2"), hex("C0000000"));
    EXPECT_EQ(board_single_bytes("abc"), std::nullopt);
    EXPECT_EQ(board_single_bytes("1e39"), std::nullopt); // beyond single precision
}

TEST(ApplicationBoard, Pt1000ReadOut) {
    // The order of the parts is the layout under test: three 16-bit words, a single and another
    // 16-bit word, 12 bytes in all. The 50 degree target is the middle between the zero and
    // hundred values plus 20; here half of 3499 - 261 is 1619. The alpha text drops the zero
    // before the point.
    const QByteArray data = be16(261) + be16(3499) + be16(1880) + single(0.25f) + be16(16);
    const Pt1000Readout r = pt1000_readout(data);
    EXPECT_EQ(r.zero, "261");
    EXPECT_EQ(r.hundred, "3499");
    EXPECT_EQ(r.adValue, "1880");
    EXPECT_EQ(r.alpha, ".25");
    EXPECT_EQ(r.integration, "16");
    EXPECT_EQ(r.target50, "1900"); // 261 + 1619 + 20
    EXPECT_EQ(
        pt1000_readout(be16(260) + be16(3501) + be16(0) + single(1.5f) + be16(65535)).target50,
        "1900.5");
    // The words are unsigned, so 65535 must not turn into -1. With the hundred value below the
    // zero value the half difference is negative: (1 - 65535) / 2 = -32767.
    const Pt1000Readout big =
        pt1000_readout(be16(65535) + be16(1) + be16(0) + single(12.345f) + be16(0));
    EXPECT_EQ(big.zero, "65535");
    EXPECT_EQ(big.alpha, "12.35");
    EXPECT_EQ(big.target50, "32788"); // 65535 - 32767 + 20
}

TEST(ApplicationBoard, MagnitudesInMillionsAndTheirOverflow) {
    const auto r = magnitude_readout(be32(95'123'456) + be32(35'000'000));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->magnitudeR, "95.123E6");
    EXPECT_EQ(r->magnitudeF, "35.000E6");
    EXPECT_EQ(magnitude_text(0), "0.000E6");
    // The largest accepted value, 2147.483647 million, is rounded to three decimals and not cut
    // off, hence 2147.484.
    EXPECT_EQ(magnitude_text(0x7FFFFFFF), "2147.484E6");
    // A value with the top bit set refuses the whole read-out, whether it stands in the first or
    // the second place, even if the other value is good.
    EXPECT_FALSE(magnitude_readout(be32(0x80000000) + be32(1)));
    EXPECT_FALSE(magnitude_readout(be32(1) + be32(0xFFFFFFFF)));
    EXPECT_FALSE(magnitude_readout(be32(1))); // too short
}

TEST(ApplicationBoard, O2ReadOutTakesPhiTmAndTb) {
    // 56 bytes hold 14 singles. The three values sit at indexes 9, 12 and 13, that is at byte
    // offsets 36, 48 and 52, so the last one ends exactly with the data. Each replace() swaps four
    // bytes for four, which keeps the later offsets in place.
    QByteArray data(56, '\0');
    data.replace(36, 4, single(42.1234f));
    data.replace(48, 4, single(25.0f));
    data.replace(52, 4, single(-0.5f));
    const O2Readout r = o2_readout(data);
    EXPECT_FLOAT_EQ(r.phi, 42.1234f);
    EXPECT_FLOAT_EQ(r.tm, 25.0f);
    EXPECT_FLOAT_EQ(r.tb, -0.5f);
    EXPECT_EQ(r.phiText, "42.123");
    EXPECT_EQ(r.tmText, "25.000");
    // Three decimals are kept, but the zero before the point is dropped, also behind a minus sign.
    EXPECT_EQ(r.tbText, "-.500");
}

TEST(ApplicationBoard, CalibrationWithTheInitialTextsKeepsEveryCode) {
    const BoardCodes c = codes_of(initial_texts());
    EXPECT_EQ(c.c0, 250);
    EXPECT_EQ(c.c20, 180);
    EXPECT_EQ(c.c250, 44250);
    EXPECT_EQ(c.c5000, 44580);
    // An empty optional means that the NTC code is to stay as it is; the nA codes, in contrast,
    // are present even when unchanged.
    EXPECT_FALSE(c.c10);
    EXPECT_FALSE(c.c100);
}

TEST(ApplicationBoard, CalibrationCodesOfTheNanoampPairs) {
    // A reading above its nominal value lowers its code and one below raises it. Reading 1.0
    // instead of 0 takes the first code from 250 to 74, and 251.5 instead of 250 takes 44250 to
    // 43986. Reading 19.5 instead of 20 lifts 180 to 184, and 5010 instead of 5000 takes 44580 to
    // 44491.
    BoardCalibrationInput in = initial_texts();
    in.r0 = "1.0";
    in.r250 = "251.5";
    in.r20 = "19.5";
    in.r5000 = "5010";
    const BoardCodes c = codes_of(in);
    EXPECT_EQ(c.c0, 74);
    EXPECT_EQ(c.c250, 43986);
    EXPECT_EQ(c.c20, 184);
    EXPECT_EQ(c.c5000, 44491);
}

// The readings 41.75 and 42.25 still lie inside the band and leave the 10 degree code empty, as
// 1.727 and 1.753 do for the 100 degree code. At 41.7 the code is present although its number,
// 235, equals the starting one: outside the band a code is given even if it did not move. The two
// codes are judged apart, so one can be set while the other stays empty.
TEST(ApplicationBoard, NtcCodesMoveOnlyOutsideTheirBand) {
    const struct {
        const char* r10;
        const char* r100;
        std::optional<qint64> c10;
        std::optional<qint64> c100;
    } cases[] = {
        {"41.7", "1.74", 235, std::nullopt},
        {"42.6", "1.74", 238, std::nullopt},
        {"41.75", "1.74", std::nullopt, std::nullopt},
        {"42.25", "1.74", std::nullopt, std::nullopt},
        {"42.0", "1.70", std::nullopt, 5642},
        {"42.0", "1.80", std::nullopt, 5911},
        {"42.0", "1.727", std::nullopt, std::nullopt},
        {"42.0", "1.753", std::nullopt, std::nullopt},
        {"39", "1.49", 226, 5076},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.r10) + " " + c.r100);
        BoardCalibrationInput in = initial_texts();
        in.r10 = c.r10;
        in.r100 = c.r100;
        const BoardCodes codes = codes_of(in);
        EXPECT_EQ(codes.c10, c.c10);
        EXPECT_EQ(codes.c100, c.c100);
    }
}

// Equal codes or equal readings within a pair, 0 with 250 nA or 20 with 5000 nA, give no line to
// calculate with. The codes are compared as rounded numbers: 180.4 becomes 180 and so equals the
// 20 nA code. The changes are lambdas without captures, which convert to the plain function
// pointer in the table.
TEST(ApplicationBoard, CalibrationRefusesWhatItCannotSend) {
    const struct {
        const char* what;
        void (*change)(BoardCalibrationInput&);
        const char* mentions;
    } cases[] = {
        {"equal low codes", [](BoardCalibrationInput& in) { in.c250 = "250"; }, "250nA"},
        {"equal low readings", [](BoardCalibrationInput& in) { in.r250 = "0"; }, "0nA"},
        {"equal high codes", [](BoardCalibrationInput& in) { in.c5000 = "180.4"; }, "5000nA"},
        {"equal high readings", [](BoardCalibrationInput& in) { in.r20 = "5000"; }, "20nA"},
        {"nA code beyond 32 bits",
         [](BoardCalibrationInput& in) {
             // Both codes fit 32 bits as typed, the larger being 47 below the limit of 2147483647,
             // so board_code() alone would accept them.
             in.c0 = "2147483000";
             in.c250 = "2147483600";
             in.r0 = "-3";
         },
         "2147483"},
        {"NTC 10 code beyond 16 bits", [](BoardCalibrationInput& in) { in.c10 = "32766"; }, "10C"},
        {"NTC 100 code beyond 16 bits",
         [](BoardCalibrationInput& in) {
             // 32700 still fits 16 bits as typed; the reading of 2 lies above the band and moves
             // the code up past 32767.
             in.c100 = "32700";
             in.r100 = "2";
         },
         "100C"},
        {"a code that is no number", [](BoardCalibrationInput& in) { in.c20 = "x"; },
         "Eichwert 20nA"},
        {"a reading that is no number", [](BoardCalibrationInput& in) { in.r10 = ""; }, "10C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardCalibrationInput in = initial_texts();
        in.r10 = "45"; // moves the 10 degree code up by 11
        // Runs after r10 is set, so that the last case can replace the 45 with an empty text. The
        // 45 is what carries 32766 past the 16-bit limit in the NTC 10 case: 32766 + 11 = 32777.
        c.change(in);
        const auto result = calibrate_board(in);
        const auto* refusal = std::get_if<BoardRefusal>(&result);
        // Fatal, because the pointer is used on the next line; a case that is wrongly accepted
        // ends the test here.
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->text.contains(QString::fromUtf8(c.mentions)))
            << refusal->text.toStdString();
    }
}

// An accepted text stays exactly as typed, so 3 is not rewritten as 3.00, while a refused one
// gives way to the nominal value of its field. Text that is no number is replaced as well, but
// without a message. The hint about the switch belongs to the rows for readings 0 and 2.
TEST(ApplicationBoard, ReadingChecksReplaceWithTheFallback) {
    const QString high = QStringLiteral("Der Wert ist zu hoch, er wird angepasst.");
    const QString low = QStringLiteral("Der Wert ist zu tief, er wird angepasst.");
    const QString hint = QStringLiteral(" Schalterstellung auf nA Testbox überprüfen.");
    const struct {
        int reading;
        const char* typed;
        const char* shown;
        NumberCheck::Outcome outcome;
        QString box;
    } cases[] = {
        {0, "3", "3", NumberCheck::Outcome::Accepted, {}},
        {0, "-3.01", "0.00", NumberCheck::Outcome::Below, low + hint},
        {0, "3.5", "0.00", NumberCheck::Outcome::Above, high + hint},
        {0, "", "0.00", NumberCheck::Outcome::NotANumber, {}},
        {1, "9.99", "20.00", NumberCheck::Outcome::Below, low},
        {1, "30", "30", NumberCheck::Outcome::Accepted, {}},
        {2, "260.1", "250.00", NumberCheck::Outcome::Above, high + hint},
        {2, "240", "240", NumberCheck::Outcome::Accepted, {}},
        {3, "5000.0x", "5000.00", NumberCheck::Outcome::NotANumber, {}},
        {3, "5500.1", "5000.00", NumberCheck::Outcome::Above, high},
        {4, "41.75", "41.75", NumberCheck::Outcome::Accepted, {}},
        {4, "38.9", "42.0", NumberCheck::Outcome::Below, low},
        {4, "45.01", "42.0", NumberCheck::Outcome::Above, high},
        {5, "1.49", "1.49", NumberCheck::Outcome::Accepted, {}},
        {5, "1.48", "1.74", NumberCheck::Outcome::Below, low},
        {5, "2.01", "1.74", NumberCheck::Outcome::Above, high},
    };
    for (const auto& c : cases) {
        // The first column of the table is the position in this array, so reordering the array
        // would pair the rows with the wrong limits.
        const BoardReading& r = kBoardReadings[c.reading];
        SCOPED_TRACE(std::string(r.field) + " " + c.typed);
        NumberCheck outcome;
        EXPECT_EQ(board_reading_text(QString::fromUtf8(c.typed), r, &outcome),
                  QString::fromUtf8(c.shown));
        EXPECT_EQ(outcome.outcome, c.outcome);
        const NumberRule rule = board_reading_rule(r);
        // An empty text here stands for the silent replacement of input that is no number.
        EXPECT_TRUE(rule.invalidText.isEmpty());
        EXPECT_EQ(rule.adjustTitle, "Wertanpassen");
        EXPECT_EQ(rule.adjustIcon, PromptIcon::Information);
        // The box column is compared just with the message that belongs to the outcome; rows that
        // are accepted or hold no number leave it empty.
        if (c.outcome == NumberCheck::Outcome::Below) {
            EXPECT_EQ(rule.belowText, c.box);
        }
        if (c.outcome == NumberCheck::Outcome::Above) {
            EXPECT_EQ(rule.aboveText, c.box);
        }
    }
}
