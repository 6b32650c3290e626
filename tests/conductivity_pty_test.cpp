#include "common/shared.h"
#include "instruments/conductivity/frm_5768einstellen.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QLineEdit>

namespace {

// The V5768 settings window end to end: its load and its programming through
// the production serial port, a real terminal device and the simulated
// instrument behind the pty master at the line's speed.
class ConductivityPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(3, {.baud = 9600});
        link().timing().reply_ms = 200; // margin for a loaded machine
    }
};

TEST_F(ConductivityPtyTest, V5768NewGenerationLoadsAndProgramsItsWords) {
    const std::pair<int, qint32> words[] = {
        {74, 210},  {69, 3},    {1, 0x40}, {2, 215},   {6, 225},   {5, 980}, {63, 400},
        {64, 2000}, {66, 2050}, {61, 0},   {62, 2000}, {67, 1300}, {53, 2},  {68, 1},
        {54, 2},    {55, 1234}, {56, 15},  {57, 2},    {58, 321},  {59, 5},  {60, 1}};
    for (const auto& [address, value] : words)
        sim.setWord(address, value);
    for (int w = 46; w <= 52; ++w)
        sim.setWord(w, 100 + w);

    Frm_5768Einstellen window(nullptr);
    activate(&window);
    EXPECT_EQ(find_child<QLineEdit>(&window, "Txt_Temperatur")->text(), "21.5");
    EXPECT_EQ(find_child<QLineEdit>(&window, "Txt_Grenzwert1")->text(), "1234");
    EXPECT_TRUE(boxes.shown().isEmpty()) << "every read of the load answered";

    enter_text(&window, "Txt_Ilwmax", "19.5");
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(&window, "But_Programmieren");
    ASSERT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"});

    const QList<int> order{1,  2,  6,  46, 47, 48, 49, 50, 51, 52, 5,  63, 64, 61,
                           62, 68, 53, 54, 69, 55, 56, 57, 58, 59, 60, 66, 67};
    QList<int> written;
    for (const SimWrite& w : sim.writes())
        written << w.address;
    EXPECT_EQ(written, order);
    const std::pair<int, qint32> expected[] = {
        {1, 0x40}, {2, 215}, {46, 146},  {52, 152}, {5, 980}, {64, 1950}, {68, 1},    {53, 2},
        {54, 2},   {69, 3},  {55, 1234}, {56, 15},  {57, 2},  {60, 1},    {66, 2050}, {67, 1300}};
    for (const auto& [address, value] : expected)
        EXPECT_EQ(sim.word(address), value) << address;
    EXPECT_EQ(sim.commands().first().left(2), "T8");
    EXPECT_EQ(sim.commands().last(), "T7 0000");
    EXPECT_EQ(sim.commands().size(), 2 + 2 * order.size()) << "no retries on a clean line";
}

} // namespace
