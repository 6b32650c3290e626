/*
 * Feeds command frames to a SimInstrument through receive() and checks the bytes it transmits, the
 * log it keeps and the state it ends in. Replies come from the event loop, so a test sends first,
 * then calls waitFor() with the total number of bytes due, and then compares. Acknowledgements,
 * device errors and data frames are 11 bytes each; a read (T2) gives a data frame and an
 * acknowledgement, 22 bytes in all. Injected faults are used up one entry per request, in order.
 */
#include "support/sim_instrument.h"

#include "link/ascii_frame.h"
#include "support/link_texts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Fault = SimInstrument::Fault;

class SimInstrumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connected before waitFor() adds its own slot; Qt calls slots in the order they were
        // connected, so `line` has already grown when waitFor() measures it.
        QObject::connect(&sim, &SimInstrument::transmit, [this](const QByteArray& bytes) {
            chunks << bytes;
            line += bytes;
        });
    }
    // Runs events until `n` bytes are on the line (or `ms` passed). A plain
    // event loop, so that the instrument's pacing timers fire on time.
    bool waitFor(qsizetype n, int ms = 1000) {
        // `n` counts from the last clear of `line`, not from this call: after waitFor(11), a wait
        // for 22 more bytes is waitFor(33). Bytes already there must end the wait at once, since
        // no further signal may come.
        if (line.size() >= n)
            return true;
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        // `loop` is the context object of the connection and the timer, so both end with it and a
        // late timeout cannot reach a loop that is gone.
        QObject::connect(&sim, &SimInstrument::transmit, &loop, [&] {
            if (line.size() >= n)
                loop.quit();
        });
        loop.exec();
        return line.size() >= n;
    }

    SimInstrument sim;
    QList<QByteArray> chunks;
    QByteArray line;
};

TEST_F(SimInstrumentTest, AnswersLaterNeverInsideReceive) {
    sim.receive(build_command_frame("T7", 0, false));
    EXPECT_TRUE(line.isEmpty());
    ASSERT_TRUE(waitFor(11));
    EXPECT_EQ(line, kAck);
}

TEST_F(SimInstrumentTest, AssemblesFramesFromAnyPieces) {
    const QByteArray bytes = build_command_frame("T0", 0x21, false) +
                             build_command_frame("T1", -5, false) +
                             build_command_frame("T2", 0, false);
    for (char c : bytes)
        sim.receive(QByteArray(1, c));
    ASSERT_TRUE(waitFor(11 + 11 + 22));
    EXPECT_EQ(sim.commands(), QStringList({"T0 0021", "T1 FFFB", "T2 0000"}));
    EXPECT_EQ(line, kAck + kAck + build_data_frame("T2", -5, false) + kAck);
    ASSERT_EQ(sim.writes().size(), 1);
    EXPECT_EQ(sim.writes().front().address, 0x21);
    EXPECT_EQ(sim.writes().front().value, -5);
}

TEST_F(SimInstrumentTest, SixteenBitWritesKeepTheLowHalfOfAWord) {
    sim.setLongWord(2, 0x12345678);
    EXPECT_EQ(sim.word(2), 0x5678);
    sim.receive(build_command_frame("T0", 2, false) + build_command_frame("T1", 0x7FFF, false));
    ASSERT_TRUE(waitFor(22));
    // The write replaces the whole word: the upper half 0x1234 is gone, not kept as 0x12347FFF.
    EXPECT_EQ(sim.longWord(2), 0x7FFF);
}

TEST_F(SimInstrumentTest, BrokenFramesGetTheDeviceErrorAndAreLogged) {
    sim.receive(":T00005B8\r\n");      // wrong checksum
    sim.receive(":T0zz05B7\r\n");      // no hex digits
    sim.receive("noise:T7000000\r\n"); // noise before the start is skipped
    ASSERT_TRUE(waitFor(33));
    EXPECT_EQ(line, QByteArray(kDeviceErrorFrame) + kDeviceErrorFrame + kDeviceErrorFrame);
    ASSERT_EQ(sim.frames().size(), 3);
    EXPECT_FALSE(sim.frames()[0].valid);
    // The log holds the frame from its colon on, without the noise. Its reply is a device error
    // too, the third in `line`.
    EXPECT_EQ(sim.frames()[2].raw, QByteArray(":T7000000\r\n"));
    EXPECT_EQ(sim.selectedAddress(), 0);
}

TEST_F(SimInstrumentTest, HandlersOverrideAndFallBack) {
    sim.onCommand("A1", [this](const SimFrame& f) -> std::optional<SimReply> {
        if (f.value == 0)
            return std::nullopt; // built-in: acknowledged
        sim.setWord(100, f.value * 2);
        return SimReply::data(f.value * 2, "A1");
    });
    sim.receive(build_command_frame("A1", 0, false));
    ASSERT_TRUE(waitFor(11));
    sim.receive(build_command_frame("A1", 21, false));
    // 33 in total: the first acknowledgement, then the handler's data frame and the
    // acknowledgement that follows it.
    ASSERT_TRUE(waitFor(33));
    EXPECT_EQ(line, kAck + build_data_frame("A1", 42, false) + kAck);
    EXPECT_EQ(sim.word(100), 42);
}

TEST_F(SimInstrumentTest, FaultsApplyToTheNextRepliesInOrder) {
    sim.setStrayCharacter('#');
    sim.injectFault(Fault::NoAnswer);
    sim.injectFault(Fault::StrayCharacter);
    sim.injectFault(Fault::DeviceError);
    sim.injectFault(Fault::BadChecksum);
    EXPECT_EQ(sim.pendingFaults(), 4);
    sim.receive(build_command_frame("T0", 1, false)); // lost, not executed
    sim.receive(build_command_frame("T0", 2, false));
    sim.receive(build_command_frame("T0", 3, false)); // refused, not executed
    sim.receive(build_command_frame("T7", 0, false));
    sim.receive(build_command_frame("T7", 0, false));
    // The lost request adds no bytes, the stray character one before its acknowledgement; refused,
    // bad-checksum and fault-free replies bring 11 each, 45 in all.
    ASSERT_TRUE(waitFor(1 + 11 + 11 + 11 + 11));
    EXPECT_EQ(line, "#" + kAck + kDeviceErrorFrame + ":RETORE20\r\n" + kAck);
    // The request with the stray character was still executed, so its address 2 stands; the later
    // T0 with address 3 was refused and changed nothing.
    EXPECT_EQ(sim.selectedAddress(), 2);
    EXPECT_EQ(sim.pendingFaults(), 0);
    EXPECT_EQ(sim.frames().size(), 5);
}

TEST_F(SimInstrumentTest, SplitReplyComesInTwoChunksWithAGap) {
    sim.setSplit(4, 20);
    sim.injectFault(Fault::SplitReply);
    sim.receive(build_command_frame("T7", 0, false));
    ASSERT_TRUE(waitFor(4));
    QElapsedTimer gap;
    gap.start();
    ASSERT_TRUE(waitFor(11));
    // The clock starts only after the first chunk has been seen, so part of the 20 ms may be over
    // by then; 15 leaves room for that.
    EXPECT_GE(gap.elapsed(), 15);
    EXPECT_EQ(chunks, QList<QByteArray>({":RET", "ORE2F\r\n"}));
}

TEST_F(SimInstrumentTest, ReplyDelayAndLineSpeedPaceTheBytes) {
    sim.setReplyDelay(10);
    sim.setLineSpeed(9600); // about 1.04 ms per character
    QElapsedTimer clock;
    clock.start();
    sim.receive(build_command_frame("T2", 0, false));
    ASSERT_TRUE(waitFor(22));
    // never earlier than the 22nd byte is due; a late timer may merge chunks
    EXPECT_GE(clock.elapsed(), 10 + 21);
    EXPECT_EQ(line, build_data_frame("T2", 0, false) + kAck);
}

TEST_F(SimInstrumentTest, SlowBytesArePaced) {
    sim.setSlowByteInterval(2);
    sim.injectFault(Fault::SlowBytes);
    QElapsedTimer clock;
    clock.start();
    sim.receive(build_command_frame("T7", 0, false));
    ASSERT_TRUE(waitFor(11));
    EXPECT_GE(clock.elapsed(), 20); // the 11th byte is due after 10 intervals
    EXPECT_EQ(line, kAck);
}

TEST_F(SimInstrumentTest, NoiseBurstsGoWhereTheyAreSet) {
    const QByteArray data = build_data_frame("T2", 0, false);
    // Positions count bytes of the whole 22-byte reply: 5 falls inside the data frame, 11 between
    // the two frames, and both -1 and 99 put the burst at the end.
    const struct {
        int position;
        QByteArray line;
    } cases[] = {
        {0, "xyz" + data + kAck},  {5, data.left(5) + "xyz" + data.mid(5) + kAck},
        {11, data + "xyz" + kAck}, {-1, data + kAck + "xyz"},
        {99, data + kAck + "xyz"},
    };
    for (const auto& c : cases) {
        line.clear();
        sim.setNoise("xyz", c.position);
        // Takes up the first request's turn in the fault queue, so the burst falls on the second
        // reply.
        sim.injectFault(Fault::Clean);
        sim.injectFault(Fault::NoiseBurst);
        sim.receive(build_command_frame("T2", 0, false)); // as it is
        sim.receive(build_command_frame("T2", 0, false)); // with the burst
        ASSERT_TRUE(waitFor(2 * 22 + 3)) << c.position;
        EXPECT_EQ(line, data + kAck + c.line) << c.position;
    }
}

TEST_F(SimInstrumentTest, RandomNoiseRepeatsWithItsSeed) {
    QList<QByteArray> runs;
    QList<int> hits;
    for (int run = 0; run < 2; ++run) {
        line.clear();
        const int before = sim.noisyReplies();
        sim.setRandomNoise(50, 6, 1234);
        for (int i = 0; i < 20; ++i)
            sim.receive(build_command_frame("T7", 0, false));
        // 341 bytes, one more than 20 replies with 6 noise bytes each can reach, so the wait lasts
        // its full 200 ms and late bytes still land in this run; the result is ignored for that
        // reason.
        waitFor(20 * 11 + 20 * 6 + 1, 200); // everything the replies can carry
        runs << line;
        hits << sim.noisyReplies() - before;
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(hits[0], hits[1]);
    EXPECT_GT(hits[0], 0);
    EXPECT_LT(hits[0], 20);
    EXPECT_GE(runs[0].size(), 20 * 11 + hits[0]);
    EXPECT_LE(runs[0].size(), 20 * 11 + 6 * hits[0]);
}

TEST_F(SimInstrumentTest, GarbledRequestIsLoggedRefusedAndNotExecuted) {
    sim.injectFault(Fault::GarbledRequest);
    sim.receive(build_command_frame("T0", 0x75, false));
    sim.receive(build_command_frame("T0", 0x76, false));
    ASSERT_TRUE(waitFor(22));
    EXPECT_EQ(line, QByteArray(kDeviceErrorFrame) + kAck);
    ASSERT_EQ(sim.frames().size(), 2);
    EXPECT_FALSE(sim.frames()[0].valid);
    // The checksum B0 still belongs to 0075, which is why 1075 is refused.
    EXPECT_EQ(sim.frames()[0].raw, QByteArray(":T01075B0\r\n")); // one digit changed
    EXPECT_EQ(sim.selectedAddress(), 0x76);
    EXPECT_EQ(sim.garbledRequests(), 1);
}

// A late reply is held from the end of its frame; the replies after it do
// not wait for it.
TEST_F(SimInstrumentTest, LateReplyIsOvertakenByTheNextOne) {
    sim.setWord(4, 44);
    sim.setLateHold(60, 60);
    sim.injectFault(Fault::Clean);
    sim.injectFault(Fault::LateReply);
    QElapsedTimer clock;
    clock.start();
    sim.receive(build_command_frame("T0", 4, false));
    sim.receive(build_command_frame("T2", 0, false)); // held
    sim.receive(build_command_frame("T7", 0, false));
    ASSERT_TRUE(waitFor(22));
    EXPECT_LT(clock.elapsed(), 60);
    ASSERT_TRUE(waitFor(44));
    EXPECT_GE(clock.elapsed(), 60);
    EXPECT_EQ(line, kAck + kAck + build_data_frame("T2", 44, false) + kAck);
    EXPECT_EQ(sim.lateReplies(), 1);
}

// Holds chosen reply by reply, in the order the late replies come; then the
// late hold again.
TEST_F(SimInstrumentTest, LateRepliesTakeTheirHoldsInOrder) {
    sim.setWord(0, 44); // the word selected
    sim.setLateHold(0, 0);
    sim.setLateHolds({60, 20});
    sim.injectFault(Fault::LateReply, 3);
    QElapsedTimer clock;
    clock.start();
    sim.receive(build_command_frame("T2", 0, false)); // held 60 ms
    // Written to the word T2 has just read; the held reply still says 44, so its value is fixed
    // when the request comes, not when the reply leaves.
    sim.receive(build_command_frame("T1", 5, false)); // held 20 ms
    sim.receive(build_command_frame("T7", 0, false)); // the late hold: at once
    // T7 at once and T1 after 20 ms; the 22 bytes of T2 follow at 60 ms.
    ASSERT_TRUE(waitFor(22));
    EXPECT_GE(clock.elapsed(), 20);
    ASSERT_TRUE(waitFor(44));
    EXPECT_GE(clock.elapsed(), 60);
    // The write's reply overtook the read's.
    EXPECT_EQ(line, kAck + kAck + build_data_frame("T2", 44, false) + kAck);
    EXPECT_EQ(sim.lateReplies(), 3);
}

TEST_F(SimInstrumentTest, GarbledRequestCanBeAnsweredLate) {
    sim.setLateHold(40, 40);
    // Both faults in one entry hit the same request: T1 is refused and its device error held, so
    // T7's acknowledgement comes first.
    sim.injectFault({Fault::GarbledRequest, Fault::LateReply});
    QElapsedTimer clock;
    clock.start();
    sim.receive(build_command_frame("T1", 5, false));
    sim.receive(build_command_frame("T7", 0, false));
    ASSERT_TRUE(waitFor(22));
    EXPECT_GE(clock.elapsed(), 40);
    EXPECT_EQ(line, kAck + kDeviceErrorFrame);
    EXPECT_TRUE(sim.writes().isEmpty());
}

// The same seed gives the same faults on the same frames, and every request
// is answered, late or garbled as it may be.
TEST_F(SimInstrumentTest, RandomLateRepliesAndGarbledRequestsRepeatWithTheirSeed) {
    const auto faults = [](SimInstrument& instrument, quint32 seed) {
        instrument.setLateHold(1, 3);
        instrument.setRandomLineFaults(30, 20, seed);
        for (int i = 0; i < 100; ++i)
            instrument.receive(build_command_frame("T7", 0, false));
        // Read without running any events: frames and late replies are counted inside receive(),
        // not when the bytes go out.
        QList<bool> valid;
        for (const SimFrame& f : instrument.frames())
            valid << f.valid;
        return std::make_pair(valid, instrument.lateReplies());
    };
    const auto [valid, late] = faults(sim, 99);
    SimInstrument same;
    SimInstrument other;
    EXPECT_EQ(faults(same, 99), std::make_pair(valid, late));
    EXPECT_NE(faults(other, 100).first, valid);
    EXPECT_GE(late, 15);
    EXPECT_LE(late, 45);
    const qsizetype garbled = valid.count(false);
    EXPECT_GE(garbled, 8);
    EXPECT_LE(garbled, 35);
    EXPECT_EQ(sim.garbledRequests(), garbled);
    // `line` is connected to `sim` alone, so the replies of `same` and `other` do not count; an
    // acknowledgement and a device error are both 11 bytes, 1100 for all 100 requests.
    EXPECT_TRUE(waitFor(100 * 11));
}

} // namespace
