#include "common/shared.h"
#include "support/link_texts.h"
#include "support/pty_link_fixture.h"

#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

using Fault = SimInstrument::Fault;

// The ASCII transaction end to end: the link, the production serial port and
// a real terminal device, with the simulated instrument behind the pty master.
// Runs on a four-wire line and on a two-wire line that echoes the program's
// characters.
class PtyLinkTest : public PtyLinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int kReplyMs = 100;

    bool twoWire() const { return GetParam(); }

    void SetUp() override {
        PtyLinkFixture::SetUp();
        connect_line(4, PtyPeer::Options{.echo = twoWire()});

        LinkTiming& t = link().timing();
        t.reply_ms = kReplyMs;
        t.calibration_reply_ms = kReplyMs;
        t.two_wire_reply_ms = kReplyMs;
        t.two_wire_start_pause_ms = 1;
        t.two_wire_char_pause_ms = 0;
        t.echo_ms = 60;
        shared().link.g_two_wire_mode = twoWire();
        // The instrument turns the line around only after the program has
        // read back its own echo, as a two-wire instrument must.
        if (twoWire())
            sim.setReplyDelay(30);
    }
};

TEST_P(PtyLinkTest, WordsRoundTripThroughTheInstrumentsMemory) {
    const struct {
        int address;
        qint32 value;
    } cases[] = {{5, 0x1234}, {300, -1}, {0, -32768}, {127, 32767}};
    for (const auto& c : cases) {
        sim.clearLog();
        ASSERT_TRUE(link().write_word(c.address, c.value)) << c.address;
        EXPECT_EQ(sim.word(c.address), c.value);
        shared().link.g_reply_value = 4711;
        ASSERT_TRUE(link().read_word(c.address, 99)) << c.address;
        EXPECT_EQ(shared().link.g_reply_value, c.value);
        EXPECT_EQ(sim.frames().size(), 4) << "one frame per transaction, echo never sent back";
        EXPECT_EQ(sim.writes().size(), 1);
        EXPECT_EQ(shared().link.g_last_error_text, QString());
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_P(PtyLinkTest, LongWordsRoundTrip) {
    ASSERT_TRUE(link().write_long(12, -2));
    EXPECT_EQ(sim.longWord(12), -2);
    ASSERT_TRUE(link().read_long(12, 0));
    EXPECT_EQ(shared().link.g_reply_value, -2);
    EXPECT_EQ(shared().link.g_reply_value32_low_signed, -2);
}

TEST_P(PtyLinkTest, TimedOutAttemptThenSuccess) {
    sim.setWord(9, 321);
    int reads = 0;
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        if (++reads == 1)
            return SimReply::none();
        return std::nullopt;
    });
    ASSERT_TRUE(link().read_word(9, 0));
    EXPECT_EQ(shared().link.g_reply_value, 321);
    EXPECT_EQ(shared().link.g_last_error_text, kTimeoutDe) << "kept after the later success";
    EXPECT_EQ(sim.commands(), QStringList({"T0 0009", "T2 0000", "T2 0000"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_P(PtyLinkTest, GarbledAndSplitRepliesAreRecovered) {
    sim.setWord(3, 0x0BAD);
    sim.injectFault(Fault::SplitReply);  // T0: ack in two pieces
    sim.injectFault(Fault::BadChecksum); // T2: data frame fails its checksum
    ASSERT_TRUE(link().read_word(3, 0));
    EXPECT_EQ(shared().link.g_reply_value, 0x0BAD);
    const QStringList commands = sim.commands();
    if (!twoWire()) {
        EXPECT_EQ(commands, QStringList({"T0 0003", "T2 0000", "T2 0000"}));
    } else {
        // The echo read after a rejected reply appends to that reply, so it
        // waits out its whole window, and the instrument's answer may fall
        // into the input that the reception then discards: attempts vary.
        EXPECT_GE(commands.count(QStringLiteral("T2 0000")), 2) << commands.join(' ').toStdString();
        EXPECT_EQ(commands.last(), QStringLiteral("T2 0000"));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_P(PtyLinkTest, VanishingLineEndsInTheFailureBoxNotACrash) {
    boxes.answer(PromptAnswer::Cancel);
    sim.injectFault(Fault::NoAnswer, 1);
    // Drop the line while the first attempt waits for its reply.
    QTimer::singleShot(kReplyMs / 2, [&] {
        peer.reset();
        pty.closeMaster();
    });
    EXPECT_FALSE(link().write_word(1, 1));
    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Demo Modus oder Fehler Kommunikation"));
    EXPECT_EQ(shared().link.g_last_error_text, kTimeoutDe);
}

// An instrument in its own thread answers within microseconds of the frame,
// possibly before the program has returned from sending; every transaction
// still succeeds in its first attempt.
TEST(PtyLinkInstant, InstrumentInItsOwnThreadAnswersEveryFirstAttempt) {
    ScriptedPrompts boxes;
    set_prompts(&boxes);
    QTemporaryDir dir;
    Settings store(dir.filePath(QStringLiteral("dyro.ini")));
    set_settings(&store);
    reset_shared();
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    store.save(QStringLiteral("Ports"), QStringLiteral("COM2"), pty.slavePath());
    QtSerialPort port;
    port.setPortNumber(2);
    ASSERT_TRUE(port.open());
    set_serial_port(&port);
    const LinkTiming saved = link().timing();
    link().timing().reply_ms = 100;
    // The peer's bytes are instant, faster than the port's 9600 baud.
    link().timing().request_wire_percent = 0;

    auto* sim = new SimInstrument; // moves to the peer's thread
    PtyPeer peer(pty.masterFd(), sim, {.ownThread = true});
    constexpr int kWords = 100;
    int good = 0;
    for (int i = 0; i < kWords; ++i)
        good += link().write_word(i, i) ? 1 : 0;
    peer.stop();
    EXPECT_EQ(good, kWords);
    EXPECT_EQ(sim->frames().size(), 2 * kWords) << "every transaction in its first attempt";
    delete sim;

    link().timing() = saved;
    set_serial_port(nullptr);
    set_settings(nullptr);
    set_prompts(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, PtyLinkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TwoWire" : "FourWire");
                         });

} // namespace
