#include "link/link.h"

#include "common/shared.h"
#include "link/ascii_frame.h"
#include "support/link_fixture.h"
#include "support/link_texts.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

using Fault = SimInstrument::Fault;

QByteArray frame(const char* command, qint32 value, bool wide = false) {
    return build_command_frame(command, value, sends_eight_digits(command, wide));
}

// --- Word operations against the instrument -----------------------------------

TEST_F(LinkTest, WriteWordSelectsThenWrites) {
    EXPECT_TRUE(link().write_word(5, 0x1234));
    EXPECT_EQ(sim.commands(), QStringList({"T0 0005", "T1 1234"}));
    EXPECT_EQ(port.written(), frame("T0", 5) + frame("T1", 0x1234));
    EXPECT_EQ(sim.word(5), 0x1234);
    EXPECT_EQ(ls().g_last_error_text, QString());
    EXPECT_EQ(ls().g_attempt, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A select acknowledged only after a failed attempt, or with more behind its
// reply, may have taken an earlier exchange's acknowledgement while the
// instrument refused it: it is sent again, up to three selects, before the
// read or write, which then reaches the selected word.
TEST_F(LinkTest, SelectNotAcknowledgedCleanlyIsSentAgain) {
    sim.setNoise("~~", -1);
    sim.setWord(7, 77);
    const struct {
        const char* name;
        Fault fault;
        int count;
        bool write;
        QStringList commands;
    } cases[] = {
        {"clean", Fault::Clean, 1, true, {"T0 0007", "T1 000A"}},
        {"lost", Fault::NoAnswer, 1, true, {"T0 0007", "T0 0007", "T0 0007", "T1 000A"}},
        {"refused", Fault::DeviceError, 1, true, {"T0 0007", "T0 0007", "T0 0007", "T1 000A"}},
        {"refused before a read",
         Fault::DeviceError,
         1,
         false,
         {"T0 0007", "T0 0007", "T0 0007", "T2 0000"}},
        {"noise behind", Fault::NoiseBurst, 1, true, {"T0 0007", "T0 0007", "T1 000A"}},
        {"at most three", Fault::NoiseBurst, 4, true, {"T0 0007", "T0 0007", "T0 0007", "T1 000A"}},
    };
    for (const auto& c : cases) {
        sim.clearLog();
        sim.setWord(7, 77);
        sim.injectFault(c.fault, c.count);
        ls().g_reply_value = -1;
        const int repeatsBefore = link().repeats();
        EXPECT_TRUE(c.write ? link().write_word(7, 10) : link().read_word(7, 0)) << c.name;
        EXPECT_EQ(sim.commands(), c.commands) << c.name;
        // Every frame beyond one select and its read or write was sent again.
        EXPECT_EQ(link().repeats() - repeatsBefore, c.commands.size() - 2) << c.name;
        EXPECT_EQ(c.write ? sim.word(7) : ls().g_reply_value, c.write ? 10 : 77) << c.name;
        EXPECT_EQ(sim.pendingFaults(), 0) << c.name;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LinkTest, WriteWordOfMinusOneSendsFFFF) {
    EXPECT_TRUE(link().write_word(300, -1));
    EXPECT_EQ(sim.commands(), QStringList({"T0 012C", "T1 FFFF"}));
    EXPECT_EQ(sim.word(300), -1);
}

TEST_F(LinkTest, ReadWordReturnsSigned16BitValues) {
    for (qint32 v : {0, 1, -1, -32768, 32767, 0x1234}) {
        sim.setWord(9, v);
        sim.clearLog();
        ls().g_reply_value = 4711;
        EXPECT_TRUE(link().read_word(9, 77)) << v;
        EXPECT_EQ(ls().g_reply_value, v);
        EXPECT_EQ(sim.commands(), QStringList({"T0 0009", "T2 0000"}));
    }
}

TEST_F(LinkTest, LongWordsRoundTripWithTheirParts) {
    EXPECT_TRUE(link().write_long(12, -2));
    EXPECT_EQ(sim.commands(), QStringList({"T0 000C", "T3 FFFFFFFE"}));
    EXPECT_EQ(sim.longWord(12), -2);

    EXPECT_TRUE(link().read_long(12, 0));
    EXPECT_EQ(ls().g_reply_value, -2);
    EXPECT_EQ(ls().g_reply_value32, -2);
    EXPECT_EQ(ls().g_reply_value32_high, 65535);
    EXPECT_EQ(ls().g_reply_value32_low, 65534);
    EXPECT_EQ(ls().g_reply_value32_high_signed, -1);
    EXPECT_EQ(ls().g_reply_value32_low_signed, -2);
    EXPECT_EQ(ls().g_reply_value32_unsigned, 4294967294u);

    sim.setLongWord(13, 123456789);
    EXPECT_TRUE(link().read_long(13, 0));
    EXPECT_EQ(ls().g_reply_value, 123456789);
}

TEST_F(LinkTest, WriteLongOfMinusOneSendsEightF) {
    EXPECT_TRUE(link().write_long(1, -1));
    EXPECT_EQ(port.written(), frame("T0", 1) + QByteArray(":T3FFFFFFFF49\r\n"));
}

TEST_F(LinkTest, T4ThroughSendCommandIsAPlainCommand) {
    // The families that send "T4" with four digits use it as a write, which
    // the instrument acknowledges; the 16-bit transaction decodes nothing.
    sim.onCommand(QStringLiteral("T4"), [](const SimFrame& f) -> std::optional<SimReply> {
        return f.digits == 4 ? std::optional(SimReply::ack()) : std::nullopt;
    });
    ls().g_reply_value = 77;
    EXPECT_TRUE(link().send_command(QStringLiteral("T4"), 5, 0));
    EXPECT_EQ(sim.commands(), QStringList({"T4 0005"}));
    EXPECT_EQ(ls().g_reply_value, 77);
    EXPECT_EQ(ls().g_last_command, QStringLiteral("T4"));
    EXPECT_EQ(ls().g_attempt, 1);
}

TEST_F(LinkTest, T4ThroughSendCommandTakesNoDataFrame) {
    // Answered as a 32-bit read (a data frame before the acknowledgement), the
    // reply is none of an acknowledgement-only command: nothing is taken.
    boxes.answer(PromptAnswer::Cancel);
    ls().g_reply_value = 77;
    EXPECT_FALSE(link().send_command(QStringLiteral("T4"), 5, 0));
    EXPECT_EQ(sim.frames().size(), Link::kAttempts);
    EXPECT_EQ(ls().g_reply_value, 77);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(LinkTest, CommandsThatAreNoReadsLeaveTheReplyValue) {
    ls().g_reply_value = 31;
    EXPECT_TRUE(link().send_command(QStringLiteral("T8"), 0x5A5A, 9));
    EXPECT_TRUE(link().send_command(QStringLiteral("T7"), 0, 9));
    EXPECT_EQ(ls().g_reply_value, 31);
    EXPECT_EQ(sim.commands(), QStringList({"T8 5A5A", "T7 0000"}));
}

TEST_F(LinkTest, BCommandWaitsFor22CharactersAndDecodesNothing) {
    int calls = 0;
    sim.onCommand(QStringLiteral("B1"), [&](const SimFrame&) -> std::optional<SimReply> {
        // first only the acknowledgement: too short for a "B" command
        return ++calls == 1 ? SimReply::ack() : SimReply::data(1234, "B1");
    });
    ls().g_reply_value = 5;
    EXPECT_TRUE(link().send_command(QStringLiteral("B1"), 0, 0));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ls().g_attempt, 2);
    EXPECT_EQ(ls().g_last_error_text, kTimeoutDe);
    EXPECT_EQ(ls().g_reply_value, 5);
}

TEST_F(LinkTest, LongerReadReplyIsDecodedFromItsFrames) {
    // more than 22 characters: the start of a frame in front of the reply
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) -> std::optional<SimReply> {
        return SimReply::raw(":RETO~" + build_data_frame("T2", 321, false) + kAckFrame);
    });
    EXPECT_TRUE(link().send_command(QStringLiteral("T2"), 0, 0));
    EXPECT_EQ(ls().g_reply_value, 321);
    EXPECT_EQ(ls().g_attempt, 1);
}

// An acknowledgement in front of the read's reply is another exchange's: the
// reception holds two replies and nothing of it is taken.
TEST_F(LinkTest, ReadReplyBehindAnotherAcknowledgementIsNotTaken) {
    int calls = 0;
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        if (++calls == 1)
            return SimReply::raw(QByteArray(kAckFrame) + build_data_frame("T2", 999, false) +
                                 kAckFrame);
        return SimReply::data(321);
    });
    EXPECT_TRUE(link().send_command(QStringLiteral("T2"), 0, 0));
    EXPECT_EQ(ls().g_reply_value, 321);
    EXPECT_EQ(ls().g_attempt, 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// --- Offline modes -------------------------------------------------------------

TEST_F(LinkTest, DemoModeReturnsTheDemoValueAndSendsNothing) {
    ls().g_demo_mode = true;
    ls().g_last_error_text = QStringLiteral("earlier");
    ls().g_last_command = QStringLiteral("T7");
    ls().g_reply = "kept";

    EXPECT_TRUE(link().read_word(5, 42));
    EXPECT_EQ(ls().g_reply_value, 42);
    EXPECT_TRUE(link().read_long(5, -7));
    EXPECT_EQ(ls().g_reply_value, -7);
    EXPECT_TRUE(link().send_command(QStringLiteral("T2"), 0, 13));
    EXPECT_EQ(ls().g_reply_value, 13);
    EXPECT_TRUE(link().write_word(5, 99));
    EXPECT_EQ(ls().g_reply_value, 0);

    EXPECT_TRUE(port.written().isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(ls().g_last_error_text, QStringLiteral("earlier"));
    EXPECT_EQ(ls().g_last_command, QStringLiteral("T7"));
    EXPECT_EQ(ls().g_reply, QByteArray("kept"));
}

TEST_F(LinkTest, WithoutPortReadsGiveZeroAndNoBoxIsShown) {
    ls().g_no_port = true;
    ls().g_last_error_text = QStringLiteral("earlier");
    EXPECT_TRUE(link().read_word(5, 42)); // both steps run offline with demo value 0
    EXPECT_EQ(ls().g_reply_value, 0);
    EXPECT_TRUE(link().write_long(5, 42));
    EXPECT_TRUE(link().send_command32(QStringLiteral("T4"), 0, 8));
    EXPECT_EQ(ls().g_reply_value, 8);
    EXPECT_TRUE(port.written().isEmpty());
    EXPECT_EQ(ls().g_last_error_text, QStringLiteral("earlier"));
    EXPECT_FALSE(ls().g_demo_mode);
}

} // namespace
