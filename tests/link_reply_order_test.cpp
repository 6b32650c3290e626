#include "common/shared.h"
#include "link/ascii_frame.h"
#include "support/link_fixture.h"

#include <utility>

namespace {

using Fault = SimInstrument::Fault;

// A four-wire transaction clears the input before it sends its frame: what
// waited before is never taken for the reply, and what arrives once the frame
// is out is never thrown away, however early it comes.

TEST_F(LinkTest, ReplyAlreadyInWhenTheSendingEndsIsKept) {
    // The instrument itself stays silent; the answer comes within the write,
    // as when the program is held up between sending and receiving.
    sim.onCommand(QStringLiteral("T8"),
                  [](const SimFrame&) -> std::optional<SimReply> { return SimReply::none(); });
    QObject::connect(&port, &SimSerialPort::wrote, &port,
                     [this](const QByteArray&) { port.deliver(kAckFrame); });
    EXPECT_TRUE(link().send_command(QStringLiteral("T8"), 0, 0));
    EXPECT_EQ(shared().link.g_attempt, 1);
    EXPECT_EQ(shared().link.g_last_error_text, QString());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LinkTest, InputWaitingBeforeTheFrameIsNotTheReply) {
    sim.setWord(7, 222);
    ASSERT_TRUE(link().send_command(QStringLiteral("T0"), 7, 0));
    // A stale read reply of 111 lies in the input when the read starts.
    port.deliver(SimReply::data(111).bytes);
    EXPECT_TRUE(link().send_command(QStringLiteral("T2"), 0, 0));
    EXPECT_EQ(shared().link.g_reply_value, 222);
    EXPECT_EQ(shared().link.g_attempt, 1);
}

// On a line with its wire time, what arrives before the frame can have been on
// it is an earlier exchange's, however well it fits the request.
TEST_F(LinkTest, InputBeforeTheFrameCanBeOnTheLineIsNotTheReply) {
    link().timing().request_wire_percent = 100; // 11 characters at 9600 baud: 11.5 ms
    sim.setReplyDelay(15);                      // the instrument answers after them
    sim.injectFault(Fault::GarbledRequest);     // and refuses the first frame
    bool stray = true;
    QObject::connect(&port, &SimSerialPort::wrote, &port, [&](const QByteArray&) {
        if (std::exchange(stray, false))
            port.deliver(kAckFrame); // a late acknowledgement of an earlier exchange
    });
    EXPECT_TRUE(link().send_command(QStringLiteral("T0"), 115, 0));
    EXPECT_EQ(shared().link.g_attempt, 2);
    EXPECT_EQ(sim.selectedAddress(), 115);
    EXPECT_EQ(sim.frames().size(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
