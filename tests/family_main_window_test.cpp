/*
 * Opens main windows of made-up instrument families and checks how the identification ends: in the
 * status, its text and the shared g_device_identified flag. Each window calls start() in its
 * constructor, so the link flags, the language, the simulator's replies and the box answers must
 * be set before it is opened. One family has a full list of status texts, the other the shared
 * texts or a list that is too short.
 */
#include "common/shared.h"
#include "instruments/main_window/family_main_window.h"
#include "link/link.h"
#include "support/calibration_fixture.h"

#include <QLineEdit>

namespace {

// A family that tells demo mode in its status line, with texts of its own and
// an empty status before the identification.
class DemoTellingWindow : public FamilyMainWindow {
public:
    // The demo read of 222 is not among the accepted codes, so demo mode must be told by the
    // link's state and not by the value. The status texts stand in the order of the statuses, the
    // demo one last, and the empty ones show as an empty field. Designated initializers have to
    // keep the order in which the spec declares its members.
    explicit DemoTellingWindow(QWidget* owner)
        : FamilyMainWindow(owner, {.name = QStringLiteral("Frm_Familie"),
                                   .title = {"Familie", "Family"},
                                   .sizeTwips = {4000, 3000},
                                   .identityWord = 0,
                                   .demoReads = {222},
                                   .accepted = {0x1234},
                                   .unlocksAtLoad = true,
                                   .calibrationWindow = {},
                                   .ctrlShiftLWindow = {},
                                   .exitEndsSession = false,
                                   .fileMenuName = QStringLiteral("Mnu_Datei"),
                                   .fileMenuText = {"&Datei", "&File"},
                                   .exitText = {"&Beenden", "E&xit"},
                                   .statusTexts = {{"", ""},
                                                   {"", ""},
                                                   {"erkannt", "identified"},
                                                   {"falsch", "wrong"},
                                                   {"Demo", "demo"}},
                                   .setsIdentified = true,
                                   .failedReadIsWrong = false}) {
        start();
    }
};

// A family with the shared status texts, or with a list of its own that ends
// before the demo status.
class PlainFamilyWindow : public FamilyMainWindow {
public:
    // An empty list stands for the shared texts.
    PlainFamilyWindow(QWidget* owner, QList<TextPair> texts)
        : FamilyMainWindow(owner, plain_spec(std::move(texts))) {
        start();
    }

private:
    // Static, because it runs to build the base class's argument, before there is a base object to
    // call a member on.
    static FamilyMainSpec plain_spec(QList<TextPair> texts) {
        FamilyMainSpec s;
        s.name = QStringLiteral("Frm_Schlicht");
        s.title = {"Schlicht", "Plain"};
        s.sizeTwips = {4000, 3000};
        // The demo read equals the accepted code, so a window that judged it would report an
        // identified instrument.
        s.demoReads = {0x1234};
        s.accepted = {0x1234};
        s.statusTexts = std::move(texts);
        return s;
    }
};

class FamilyMainWindowTest : public CalibrationWindowTest {
protected:
    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Schirm")->text(); }
};

TEST_F(FamilyMainWindowTest, ADemoAnswerIsToldAsDemoAndIdentifiesNothing) {
    shared().link.g_demo_mode = true;
    // Set beforehand, so that the test shows the window clearing it and not just leaving it false.
    shared().instrument.g_device_identified = true;
    auto w = open<DemoTellingWindow>();
    EXPECT_EQ(status(w.get()), "Demo");
    EXPECT_EQ(w->status(), FamilyMainWindow::Status::Demo);
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(FamilyMainWindowTest, OfflineNoFamilyJudgesAnInstrument) {
    // In demo mode the family's own code comes back, without a port 0: the
    // one would identify, the other make a wrong instrument.
    const QList<TextPair> ownTexts{
        {"aus", "off"}, {"an", "on"}, {"erkannt", "identified"}, {"falsch", "wrong"}};
    // The own list has four texts and ends before the demo status, yet the window must show "Demo"
    // then too, as it does with the shared texts.
    for (const bool noPort : {false, true}) {
        for (const bool own : {false, true}) {
            SCOPED_TRACE(std::string(noPort ? "no port" : "demo mode") +
                         (own ? ", own texts" : ", shared texts"));
            // Exactly one of the two link flags is on in each turn, so both ways of being offline
            // are tried apart from each other.
            shared().link.g_demo_mode = !noPort;
            shared().link.g_no_port = noPort;
            // Set again for each turn, since the window opened in the turn before has cleared it.
            shared().instrument.g_device_identified = true;
            auto w = open<PlainFamilyWindow>(own ? ownTexts : QList<TextPair>{});
            EXPECT_EQ(w->status(), FamilyMainWindow::Status::Demo);
            EXPECT_EQ(status(w.get()), "Demo");
            EXPECT_FALSE(shared().instrument.g_device_identified);
        }
    }
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(FamilyMainWindowTest, AnInstrumentAnsweringTheDemoValueIsAWrongOne) {
    const struct {
        qint32 word;
        const char* status;
        bool identified;
    } cases[] = {{222, "falsch", false}, {0x1234, "erkannt", true}, {0, "falsch", false}};
    // The flag is not reset between turns: 0x1234 sets it, and the following word 0 has to clear
    // it again. With a real link 222 has no special meaning and is simply a wrong code.
    for (const auto& c : cases) {
        sim.setWord(0, c.word);
        // Drops the frames of the turn before, so that the command list below holds one
        // identification.
        sim.clearLog();
        auto w = open<DemoTellingWindow>();
        EXPECT_EQ(status(w.get()), QString::fromUtf8(c.status)) << c.word;
        EXPECT_EQ(shared().instrument.g_device_identified, c.identified) << c.word;
        // The unlock comes first, as unlocksAtLoad asks, then T0 selects word 0 and T2 reads it.
        EXPECT_EQ(sim.commands(), (QStringList{unlock(), logged("T0", 0), logged("T2", 0)}));
    }
}

TEST_F(FamilyMainWindowTest, AFailedReadLeavesTheEmptyStatusOfTheUnlock) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    shared().instrument.g_device_identified = true;
    // Cancel declines demo mode, so there is neither a value to judge nor a demo to tell. The
    // status stays at Communicating, whose text is empty in this family, and the flag is still
    // cleared.
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    auto w = open<DemoTellingWindow>();
    EXPECT_EQ(w->status(), FamilyMainWindow::Status::Communicating);
    EXPECT_EQ(status(w.get()), "");
    EXPECT_FALSE(shared().instrument.g_device_identified);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FamilyMainWindowTest, DemoChosenInTheFailureBoxIsToldAsDemo) {
    shortTimeouts();
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    // Demo mode is off when the window opens and begins only with this answer, in the middle of
    // the read. The window therefore has to look at the link's state after the read, not just
    // before it.
    boxes.answer(PromptAnswer::Ok); // demo mode instead of the instrument
    // Language 2 picks the second text of each pair, hence "demo" in small letters.
    shared().options.g_language = 2;
    auto w = open<DemoTellingWindow>();
    EXPECT_EQ(status(w.get()), "demo");
}

} // namespace
