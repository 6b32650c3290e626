#include "common/shared.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_session.h"
#include "link/port_opening.h"
#include "support/link_fixture.h"

#include <optional>

namespace {

// The bus and the ASCII transaction share the one line.
class HalvikHandoverTest : public LinkTest {
protected:
    void TearDown() override {
        halvik_release();
        halvik_bus().attach(nullptr);
        LinkTest::TearDown();
    }
};

TEST_F(HalvikHandoverTest, AsciiTransactionWorksAfterTheLastBusWindowCloses) {
    std::optional<HalvikSession> busWindow;
    busWindow.emplace();
    ASSERT_TRUE(open_halvik_port());
    open_port_9600();

    // While a bus window is open the bus owns what arrives: the reply is lost.
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().send_command("T7", 0, 0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(sim.frames().isEmpty());

    busWindow.reset();
    EXPECT_FALSE(shared().bus.g_halvik_active);
    open_port_9600();
    sim.clearLog();
    EXPECT_TRUE(link().send_command("T7", 0, 0));
    EXPECT_EQ(sim.frames().size(), 1);
    EXPECT_EQ(boxes.shown().size(), 1) << "no further failure box";
}

} // namespace
