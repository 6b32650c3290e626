#include "app/frm_haupt.h"
#include "common/shared.h"
#include "common/texts.h"
#include "support/pty_link_fixture.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The V6294 family from the instrument menu through the production serial
// port, a real terminal device and the simulated instrument behind the pty
// master: Frm_6294 identifies a V6549, and its settings window reads and
// programs it.
class PhMeterPtyTest : public PtyLinkFixture {
protected:
    void SetUp() override {
        PtyLinkFixture::SetUp();
        assign_shared_texts(1);
        connect_line(3, {.baud = 9600});
        link().timing().reply_ms = 200; // margin for a loaded machine
        use_production_windows();
    }
};

TEST_F(PhMeterPtyTest, TheMenuItemOpensFrm6294AndItsSettingsWindowProgramsTheV6549) {
    const std::pair<int, qint32> words[] = {{0, 0x6549}, {1, 0x0100}, {39, 0x0100}, {24, 0x210},
                                            {21, 400},   {22, 2000},  {148, -500},  {149, 500},
                                            {144, 200},  {145, 1200}, {129, 250}};
    for (const auto& [address, value] : words)
        sim.setWord(address, value);
    // The measured value, should the window's poll come round.
    for (const char* command : {"TC", "TB", "TA"})
        sim.onCommand(QString::fromLatin1(command), [command](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(1, command));
        });

    QString status;
    QString range;
    host.onShow(QStringLiteral("Frm_6294"), [&](QDialog* w) {
        status = find_child<QLineEdit>(w, "Txt_Schirm")->text();
        trigger(w, "Mnu_6294Einstellen");
    });
    host.onShow(QStringLiteral("Frm_6294Einstellen"), [&](QDialog* w) {
        range = find_child<QLineEdit>(w, "Txt_pH_max")->text();
        enter_text(w, "Txt_pH_max", "10");
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programmieren");
    });

    Frm_Haupt main;
    trigger(&main, "Mnu_GerätetypV6294");

    EXPECT_EQ(host.opened(), (QStringList{"Frm_6294", "Frm_6294Einstellen"}));
    EXPECT_EQ(status, QStringLiteral("Kommunikation läuft, Gerät identifiziert"));
    EXPECT_TRUE(shared().instrument.g_device_identified);
    EXPECT_EQ(range, QStringLiteral("12.00"));
    EXPECT_EQ(boxes.texts(), QStringList{"Neue Werte programmiert"});
    EXPECT_EQ(sim.word(145), 1000);
    EXPECT_EQ(sim.word(148), -500);
    EXPECT_EQ(sim.word(39), 0x0100);
    EXPECT_EQ(sim.word(129), 250);
    for (const SimFrame& f : sim.frames())
        EXPECT_TRUE(f.valid);
}

} // namespace
