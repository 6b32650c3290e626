/*
 * Drives the two sensor dialogs, for 16-bit and for 32-bit instruments, against the simulated
 * instrument. Choosing an option sets the range class in shared().temperature; the program button
 * puts the sensor's curve into shared().tables and sends it. Only when the table has read back do
 * the flags in word 1, the filter in word 27 and the closing T7 follow. The order matters, so the
 * tests compare the command log step by step and make single steps fail to see that nothing after
 * them goes out. Status line and message boxes tell how a run ended.
 */
#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/frm_tempsensor.h"
#include "dialogs/frm_tempsensor32.h"
#include "dialogs/sensor_curves.h"
#include "support/logged_frame.h"
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kPointCommands = 33 * 8; // per point: write and read back, input and output

// Gives each test a connected simulator, German texts and known settings. A test that needs
// another language, factor or mode has to set it before it opens the dialog.
class TemperatureDialog : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        link().timing().reply_ms = 2; // a lost reply costs little
        assign_shared_texts(1);
        // The expected commands rest on these values: factor 1.0 leads to the low flag byte 41,
        // and the filter 8 is what goes to word 27.
        shared().temperature.g_temperature_factor = 1.0;
        shared().instrument.g_display_filter = 8;
        // Starting with the poll switched off lets the exit test see that leaving the dialog
        // switches it on.
        shared().instrument.g_poll_enabled = false;
        // The upper byte 12 has to survive programming while the lower one is replaced, so 0x1234
        // becomes 0x1241.
        sim.setWord(1, 0x1234);
        flagsByT4();
    }

    // The 16-bit instruments store word 1 on "T4" with the value.
    void flagsByT4(bool stores = true) {
        // With stores set to false the command is still acknowledged but word 1 keeps its value,
        // so the fault shows only when the flags are read back. A later call replaces the handler
        // that SetUp installed.
        sim.onCommand("T4", [this, stores](const SimFrame& f) -> std::optional<SimReply> {
            if (stores)
                sim.setWord(1, f.value);
            return SimReply::ack();
        });
    }

    std::unique_ptr<QDialog> openDialog(bool wide = false) {
        std::unique_ptr<QDialog> w;
        if (wide)
            w = open<Frm_Tempsensor32>();
        else
            w = open<Frm_Tempsensor>();
        // Tests count commands by position, so the log has to be empty when the dialog is handed
        // over.
        sim.clearLog();
        return w;
    }

    static QString status(QWidget* w) { return find_child<QLineEdit>(w, "Txt_Status")->text(); }
    static QRadioButton* option(QWidget* w, const char* name) {
        return find_child<QRadioButton>(w, QString::fromLatin1(name));
    }
    static qint32 rangeClass() { return shared().temperature.g_temp_range_class; }

    // The commands that follow the table, from the first of them on.
    QStringList afterTable() const { return sim.commands().mid(1 + kPointCommands); }
    // Compares the whole logged text including the value: "T4 1241" does not find a "T4 1240".
    bool sentAnyOf(const QStringList& commands) const {
        for (const QString& c : sim.commands())
            if (commands.contains(c))
                return true;
        return false;
    }
};

TEST_F(TemperatureDialog, OpensWithTheFirstSensorAndItsRange) {
    // A class left by an earlier choice; opening has to set it back to 0, the class of the first
    // sensor.
    shared().temperature.g_temp_range_class = 3;
    auto w = openDialog();
    EXPECT_EQ(w->objectName(), "Frm_Tempsensor");
    EXPECT_EQ(w->windowTitle(), "Sensortyp auswählen");
    EXPECT_TRUE(option(w.get(), "Opt_Platin")->isChecked());
    EXPECT_EQ(option(w.get(), "Opt_Platin")->text(), "Pt-100 (-50°C...+300°C)");
    EXPECT_EQ(option(w.get(), "Opt_Spezial")->text(), "Spezialbereich");
    EXPECT_TRUE(option(w.get(), "Opt_Nickel_LG")->font().italic());
    EXPECT_FALSE(option(w.get(), "Opt_Nickel1000")->font().italic());
    EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Option")->text(), "0");
    EXPECT_EQ(rangeClass(), 0);
    EXPECT_TRUE(sim.frames().isEmpty()) << "opening sends nothing";
}

TEST_F(TemperatureDialog, ProgramsTheWholeTableThenTheFlagsFilterAndEnd) {
    auto w = openDialog();
    QStringList progress;
    // The status line is overwritten at each point, so its changes are collected while the
    // transfer runs; afterwards only the closing text is left.
    QObject::connect(find_child<QLineEdit>(w.get(), "Txt_Status"), &QLineEdit::textChanged,
                     [&](const QString& t) { progress << t; });
    click(w.get(), "But_Programmieren");

    const QStringList c = sim.commands();
    // One unlock, 33 * 8 = 264 table commands and 8 closing ones make 273.
    ASSERT_EQ(c.size(), 1 + kPointCommands + 8);
    EXPECT_EQ(c.at(0), logged_unlock());
    // Point 0 has the output -500, sent as its 16-bit two's complement: 65536 - 500 = 65036 =
    // FE0C. Point 1 below is 330 = 014A and -391 = FE79.
    EXPECT_EQ(c.mid(1, 8), (QStringList{"T0 003E", "T1 0000", "T0 003E", "T2 0000", "T0 005F",
                                        "T1 FE0C", "T0 005F", "T2 0000"}));
    EXPECT_EQ(c.mid(9, 8), (QStringList{"T0 003F", "T1 014A", "T0 003F", "T2 0000", "T0 0060",
                                        "T1 FE79", "T0 0060", "T2 0000"}));
    // Word 1 is read first because only its low byte may change, then written and read back.
    // Address 001B is word 27, which takes the filter, and T7 comes last.
    EXPECT_EQ(afterTable(), (QStringList{"T0 0001", "T2 0000", "T4 1241", "T0 0001", "T2 0000",
                                         "T0 001B", "T1 0008", "T7 0000"}));
    const CurvePoints pt100 = sensor_curve_points(SensorCurve::Pt100_M50_P300, 1.0);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(sim.word(62 + i), pt100.in[i]) << i;
        EXPECT_EQ(sim.word(95 + i), pt100.out[i]) << i;
    }
    EXPECT_EQ(sim.word(1), 0x1241);
    EXPECT_EQ(sim.word(27), 8);
    EXPECT_EQ(shared().tables.g_table_in, pt100.in);
    EXPECT_EQ(shared().tables.g_table_out, pt100.out);

    // 33 points and the closing text make 34 changes. Points are shown with the blank in place of
    // the sign, as in "A: 3000".
    ASSERT_GE(progress.size(), 34);
    EXPECT_EQ(progress.at(0), "E: 0 A:-500");
    EXPECT_EQ(progress.at(1), "E: 330 A:-391");
    EXPECT_EQ(progress.at(32), "E: 10000 A: 3000");
    EXPECT_EQ(progress.at(33), "Uebertragung abgeschlossen!");
    EXPECT_EQ(status(w.get()), "Uebertragung abgeschlossen!");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
}

// One instrument width and temperature factor, with the whole word 1 expected after programming.
struct FlagsCase {
    bool wide;
    double factor;
    qint32 flagsAfter;
};

// Used as part of the test name, where googletest takes no blanks or punctuation, and it has to
// differ for each of the four cases. The exact comparison with 1.0 holds because the factors are
// literals.
std::string flagsCaseName(const FlagsCase& c) {
    return std::string(c.wide ? "Wide" : "Narrow") + (c.factor == 1.0 ? "Tenths" : "WholeDegrees");
}
std::string flagsTestName(const ::testing::TestParamInfo<FlagsCase>& info) {
    return flagsCaseName(info.param);
}
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlagsCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << flagsCaseName(c);
}

class TemperatureFlags : public TemperatureDialog,
                         public ::testing::WithParamInterface<FlagsCase> {};

// Factor 1.0 gives the low byte 41 and factor 0.1 gives 40, and the bits above stay as they were.
// The curve is computed with the same factor, which point 1 checks.
TEST_P(TemperatureFlags, LowByteByTheDisplayResolution) {
    const FlagsCase p = GetParam();
    shared().temperature.g_temperature_factor = p.factor;
    if (p.wide) {
        // The handler from SetUp would store a value on each T4, but here T4 is the read, so it
        // has to be taken out before word 1 is set.
        sim.onCommand("T4", {}); // a plain 32-bit read on these instruments
        // The 5 above bit 15 shows whether the word is read and written in its full width:
        // 0x00051234 has to become 0x00051241, not 0x1241.
        sim.setLongWord(1, 0x00051234);
    }
    auto w = openDialog(p.wide);
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(p.wide ? sim.longWord(1) : sim.word(1), p.flagsAfter);
    const CurvePoints curve = sensor_curve_points(SensorCurve::Pt100_M50_P300, p.factor);
    EXPECT_EQ(p.wide ? sim.longWord(95 + 1) : sim.word(95 + 1), curve.out[1]);
    // The 32-bit dialog writes the words 35 and 36 between the table and the flags. It sends the
    // flags with T3, as eight upper-case hex digits with leading zeros, such as "T3 00051241".
    if (p.wide) {
        EXPECT_EQ(
            afterTable(),
            (QStringList{
                "T0 0023", "T3 B0432020", "T0 0024", "T3 20202020", "T0 0001", "T4 0000", "T0 0001",
                QStringLiteral("T3 %1").arg(p.flagsAfter, 8, 16, QLatin1Char('0')).toUpper(),
                "T0 0001", "T4 0000", "T0 001B", "T1 0008", "T7 0000"}));
        // The top bit is set, so the value is negative as a qint32; the cast makes it comparable
        // with the unsigned constant.
        EXPECT_EQ(static_cast<quint32>(sim.longWord(35)), 0xB0432020u);
        EXPECT_EQ(sim.longWord(36), 0x20202020);
    } else {
        EXPECT_FALSE(sim.hasWord(35));
    }
    EXPECT_EQ(status(w.get()), "Uebertragung abgeschlossen!");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(SixteenAndThirtyTwoBit, TemperatureFlags,
                         ::testing::Values(FlagsCase{false, 1.0, 0x1241},
                                           FlagsCase{false, 0.1, 0x1240},
                                           FlagsCase{true, 1.0, 0x00051241},
                                           FlagsCase{true, 0.1, 0x00051240}),
                         flagsTestName);

TEST_F(TemperatureDialog, ATransferThatFailsAtPoint10NeverSwitchesTheInput) {
    // The points before 10 are written: the box says so.
    const QString box = "Uebertragung fehlgeschlagen, drücken Sie den Knopf 'Programmieren' erneut"
                        "\n\nDas Gerät kann bereits einen Teil der neuen Werte enthalten.";
    // One way for the write of output point 10 to go wrong, with the answers to the boxes it
    // brings up, in their order.
    struct Fault {
        const char* what;
        std::optional<SimReply> reply; // to the write of output point 10
        QList<PromptAnswer> answers;
    };
    const Fault faults[] = {
        // The instrument drops the point: the read-back differs.
        {"dropped", SimReply::ack(), {PromptAnswer::Ok}},
        // The instrument does not answer: the link's box, then the dialog's.
        {"no answer", SimReply::none(), {PromptAnswer::Cancel, PromptAnswer::Ok}},
    };
    for (const Fault& f : faults) {
        boxes.clear();
        // Each round replaces the handler of the round before. It holds f by reference, which is
        // valid because the faults array outlives the loop.
        sim.onCommand("T1", [this, &f](const SimFrame&) -> std::optional<SimReply> {
            if (sim.selectedAddress() == 95 + 10)
                return f.reply;
            return std::nullopt;
        });
        auto w = openDialog();
        for (const PromptAnswer a : f.answers)
            boxes.answer(a);
        click(w.get(), "But_Programmieren");
        EXPECT_FALSE(sentAnyOf({"T0 0001", "T4 1241", "T0 001B", "T7 0000"})) << f.what;
        // 0049 is 73 = 62 + 11, the input of point 11 and so the next address after the failed
        // one.
        EXPECT_FALSE(sim.commands().contains("T0 0049")) << f.what << ": nothing after point 10";
        EXPECT_EQ(sim.word(1), 0x1234) << f.what;
        EXPECT_EQ(status(w.get()), "Uebertragung fehlgeschlagen") << f.what;
        const ShownBox last = boxes.shown().last();
        // As many boxes as answers: one for the dropped point, two for the silent instrument,
        // where the dialog's own box comes last.
        EXPECT_EQ(boxes.shown().size(), f.answers.size()) << f.what;
        EXPECT_EQ(last.text, box) << f.what;
        EXPECT_EQ(last.title, "Uebertragung fehlgeschlagen") << f.what;
        EXPECT_EQ(last.icon, PromptIcon::Critical) << f.what;
        // The box asks the user to press the button again, so it has to be enabled after a
        // failure.
        EXPECT_TRUE(find_child<QPushButton>(w.get(), "But_Programmieren")->isEnabled());
    }
}

TEST_F(TemperatureDialog, FlagsThatDoNotReadBackLeaveTheSessionOpen) {
    flagsByT4(false); // acknowledged, not stored
    auto w = openDialog();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programmieren");
    // Five commands instead of eight: the run ends with the differing read-back, before the filter
    // and T7.
    EXPECT_EQ(afterTable(), (QStringList{"T0 0001", "T2 0000", "T4 1241", "T0 0001", "T2 0000"}));
    EXPECT_EQ(status(w.get()), "Uebertragung fehlgeschlagen");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, "Uebertragung fehlgeschlagen");
    EXPECT_FALSE(sim.hasWord(27));
}

TEST_F(TemperatureDialog, AFailedReadOfTheFlagsWordWritesNoFlags) {
    auto w = openDialog();
    // Only the read of word 1 gets no reply. The table's read-backs also use T2 and must go
    // through, or the run would end before it reaches the flags.
    sim.onCommand("T2", [this](const SimFrame&) -> std::optional<SimReply> {
        if (sim.selectedAddress() == 1)
            return SimReply::none();
        return std::nullopt;
    });
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the communication error
    click(w.get(), "But_Programmieren");
    // 0041 is what would go out if the failed read counted as 0 and the low byte were put into it.
    EXPECT_FALSE(sentAnyOf({"T4 1241", "T4 0041", "T0 001B", "T7 0000"}));
    EXPECT_EQ(boxes.shown().last().title, "Fehler Kommunikation");
    EXPECT_EQ(boxes.shown().last().text, "Fehler Timeout Kommunikation\n\nDas Gerät kann bereits "
                                         "einen Teil der neuen Werte enthalten.");
    EXPECT_EQ(status(w.get()), "Uebertragung fehlgeschlagen");
}

// For each option the class has to be right after the click and still be so after programming, and
// both tables have to equal the curve of that sensor.
TEST_F(TemperatureDialog, EachOptionProgramsItsCurveAndTellsItsRange) {
    struct Case {
        const char* option;
        const char* number; // Txt_Option, for the special range
        SensorCurve curve;
        qint32 rangeClass;
    };
    const Case cases[] = {
        {"Opt_Platin_M100_P100", "", SensorCurve::Pt100_M100_P100, 1},
        {"Opt_Platin_M100_P300", "", SensorCurve::Pt100_M100_P300, 2},
        {"Opt_Platin_M100_P500", "", SensorCurve::Pt100_M100_P500, 3},
        {"Opt_Pt1000_M50_P300", "", SensorCurve::Pt1000_M50_P300, 0},
        {"Opt_Pt1000_M100_P500", "", SensorCurve::Pt1000_M100_P500, 3},
        {"Opt_Ni200_M50_P300", "", SensorCurve::Ni200_M50_P300, 0},
        {"Opt_Nickel1000", "", SensorCurve::Ni1000_M50_P300, 0},
        {"Opt_Nickel_LG", "", SensorCurve::Ni1000LG_M50_P130, 4},
        {"Opt_Spezial", "0", SensorCurve::Special0, 5},
        {"Opt_Spezial", "2", SensorCurve::Special2, 0},
    };
    shared().link.g_demo_mode = true; // the tables are what is programmed
    for (const Case& c : cases) {
        auto w = openDialog();
        // The option chosen before the special range must not leave its class behind.
        click(w.get(), "Opt_Pt1000_M100_P500");
        // The number is typed before the special range is chosen, so the click has to take over
        // what already stands in the field.
        if (*c.number)
            enter_text(w.get(), "Txt_Option", QString::fromLatin1(c.number));
        click(w.get(), QString::fromLatin1(c.option));
        EXPECT_EQ(rangeClass(), c.rangeClass) << c.option << c.number;
        click(w.get(), "But_Programmieren");
        const CurvePoints p = sensor_curve_points(c.curve, 1.0);
        EXPECT_EQ(shared().tables.g_table_in, p.in) << c.option << c.number;
        EXPECT_EQ(shared().tables.g_table_out, p.out) << c.option << c.number;
        EXPECT_EQ(rangeClass(), c.rangeClass) << c.option << c.number;
    }
}

TEST_F(TemperatureDialog, TheSpecialNumberFollowsWhileTheSpecialRangeIsChosen) {
    auto w = openDialog();
    // Nothing was typed yet; the field opens with "0", so the click alone gives the class of
    // special curve 0.
    click(w.get(), "Opt_Spezial");
    EXPECT_EQ(rangeClass(), Range_M150_P100);
    enter_text(w.get(), "Txt_Option", "3");
    EXPECT_EQ(rangeClass(), Range_M50_P300);
    enter_text(w.get(), "Txt_Option", "0");
    EXPECT_EQ(rangeClass(), Range_M150_P100);
    // Another option chosen: the number no longer counts.
    click(w.get(), "Opt_Nickel_LG");
    enter_text(w.get(), "Txt_Option", "1");
    EXPECT_EQ(rangeClass(), Range_M50_P130);
}

// A fraction is cut, not rounded: 2.7 becomes 2. The limit applies to the value as typed, since
// 3.9 becomes 0 where cutting first would have given 3. Text and an empty field give 0 as well,
// and no box comes up.
TEST_F(TemperatureDialog, TheSpecialNumberIsAWholeNumberFrom0To3) {
    auto w = openDialog();
    const std::pair<const char*, const char*> cases[] = {
        {"7", "0"}, {"-1", "0"}, {"abc", "0"}, {"2.7", "2"}, {"1", "1"},
        {"3", "3"}, {"", "0"},   {"0.5", "0"}, {"3.9", "0"}, // beyond 3: no special curve of that
                                                             // number
    };
    for (const auto& [typed, shown] : cases) {
        enter_text(w.get(), "Txt_Option", QString::fromLatin1(typed));
        EXPECT_EQ(find_child<QLineEdit>(w.get(), "Txt_Option")->text(), shown) << typed;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TemperatureDialog, DemoModeSendsNothingAndSaysNothingWasProgrammed) {
    shared().link.g_demo_mode = true;
    shared().options.g_language = 2;
    auto w = openDialog(true);
    EXPECT_EQ(w->windowTitle(), "Demo mode – Select sensor type");
    EXPECT_EQ(option(w.get(), "Opt_Spezial")->text(), "Special range");
    click(w.get(), "Opt_Nickel1000");
    click(w.get(), "But_Programmieren");
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(status(w.get()), "Demo mode: nothing was programmed into the instrument.");
    // The chosen curve is in the shared tables although nothing was sent.
    EXPECT_EQ(shared().tables.g_table_in,
              sensor_curve_points(SensorCurve::Ni1000_M50_P300, 1.0).in);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TemperatureDialog, WithoutAPortNothingIsSentAndTheRunSaysSo) {
    // The read-back of a demo value is no instrument's answer: it neither
    // fails the transfer nor lets it end as done.
    shared().link.g_no_port = true;
    shared().options.g_language = 2;
    auto w = openDialog();
    click(w.get(), "But_Programmieren");
    EXPECT_EQ(status(w.get()), "Demo mode: nothing was programmed into the instrument.");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The first output of the preselected sensor, so the table was filled here too.
    EXPECT_EQ(shared().tables.g_table_out[0], -500);
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(TemperatureDialog, ExitLetsThePollRunAgainAndSendsNothing) {
    auto w = openDialog();
    click(w.get(), "Opt_Nickel_LG");
    click(w.get(), "But_beenden");
    EXPECT_TRUE(sim.frames().isEmpty());
    // SetUp switched the poll off, so it was leaving the dialog that switched it on.
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rangeClass(), Range_M50_P130) << "the opener reads the class afterwards";

    // The next opening starts from the first sensor again.
    auto again = openDialog();
    // The dialog before was left with another sensor and class; neither may carry over.
    EXPECT_TRUE(option(again.get(), "Opt_Platin")->isChecked());
    EXPECT_EQ(rangeClass(), 0);
}

} // namespace
