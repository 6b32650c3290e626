/*
 * Runs the conductivity windows over a real terminal device, with the simulated instrument at the
 * other end of the line. A test fills the instrument's words, opens a window that loads them,
 * changes or keeps the fields, presses the programming button and then compares the commands,
 * their order and the words left in the instrument. The first fixture opens the V5768 settings
 * window directly; the second goes through the instrument menu with the production windows.
 */
#include "app/frm_haupt.h"
#include "common/config.h"
#include "common/shared.h"
#include "instruments/conductivity/frm_5768einstellen.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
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
    // Word 74 holds 210, which is not below 200, so the window treats the V5768 as the new
    // generation.
    const std::pair<int, qint32> words[] = {
        {74, 210},  {69, 3},    {1, 0x40}, {2, 215},   {6, 225},   {5, 980}, {63, 400},
        {64, 2000}, {66, 2050}, {61, 0},   {62, 2000}, {67, 1300}, {53, 2},  {68, 1},
        {54, 2},    {55, 1234}, {56, 15},  {57, 2},    {58, 321},  {59, 5},  {60, 1}};
    for (const auto& [address, value] : words)
        sim.setWord(address, value);
    // Gives the seven words different values, 146 to 152, so that a swapped pair would show up
    // after programming.
    for (int w = 46; w <= 52; ++w)
        sim.setWord(w, 100 + w);

    Frm_5768Einstellen window(nullptr);
    activate(&window);
    // Word 2 counts in tenths: 215 is shown as 21.5.
    EXPECT_EQ(find_child<QLineEdit>(&window, "Txt_Temperatur")->text(), "21.5");
    EXPECT_EQ(find_child<QLineEdit>(&window, "Txt_Grenzwert1")->text(), "1234");
    EXPECT_TRUE(boxes.shown().isEmpty()) << "every read of the load answered";

    // The one field that is changed. The value counts in hundredths, so word 64 goes from 2000 to
    // 1950, while the other words checked below must keep what was loaded.
    enter_text(&window, "Txt_Ilwmax", "19.5");
    // Drops the reads of the load; the counts and the order below are about programming alone.
    sim.clearLog();
    boxes.answer(PromptAnswer::Ok);
    click(&window, "But_Programmieren");
    ASSERT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"});

    // The exact write order is part of the check. It does not follow the addresses: word 5 comes
    // after 46 to 52, and word 69 between 54 and 55.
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
    // A T8 and a T7 frame the session, and each word takes a T0 and a T1: 2 + 2 x 27 = 56
    // commands. A single retry would raise the count.
    EXPECT_EQ(sim.commands().size(), 2 + 2 * order.size()) << "no retries on a clean line";
}

// The V6307 family from the instrument menu: Frm_6307 identifies a simulated
// R6573 in its conductivity version, and its settings item opens
// Frm_6307Einstellen, which reads and programs the instrument.
class ConductivityMenuPtyTest : public ConductivityPtyTest {
protected:
    // The line must be connected before the production windows are put in place of the stubs.
    void SetUp() override {
        ConductivityPtyTest::SetUp();
        use_production_windows();
    }
};

TEST_F(ConductivityMenuPtyTest, TheMenuItemOpensFrm6307AndItsSettingsWindowProgramsTheR6573) {
    const std::pair<int, qint32> words[] = {{0, 0x6507}, {39, 0x40},  {60, 3},     {129, 250},
                                            {128, 225},  {130, 1010}, {131, 2000}, {21, 400},
                                            {22, 2000},  {24, 0x105}};
    for (const auto& [address, value] : words)
        sim.setWord(address, value);

    // Filled by the handlers below while the windows are on screen, and checked after the menu
    // action has returned.
    QString status;
    QString temperature;
    QStringList programmed;
    // Handlers have to be registered before the menu item is triggered. This one opens the
    // settings window from inside its own run, so the second handler runs nested in the first.
    host.onShow(QStringLiteral("Frm_6307"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        trigger(w, "Mnu_6307Einstellen");
    });
    host.onShow(QStringLiteral("Frm_6307Einstellen"), [&](QDialog* w) {
        temperature = find_child<QLineEdit>(w, "Txt_Temperatur")->text();
        sim.clearLog();
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programmieren");
        // Copied at once, so that later traffic, such as the main window's, stays out of the
        // comparison.
        programmed = sim.commands();
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV6307");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_6307", "Frm_6307Einstellen"}));
    EXPECT_EQ(status, QStringLiteral("Kommunikation läuft, Gerät identifiziert"));
    EXPECT_TRUE(shared().instrument.g_device_identified);
    EXPECT_EQ(temperature, QStringLiteral("25.0"));
    ASSERT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"});
    ASSERT_FALSE(programmed.isEmpty());
    // The unlock word is sent as four upper-case hex digits with leading zeros.
    EXPECT_EQ(programmed.first(), QStringLiteral("T8 %1")
                                      .arg(Config::write_unlock_word(), 4, 16, QLatin1Char('0'))
                                      .toUpper());
    // Addresses are sent in hex: word 39 goes out as 0027 with its loaded value 0x40, then word 60
    // as 003C with 3.
    EXPECT_EQ(programmed.mid(1, 4), (QStringList{"T0 0027", "T1 0040", "T0 003C", "T1 0003"}));
    EXPECT_EQ(programmed.last(), QStringLiteral("T7 0000"));
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
