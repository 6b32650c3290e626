#include "common/shared.h"
#include "link/ascii_frame.h"
#include "link/table_transfer.h"
#include "support/pty_link_fixture.h"

#include <QElapsedTimer>
#include <vector>

namespace {

using Fault = SimInstrument::Fault;

constexpr int kFirstWord = 20;
constexpr int kReads = 12;

// A value no other word of the test holds, so a reply taken for the wrong
// read shows at once.
qint32 value_of(int address) {
    return 1000 + 37 * address;
}

// Line noise on the replies of a 9600-baud line: the production port on a pty
// paced at the line's speed both ways, the simulated instrument behind it.
class PtyLinkNoiseTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        connect_line(5, PtyPeer::Options{.baud = PtyPeer::kInstrumentBaud});
        LinkTiming& t = link().timing();
        t.reply_ms = 150;
        t.calibration_reply_ms = 150;
        for (int a = kFirstWord; a < kFirstWord + kReads; ++a)
            sim.setWord(a, value_of(a));
    }

    struct Read {
        int address;
        bool ok;
        qint32 value;
    };

    // Back-to-back reads of different words, each reply value as it came.
    std::vector<Read> read_words() {
        std::vector<Read> out;
        for (int a = kFirstWord; a < kFirstWord + kReads; ++a) {
            shared().link.g_reply_value = -4711;
            const bool ok = link().read_word(a, 0);
            out.push_back({a, ok, shared().link.g_reply_value});
        }
        return out;
    }

    // Every read returned its own word's value; none failed, since the
    // noise stops long before ten attempts are used up.
    void expect_own_values(const std::vector<Read>& reads) {
        for (const Read& r : reads) {
            EXPECT_TRUE(r.ok) << "word " << r.address;
            if (r.ok) {
                EXPECT_EQ(r.value, value_of(r.address))
                    << "word " << r.address << " returned the value of another word";
            }
        }
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
};

struct NoiseRow {
    const char* name;
    QByteArray burst;
    int position;            // in the reply: 0 in front, n after n characters, -1 behind
    std::vector<int> frames; // the frames (in the instrument's order) whose replies it hits
    friend void PrintTo(const NoiseRow& r, std::ostream* os) { *os << r.name; }
};

class NoiseBursts : public PtyLinkNoiseTest, public ::testing::WithParamInterface<NoiseRow> {};

TEST_P(NoiseBursts, EveryReadReturnsItsOwnWord) {
    const NoiseRow& row = GetParam();
    if (!row.burst.isEmpty())
        sim.setNoise(row.burst, row.position);
    else
        sim.setNoise(QByteArrayLiteral("\r\n!T2:RE\x00\xff"
                                       "0A"),
                     row.position);
    int next = 0;
    for (int frame : row.frames) {
        if (frame > next)
            sim.injectFault(Fault::Clean, frame - next);
        sim.injectFault(Fault::NoiseBurst);
        next = frame + 1;
    }
    expect_own_values(read_words());
    EXPECT_EQ(sim.pendingFaults(), 0) << "every burst went on the line";
    // A select that needed a second attempt is sent once more.
    EXPECT_LE(sim.frames().size(), 2 * kReads + 2 * int(row.frames.size()))
        << "at most one more attempt and one more select for each reply that noise hit";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, NoiseBursts,
    ::testing::Values(
        // 12 characters in front of three replies in a row
        NoiseRow{"InFrontOfThreeReplies", {}, 0, {2, 3, 4}},
        NoiseRow{"InFrontOfEveryOtherReply", {}, 0, {1, 3, 5, 7, 9}},
        NoiseRow{"InsideTheDataFrame", {}, 5, {1, 3, 5}},
        NoiseRow{"BetweenDataFrameAndAcknowledgement", {}, 11, {1, 3}},
        NoiseRow{"InsideTheAcknowledgement", {}, 15, {1, 3, 5}},
        // behind a reply: between it and the next frame's reply
        NoiseRow{"BehindTheReplies", {}, -1, {0, 1, 2, 3, 4, 5}},
        NoiseRow{"PartOfAnAcknowledgementBehind", ":RETORE2F\r", -1, {1, 2, 3}},
        NoiseRow{"StartOfADataFrameInFront", "!T21234", 0, {1, 2, 3}},
        NoiseRow{"LongBurstInFront", QByteArray(40, '\xff'), 0, {3}},
        // as long as a frame and starting like one: counted from the end, the
        // reply's acknowledgement would be left for the next attempt
        NoiseRow{"FrameLongStartInFront", "!" + QByteArray(10, '~'), 0, {2, 3, 4}}),
    [](const ::testing::TestParamInfo<NoiseRow>& info) { return info.param.name; });

TEST_F(PtyLinkNoiseTest, RandomNoiseNeverShiftsAReply) {
    sim.setRandomNoise(25, 12, 0x5EED);
    std::vector<Read> reads;
    for (int round = 0; round < 3; ++round) {
        const std::vector<Read> r = read_words();
        reads.insert(reads.end(), r.begin(), r.end());
    }
    expect_own_values(reads);
    EXPECT_GE(sim.noisyReplies(), 5) << "the noise reached the line";
}

TEST_F(PtyLinkNoiseTest, LongWordsKeepTheirOwnValues) {
    for (int a = kFirstWord; a < kFirstWord + 4; ++a)
        sim.setLongWord(a, 100000 * a + a);
    sim.setNoise(QByteArrayLiteral("\r\n!T4:RE\x00\xff"
                                   "0A"),
                 0);
    sim.injectFault(Fault::NoiseBurst, 3);
    for (int a = kFirstWord; a < kFirstWord + 4; ++a) {
        shared().link.g_reply_value = -4711;
        ASSERT_TRUE(link().read_long(a, 0)) << a;
        EXPECT_EQ(shared().link.g_reply_value, 100000 * a + a) << a;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Words written while noise is on the line hold what was written, each
// read back from its own word.
TEST_F(PtyLinkNoiseTest, CurveTableGoesThroughAfterNoise) {
    TableState& t = shared().tables;
    for (int i = 0; i < TableState::kPoints; ++i) {
        t.g_table_in[i] = 10 * i - 150;
        t.g_table_out[i] = 2000 - 7 * i;
    }
    sim.injectFault(Fault::NoiseBurst, 3);
    sim.setRandomNoise(10, 12, 0xC0FFEE);
    QList<int> points;
    const CurveTransferResult result = write_curve_table({.progress = [&](int i) { points << i; }});
    ASSERT_TRUE(result.ok()) << "failed at point " << result.failedPoint;
    EXPECT_EQ(points.size(), TableState::kPoints);
    EXPECT_EQ(result.failedPoint, -1);
    for (int i = 0; i < TableState::kPoints; ++i) {
        EXPECT_EQ(sim.word(62 + i), t.g_table_in[i]) << i;
        EXPECT_EQ(sim.word(95 + i), t.g_table_out[i]) << i;
    }
    EXPECT_GT(sim.noisyReplies(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// After a garbled reply the rest of it is let through before the frame goes
// out again: the repeated frame leaves the program only once the line has
// been quiet, never while the old reply is still coming.
TEST_F(PtyLinkNoiseTest, RepeatedFrameWaitsForTheOldReplyToEnd) {
    // A long burst inside the data frame: 62 characters of reply, of which the
    // first 22 are no reply at all.
    constexpr int kBurst = 40;
    sim.setNoise(QByteArray(kBurst, '~'), 5);
    sim.injectFault(Fault::Clean);
    sim.injectFault(Fault::NoiseBurst);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> readFramesAt; // when each "T2" reached the instrument
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        readFramesAt.push_back(clock.nsecsElapsed());
        return std::nullopt;
    });
    ASSERT_TRUE(link().read_word(kFirstWord, 0));
    EXPECT_EQ(shared().link.g_reply_value, value_of(kFirstWord));
    EXPECT_EQ(shared().link.g_attempt, 2);
    EXPECT_EQ(shared().link.g_last_error_text,
              QStringLiteral("Fehler Daten Kommunikation korrupt"));
    ASSERT_EQ(readFramesAt.size(), 2u);
    // The garbled reply ends 62 characters after the first frame came; the
    // quiet wait and the 11 characters of the repeated frame follow.
    const qint64 charNs = PtyPeer::byteNs(PtyPeer::kInstrumentBaud);
    const qint64 quietNs = (link().timing().quiet_min_ms - 1) * 1'000'000LL;
    EXPECT_GE(readFramesAt[1] - readFramesAt[0], (22 + kBurst + 11) * charNs + quietNs);
    EXPECT_EQ(sim.frames().size(), 3);
}

} // namespace
