#include "common/shared.h"
#include "link/link.h"
#include "support/pty_link_fixture.h"

namespace {

using Fault = SimInstrument::Fault;

constexpr int kFastBaud = 115200;
constexpr int kReplyMs = 200; // each phase; margin for a loaded machine
// Past the three phases of an attempt, within the one more phase the link
// waits after it.
constexpr int kWithinLateWaitMs = 3 * kReplyMs + kReplyMs * 55 / 100;
// Past that wait as well.
constexpr int kPastLateWaitMs = 4 * kReplyMs + kReplyMs / 2;

// The link over a real terminal device, paced at a fast line's speed, against
// an instrument that holds chosen replies past the link's three reply phases
// while it refuses garbled requests with the device error. A late reply must
// never answer a later request: a read returns its own word, a write lands in
// its own word.
class LateReplyPty : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        connect_line(5, {.baud = kFastBaud});
        ASSERT_TRUE(port.setSettings(QStringLiteral("115200,N,8,1")));
        link().timing().reply_ms = kReplyMs;
    }

    // Every late reply held `ms` from the end of its frame.
    void hold(int ms) { sim.setLateHold(ms, ms); }

    // The address of the last select the instrument executed before its
    // last frame of `command`; -1 when there is none.
    int selected_before_last(const QString& command) const {
        const QList<SimFrame> frames = sim.frames();
        qsizetype last = frames.size() - 1;
        while (last >= 0 && frames[last].command != command)
            --last;
        for (qsizetype i = last - 1; i >= 0; --i)
            if (frames[i].valid && frames[i].command == QLatin1String("T0"))
                return frames[i].value;
        return -1;
    }
};

struct HoldRow {
    const char* name;
    int holdMs;
    friend void PrintTo(const HoldRow& r, std::ostream* os) { *os << r.name; }
};

class LateReadReply : public LateReplyPty, public ::testing::WithParamInterface<HoldRow> {};

// The read of word 74 times out once and its reply comes late; the select of
// word 75 reaches the instrument garbled, which refuses it and answers late as
// well. Word 74's late data frame and acknowledgement arrive while the link
// waits for the select's acknowledgement: taken for it, the read of "75"
// would read word 74 again.
TEST_P(LateReadReply, TheNextReadReturnsItsOwnWord) {
    sim.setLongWord(74, 740074);
    sim.setLongWord(75, 750075);
    hold(GetParam().holdMs);
    sim.injectFault(Fault::Clean);                              // select 74
    sim.injectFault(Fault::LateReply);                          // read 74: comes late
    sim.injectFault(Fault::Clean);                              // read 74 again
    sim.injectFault({Fault::GarbledRequest, Fault::LateReply}); // select 75: refused, late

    shared().link.g_reply_value = -1;
    ASSERT_TRUE(link().read_long(74, 0));
    EXPECT_EQ(shared().link.g_reply_value, 740074);
    shared().link.g_reply_value = -1;
    ASSERT_TRUE(link().read_long(75, 0));
    EXPECT_EQ(shared().link.g_reply_value, 750075) << "the read of word 75 returned word 74";
    EXPECT_EQ(selected_before_last(QStringLiteral("T4")), 75);
    EXPECT_EQ(sim.lateReplies(), 2);
    EXPECT_EQ(sim.garbledRequests(), 1);
    EXPECT_EQ(sim.pendingFaults(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Holds, LateReadReply,
                         ::testing::Values(
                             // The link waits for it after the attempt that timed out.
                             HoldRow{"WithinTheLateWait", kWithinLateWaitMs},
                             // It comes during the select: an acknowledgement-only command never
                             // takes a reception that holds a data frame.
                             HoldRow{"PastTheLateWait", kPastLateWaitMs}),
                         [](const ::testing::TestParamInfo<HoldRow>& info) {
                             return info.param.name;
                         });

// A curve transfer writes word 82, whose first write is acknowledged late,
// then word 115, which an earlier failed run already left at 7000. The select
// of 115 reaches the instrument garbled while 82's late acknowledgement
// arrives: taken for the select, the write of 7000 would land in word 82 and
// the read-back of 115 would still find 7000.
TEST_F(LateReplyPty, AWriteAfterAGarbledSelectLandsInItsOwnWord) {
    sim.setWord(82, 1111);
    sim.setWord(115, 7000);
    hold(kWithinLateWaitMs);
    sim.injectFault(Fault::Clean);                              // select 82
    sim.injectFault(Fault::LateReply);                          // write 82: acknowledged late
    sim.injectFault(Fault::Clean);                              // write 82 again
    sim.injectFault({Fault::GarbledRequest, Fault::LateReply}); // select 115: refused, late

    ASSERT_TRUE(link().write_word(82, 5000));
    ASSERT_TRUE(link().write_word(115, 7000));
    shared().link.g_reply_value = -2001;
    ASSERT_TRUE(link().read_word(115, 0));
    EXPECT_EQ(shared().link.g_reply_value, 7000);
    EXPECT_EQ(sim.word(82), 5000) << "the write of word 115 landed in word 82";
    EXPECT_EQ(sim.word(115), 7000);
    for (const SimWrite& w : sim.writes())
        EXPECT_EQ(w.address, w.value == 7000 ? 115 : 82) << w.value;
    EXPECT_EQ(sim.garbledRequests(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A 32-bit write whose acknowledgements come late, as a busy instrument gives
// them: the first attempt's within the wait after it, the second's past it,
// the third's before the select of the next word, which reaches the
// instrument garbled and is refused late. Taken for the third attempt, the
// second's acknowledgement would leave the third's to answer the select, and
// the next word's value would land in word 31 while word 32 is never written.
TEST_F(LateReplyPty, AnAcknowledgementOwedToAnEarlierAttemptNeverAnswersTheNextSelect) {
    sim.setLongWord(31, 0);
    sim.setLongWord(32, 0);
    sim.setLateHolds({kReplyMs * 35 / 10, kReplyMs * 45 / 10, kReplyMs, 4 * kReplyMs});
    sim.injectFault(Fault::Clean);                              // select 31
    sim.injectFault(Fault::LateReply, 3);                       // write 31, three attempts
    sim.injectFault({Fault::GarbledRequest, Fault::LateReply}); // select 32: refused, late

    ASSERT_TRUE(link().write_long(31, 131));
    ASSERT_TRUE(link().write_long(32, 132));
    EXPECT_EQ(sim.longWord(31), 131);
    EXPECT_EQ(sim.longWord(32), 132) << "word 32 was never written";
    for (const SimWrite& w : sim.writes())
        EXPECT_EQ(w.address, w.value - 100)
            << "the value " << w.value << " landed in word " << w.address;
    EXPECT_EQ(sim.lateReplies(), 4);
    EXPECT_EQ(sim.garbledRequests(), 1);
    EXPECT_EQ(sim.pendingFaults(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// An acknowledgement later than the link waits for an owed reply is a line
// fault; should it still come, just as the next select reaches the
// instrument garbled, that select is sent again rather than trusted.
TEST_F(LateReplyPty, ASelectAfterAReplyWrittenOffIsSentAgain) {
    sim.setWord(82, 1111);
    sim.setWord(115, 2222);
    const int boundMs = link().timing().owed_reply_phases * kReplyMs;
    sim.setLateHolds({boundMs + kReplyMs, 2 * kReplyMs});
    sim.injectFault(Fault::Clean);                              // select 82
    sim.injectFault(Fault::LateReply);                          // write 82: past the bound
    sim.injectFault(Fault::Clean);                              // write 82 again
    sim.injectFault({Fault::GarbledRequest, Fault::LateReply}); // select 115: refused, late

    ASSERT_TRUE(link().write_word(82, 5000));
    ASSERT_TRUE(link().write_word(115, 7000));
    EXPECT_EQ(sim.word(82), 5000) << "the write of word 115 landed in word 82";
    EXPECT_EQ(sim.word(115), 7000);
    for (const SimWrite& w : sim.writes())
        EXPECT_EQ(w.address, w.value == 7000 ? 115 : 82) << w.value;
    EXPECT_EQ(sim.garbledRequests(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
