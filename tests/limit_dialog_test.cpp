/*
 * Drives the two limit dialogs, one with 16-bit and one with 32-bit limit words, against a
 * simulated instrument and scripted message boxes. A test copies an Opener into the shared context
 * with fill(), opens the dialog on it, types or clicks, and then compares the simulator's log, the
 * boxes shown and the context itself. Order matters: the context, the language and the option word
 * must be set before the dialog opens, and the answer to a box is queued before the action that
 * raises it. Limits and hystereses are whole display parts in the context, so 700 with two
 * decimals reads 7.00.
 */
#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/frm_grenzwerte.h"
#include "dialogs/frm_grenzwerte32.h"
#include "support/logged_frame.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <vector>

namespace {

// "T0 <address>" and the 16-bit or 32-bit write of a value, as the instrument receives them.
QStringList word(int address, qint32 value) {
    // The address is padded to four hex digits, and the cast to 16 bits gives negative values
    // their two's complement form. word(10, 500) yields "T0 000A" and "T1 01F4"; -5 would go out
    // as "T1 FFFB".
    return {QStringLiteral("T0 %1").arg(address, 4, 16, QLatin1Char('0')).toUpper(),
            QStringLiteral("T1 %1")
                .arg(static_cast<quint16>(value), 4, 16, QLatin1Char('0'))
                .toUpper()};
}
// Same address step as word(), but the value travels in one eight-digit transfer: longWord(11, -5)
// yields "T0 000B" and "T3 FFFFFFFB".
QStringList longWord(int address, qint32 value) {
    return {QStringLiteral("T0 %1").arg(address, 4, 16, QLatin1Char('0')).toUpper(),
            QStringLiteral("T3 %1")
                .arg(static_cast<quint32>(value), 8, 16, QLatin1Char('0'))
                .toUpper()};
}

// One change session: "T8", the steps, "T7".
QStringList session(const std::vector<QStringList>& steps) {
    // The steps are flattened in the order given, so comparing the result with the simulator's log
    // checks the order of the writes as well as their content.
    QStringList out{logged_unlock()};
    for (const QStringList& s : steps)
        out << s;
    return out << kLock;
}
// Success message in language 1. Tests look for its presence after a complete run and for its
// absence after a failed or simulated one.
const QString kProgrammed = QStringLiteral("Grenzwerte programmiert !");

// The context as each opener fills it.
struct Opener {
    // Goes into failure messages alone; fill() does not copy it.
    const char* name;
    // Decimal for the 16-bit dialog's instruments and hexadecimal for the 32-bit dialog's. 5281
    // and 0x5281 are different numbers, so the notation must not be changed when an entry is
    // copied.
    qint32 type;
    // Decides whether the response time bar appears: the tests expect it from 0x107 up to and
    // including 0x900, and then for some device types only.
    qint32 firmware;
    // Flags word, written to word 1. Its lowest bits bear on the decimals and bits 8 to 11 hold
    // the contact inversions.
    qint32 config;
    // In display parts, like upper: -1999 with two decimals stands for -19.99. It may be the
    // larger of the two, as the reversed range below shows.
    qint32 lower;
    qint32 upper;
    // Words that limit 1 and limit 2 are written to. The pH meter has a separate pair for each
    // mode, 3 and 4 for pH, 5 and 6 for mV.
    int addr1;
    int addr2;
    // Hystereses are fixed: fill() then sets both to 5, their fields are disabled and programming
    // leaves words 12 and 13 alone.
    bool locked;
    // Word of the contact response time; 0 in the entries whose expected writes contain no
    // response time.
    int responseAddr;
};

// The low bits of 0x0102 give two decimals, so the range reads -19.99 to 100.00; bit 8 is an
// inversion that programming must carry through.
const Opener kV5173{"V5173", 5173, 0x107, 0x0102, -1999, 10000, 10, 11, false, 24};
// One decimal: 20000 parts are 2000.0, and the largest hysteresis, half the span, is 1000.
const Opener kV5281{"V5281", 5281, 0x200, 0x0001, 0, 20000, 10, 11, false, 29};
// Bit 0 of the flags word is clear, which means pH with two decimals: 1400 is 14.00.
const Opener kV5294{"V5294 pH", 5294, 0x107, 0x0000, 0, 1400, 3, 4, true, 0};
// The same instrument with bit 0 set: mV without decimals, and the limits in words 5 and 6.
const Opener kV5294mV{"V5294 mV", 5294, 0x107, 0x0001, -1000, 1000, 5, 6, true, 0};
const Opener kV5307{"V5307", 5307, 0x107, 0x0000, 0, 2000, 3, 4, true, 0};
// Two decimals, so the range is -5000.00 to 5000.00. Its ends do not fit into 16 bits.
const Opener kV6281{"V6281", 0x6281, 0x300, 0x0002, -500000, 500000, 10, 11, false, 29};
// A conductivity meter: its decimals come from the range code in the option word, which a test has
// to set itself because fill() does not.
const Opener kV6307{"V6307", 0x6307, 0x205, 0x0000, 0, 2000, 10, 11, false, 29};

class LimitDialogTest : public WindowTest {
protected:
    // The base class is set up first so that the German texts and the polling state set here are
    // the ones a test starts with. Polling starts off, which lets a test see whether leaving the
    // dialog switched it on.
    void SetUp() override {
        WindowTest::SetUp();
        assign_shared_texts(1);
        shared().instrument.g_poll_enabled = false; // a range window switched it off
    }

    // Must run before open(), since the dialog takes its fields, labels and bar from these values.
    // It overwrites firmware, response time and flags word, so a test that wants others sets them
    // after this call.
    void fill(const Opener& o, qint32 limit1 = 500, qint32 limit2 = 600, qint32 hyst1 = 5,
              qint32 hyst2 = 6) {
        LimitDialogContext& c = shared().limits;
        shared().instrument.g_firmware_version = o.firmware;
        shared().instrument.g_config_word = o.config;
        c.g_device_type = o.type;
        c.g_limit_lower = o.lower;
        c.g_limit_upper = o.upper;
        c.g_limit1 = limit1;
        c.g_limit2 = limit2;
        // A locked opener ignores the hysteresis arguments: 5 parts show as 0.05 in pH mode and as
        // 5 in mV mode.
        c.g_limit_hyst1 = o.locked ? 5 : hyst1;
        c.g_limit_hyst2 = o.locked ? 5 : hyst2;
        c.g_hysteresis_locked = o.locked;
        c.g_limit_addr_flags = 1;
        c.g_limit_addr1 = o.addr1;
        c.g_limit_addr2 = o.addr2;
        // Filled in for locked openers too, so the missing writes to words 12 and 13 in their
        // expected lists must come from the lock and not from a missing address.
        c.g_limit_addr_hyst1 = 12;
        c.g_limit_addr_hyst2 = 13;
        c.g_contact_response_time_addr = o.responseAddr;
        // A power of two within 1 to 64, so opening a dialog with the bar leaves it as it is and
        // the expected write is 8.
        c.g_contact_response_time = 8;
        // Expected in word 27 when a V5281 within the firmware window is programmed.
        shared().instrument.g_display_filter = 16;
    }

    QString text(QWidget* w, const char* name) { return find_child<QLineEdit>(w, name)->text(); }
    QString label(QWidget* w, const char* name) { return find_child<QLabel>(w, name)->text(); }
    // Queues the answer first because the click itself runs the whole sequence, up to and
    // including the closing box.
    void program(QWidget* w) {
        boxes.answer(PromptAnswer::Ok);
        click(w, "But_Programm");
    }
    // An option box takes clicks on its mark and caption only.
    static void tick(QWidget* w, const char* name) {
        // Six pixels from the left edge at half height lands on the mark; a click at the widget's
        // centre could miss both mark and caption.
        auto* box = find_child<QCheckBox>(w, name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Also checks that the three labels appear and disappear together with the bar. The window
    // must be open, because isVisible() is false for children of a hidden window.
    static bool barShown(QWidget* w) {
        for (const char* name : {"Label1", "Label2", "Label3"})
            EXPECT_EQ(find_child<QLabel>(w, name)->isVisible(),
                      find_child<QScrollBar>(w, "Scr_Geschwindigkeit")->isVisible())
                << name;
        return find_child<QScrollBar>(w, "Scr_Geschwindigkeit")->isVisible();
    }
};

// Compares the complete log per device type, so an additional, missing or misplaced command fails
// the case.
TEST_F(LimitDialogTest, ProgrammingWritesInOrderPerDeviceType) {
    // 0x106 is one below the window in which the response time is offered, so the write to word 24
    // drops out.
    const Opener no_firmware_5173{"V5173 V1.06", 5173, 0x106, 0x0102, 0, 10000, 10, 11, false, 24};
    // 0x901 is one above the window. For the V5281 both the response time in word 29 and the
    // filter value in word 27 drop out.
    const Opener late_firmware_5281{"V5281 V9.01", 5281, 0x901, 0x0001, 0,
                                    10000,         10,   11,    false,  29};
    const struct {
        // A reference, so the openers must be named objects that outlive the table.
        const Opener& opener;
        std::vector<QStringList> steps;
    } cases[] = {
        {kV5173,
         {word(24, 8), word(1, 0x0102), word(10, 500), word(11, 600), word(12, 5), word(13, 6)}},
        {kV5281,
         {word(29, 8), word(27, 16), word(1, 0x0001), word(10, 500), word(11, 600), word(12, 5),
          word(13, 6)}},
        {kV5294, {word(1, 0x0000), word(3, 500), word(4, 600)}},
        {kV5294mV, {word(1, 0x0001), word(5, 500), word(6, 600)}},
        {kV5307, {word(1, 0x0000), word(3, 500), word(4, 600)}},
        {no_firmware_5173,
         {word(1, 0x0102), word(10, 500), word(11, 600), word(12, 5), word(13, 6)}},
        {late_firmware_5281,
         {word(1, 0x0001), word(10, 500), word(11, 600), word(12, 5), word(13, 6)}},
    };
    for (const auto& c : cases) {
        // Simulator and box log live on through the loop; without clearing them a case would also
        // see the commands of the one before.
        sim.clearLog();
        boxes.clear();
        fill(c.opener);
        auto w = open<Frm_Grenzwerte>();
        EXPECT_EQ(w->objectName(), QStringLiteral("Frm_Grenzwerte"));
        program(w.get());
        EXPECT_EQ(sim.commands(), session(c.steps)) << c.opener.name;
        ASSERT_EQ(boxes.shown().size(), 1) << c.opener.name;
        EXPECT_EQ(boxes.shown().at(0).text, kProgrammed);
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Programmieren"));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
        EXPECT_TRUE(w->isVisible()) << "the dialog stays open after programming";
        EXPECT_FALSE(shared().instrument.g_poll_enabled) << "only the exit button sets it";
    }
}

// Limits and hystereses go out as one T3 transfer apiece, while response time and flags word
// remain 16-bit writes. The hysteresis of 70000 is there because it would be cut to 4464 in 16
// bits.
TEST_F(LimitDialogTest, The32BitDialogWritesLimitsWholeAndTheResponseTimeAlways) {
    const struct {
        const Opener& opener;
        qint32 optionWord;
        qint32 limit1;
        qint32 limit2;
        std::vector<QStringList> steps;
    } cases[] = {
        // Beyond the 16-bit range: one 32-bit transfer each.
        {kV6281,
         0,
         100000,
         -5,
         {word(29, 8), word(1, 0x0002), longWord(10, 100000), longWord(11, -5), longWord(12, 70000),
          longWord(13, 13)}},
        // No bar for a conductivity meter, but the response time is written.
        {kV6307,
         4 << 4,
         1500,
         2000,
         {word(29, 8), word(1, 0x0000), longWord(10, 1500), longWord(11, 2000), longWord(12, 70000),
          longWord(13, 13)}},
    };
    for (const auto& c : cases) {
        sim.clearLog();
        boxes.clear();
        fill(c.opener, c.limit1, c.limit2, 70000, 13);
        // fill() leaves the option word untouched, so it is set for both cases. 4 << 4 selects
        // range code 4, which has no decimals.
        shared().limits.g_option_word = c.optionWord;
        auto w = open<Frm_Grenzwerte32>();
        EXPECT_EQ(w->objectName(), QStringLiteral("Frm_Grenzwerte32"));
        program(w.get());
        EXPECT_EQ(sim.commands(), session(c.steps)) << c.opener.name;
        // Reads the values back from the simulator: 100000 is 0x000186A0, so a lost upper half
        // would leave 34464, and -5 shows that the sign survives.
        EXPECT_EQ(sim.longWord(10), c.limit1);
        EXPECT_EQ(sim.longWord(11), c.limit2);
        EXPECT_EQ(boxes.texts(), QStringList{kProgrammed}) << c.opener.name;
    }
}

// Withholds the acknowledgement in the middle of a run, once per dialog, and checks that what came
// before stays written and nothing follows.
TEST_F(LimitDialogTest, AFailedWriteStopsTheRunWithOneErrorBox) {
    for (const bool wide : {false, true}) {
        sim.clearLog();
        boxes.clear();
        // Limit 2 (word 11) is never acknowledged.
        const QString command = wide ? QStringLiteral("T3") : QStringLiteral("T1");
        // The handler sees each command of this kind, not just the one for limit 2. No reply makes
        // the link time out; std::nullopt leaves the command to the simulator's usual handling, so
        // limit 1, sent with the same command, still goes through.
        sim.onCommand(command, [this](const SimFrame&) -> std::optional<SimReply> {
            if (sim.selectedAddress() == 11)
                return SimReply::none();
            return std::nullopt;
        });
        fill(wide ? kV6281 : kV5173);
        std::unique_ptr<QDialog> w;
        if (wide)
            w = open<Frm_Grenzwerte32>();
        else
            w = open<Frm_Grenzwerte>();
        boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode: stay online
        boxes.answer(PromptAnswer::Ok);     // the communication error
        click(w.get(), "But_Programm");

        // The log of executed writes ends at word 10: the unanswered write to word 11 is not in
        // it, nor are the hystereses after it.
        QList<int> written;
        for (const SimWrite& s : sim.writes())
            written << s.address;
        const int responseWord = wide ? 29 : 24;
        EXPECT_EQ(written, (QList<int>{responseWord, 1, 10})) << "wide " << wide;
        // The run breaks off where the write failed, so the closing T7 is not sent either.
        EXPECT_FALSE(sim.commands().contains(kLock));
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown().at(1).text,
                  QStringLiteral("Fehler Timeout Kommunikation\n\nDas Gerät kann bereits einen "
                                 "Teil der neuen Werte enthalten."));
        EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Fehler Kommunikation"));
        EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
        EXPECT_FALSE(boxes.texts().contains(kProgrammed));
        EXPECT_TRUE(w->isVisible());
        // Removes the handler so that it does not stay in force beyond this round.
        sim.onCommand(command, {});
    }
}

// Two decimals throughout: 1400 shows as 14.00 and the fixed hysteresis 5 as 0.05. Typing 15 means
// 1500 parts, beyond 1400, so field and context both fall back to 1400.
TEST_F(LimitDialogTest, PhRangeWithFixedHystereses) {
    fill(kV5294, 700, 800);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("0.00"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("14.00"));
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("7.00"));
    for (const char* h : {"Txt_Hy1", "Txt_Hy2"}) {
        EXPECT_EQ(text(w.get(), h), QStringLiteral("0.05"));
        EXPECT_FALSE(find_child<QLineEdit>(w.get(), h)->isEnabled());
    }
    EXPECT_FALSE(barShown(w.get()));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Gw1", "15");
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("14.00"));
    EXPECT_EQ(shared().limits.g_limit1, 1400);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(
        boxes.shown().at(0).text,
        QStringLiteral("Der Grenzwert 1 liegt ausserhalb der oberen Grenze, er wird angepasst"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Wert wird angepasst"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
}

// With the ends reversed, checks go by numeric size while the labels keep the opener's order.
// -1500 is below the smaller number, -1000, and is reported as under the lower limit although
// -1000 stands in the upper label.
TEST_F(LimitDialogTest, LimitChecksInTheWindow) {
    Opener reversed = kV5173;
    // Bits 0 and 1 are clear, so the numbers are typed and stored without decimals.
    reversed.config = 0x0100;
    reversed.lower = 1000;
    reversed.upper = -1000;
    const QString below2 =
        QStringLiteral("Der Grenzwert 2 liegt ausserhalb der unteren Grenze, er wird angepasst");
    const QString above2 =
        QStringLiteral("Der Grenzwert 2 liegt ausserhalb der oberen Grenze, er wird angepasst");
    const struct {
        const char* typed;
        const char* shown;
        qint32 stored;
        QString box;
    } cases[] = {
        {"500", "500", 500, {}},
        {"-1500", "-1000", -1000, below2},
        {"1500", "1000", 1000, above2},
    };
    fill(reversed);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("1000"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("-1000"));
    for (const auto& c : cases) {
        boxes.clear();
        // An answer is queued just for the cases that raise a box, so none is left waiting after
        // an accepted entry.
        if (!c.box.isEmpty())
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Gw2", c.typed);
        EXPECT_EQ(text(w.get(), "Txt_Gw2"), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(shared().limits.g_limit2, c.stored) << c.typed;
        EXPECT_EQ(boxes.texts(), c.box.isEmpty() ? QStringList{} : QStringList{c.box}) << c.typed;
    }
}

// Text that is no number is replaced by the lower end, -1999 parts. The message quotes the range
// in its shortest form, "100", where the label shows "100.00".
TEST_F(LimitDialogTest, LettersInLimit2GiveTheLowerEndAndNameTheRange) {
    fill(kV5173);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("-19.99"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("100.00"));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Gw2", "abc");
    EXPECT_EQ(text(w.get(), "Txt_Gw2"), QStringLiteral("-19.99"));
    EXPECT_EQ(shared().limits.g_limit2, -1999);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Die Eingabe im Feld 'Grenzwert 2' ist ungültig, nur Zahlen zwischen "
                             "-19.99 und 100 sind möglich"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Ungültige Eingabe"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
}

// A typed value is rounded to whole parts first and then shown from those parts, so that field,
// context and instrument agree.
TEST_F(LimitDialogTest, FieldsShowWhatIsStored) {
    Opener oneDecimal = kV5173;
    oneDecimal.config = 0x0001;
    oneDecimal.lower = 0;
    oneDecimal.upper = 1999;
    fill(oneDecimal);
    auto w = open<Frm_Grenzwerte>();
    // 1.25 is 12.5 parts with one decimal. Half to even makes that 12, which the field shows as
    // 1.2; nothing was out of range, so no box is expected.
    enter_text(w.get(), "Txt_Gw1", "1.25");
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("1.2"));
    EXPECT_EQ(shared().limits.g_limit1, 12);

    // Half the span is 99.95: stored half to even as 1000 parts, and shown so.
    boxes.answer(PromptAnswer::Ok);
    // The limit is half of 1999 parts, 999.5. Rounded to even this becomes 1000, so the field ends
    // up at 100.0, slightly above the 99.95 that the next message quotes as the largest value.
    enter_text(w.get(), "Txt_Hy2", "150");
    EXPECT_EQ(text(w.get(), "Txt_Hy2"), QStringLiteral("100.0"));
    EXPECT_EQ(shared().limits.g_limit_hyst2, 1000);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral(
                  "Die Hysterese 2 liegt ausserhalb der oberen Grenze, sie wird angepasst")});

    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    // A lone minus sign is no number. A hysteresis then becomes one display part, 0.1 here, and
    // not 0.
    enter_text(w.get(), "Txt_Hy1", "-");
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.1"));
    EXPECT_EQ(shared().limits.g_limit_hyst1, 1);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Die Eingabe im Feld 'Hysterese 1' ist ungültig, nur "
                                         "Zahlen zwischen 0.1 und 99.95 sind möglich")});

    // What the fields show is what programming writes.
    program(w.get());
    EXPECT_EQ(sim.word(10), 12);
    EXPECT_EQ(sim.word(12), 1);
    EXPECT_EQ(sim.word(13), 1000);
}

TEST_F(LimitDialogTest, APendingEntryIsCheckedBeforeTheButtonActs) {
    fill(kV5307);
    auto w = open<Frm_Grenzwerte>();
    // The entry is left pending in the field, without being checked yet. Clicking the button is
    // what triggers the check.
    type_into(find_child<QLineEdit>(w.get(), "Txt_Gw2"), QStringLiteral("2500"));
    boxes.answer(PromptAnswer::Ok); // limit above
    click(w.get(), "But_Programm");
    // The corrected entry ends that press: nothing is sent.
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(text(w.get(), "Txt_Gw2"), QStringLiteral("2000"));
    program(w.get()); // the next press acts on what the field shows
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("Der Grenzwert 2 liegt ausserhalb der oberen Grenze, "
                                          "er wird angepasst"),
                           kProgrammed}));
    EXPECT_EQ(sim.word(4), 2000);
}

// Leaving by the button takes over the pending -250, sends the lock command alone and turns
// polling on. The edit stays in the context without reaching the instrument.
TEST_F(LimitDialogTest, ExitKeepsEditsInTheContextAndSwitchesPollingOn) {
    fill(kV5294mV, 100, 200);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("-1000"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("5"));
    type_into(find_child<QLineEdit>(w.get(), "Txt_Gw1"), QStringLiteral("-250"));
    click(w.get(), "But_Beenden");
    EXPECT_EQ(shared().limits.g_limit1, -250);
    EXPECT_EQ(sim.commands(), QStringList{kLock});
    EXPECT_TRUE(sim.writes().isEmpty());
    EXPECT_TRUE(shared().instrument.g_poll_enabled);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(shared().instrument.g_config_word, 0x0001);
}

// Counterpart to the exit button: closing the window sends no lock command, checks no entry and
// leaves polling as it was.
TEST_F(LimitDialogTest, TheCloseBoxSendsNothingAndLeavesPollingOff) {
    fill(kV5307, 2500); // out of range as it comes: shown, not checked at load
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(text(w.get(), "Txt_Gw1"), QStringLiteral("2500"));
    // Needed for the test to mean something: the closing window has to take the focus from a field
    // whose value would fail its check.
    ASSERT_TRUE(find_child<QLineEdit>(w.get(), "Txt_Gw1")->hasFocus());
    w->close();
    EXPECT_TRUE(boxes.shown().isEmpty()) << "a closing window checks no field";
    EXPECT_EQ(shared().limits.g_limit1, 2500);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_FALSE(shared().instrument.g_poll_enabled);
}

// Bit 10 is relay 1 and bit 9 is LED 2, so 0x0401 with LED 2 ticked becomes 0x0401 | 0x0200 =
// 0x0601. The context follows the instrument's word.
TEST_F(LimitDialogTest, InvertingLed2OnFlags0401Writes0601) {
    Opener o = kV5307;
    o.config = 0x0401;
    fill(o);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_TRUE(find_child<QCheckBox>(w.get(), "Chk_RelGW1")->isChecked());
    for (const char* unticked : {"Chk_LedGW1", "Chk_LedGW2", "Chk_RelGW2"})
        EXPECT_FALSE(find_child<QCheckBox>(w.get(), unticked)->isChecked()) << unticked;
    tick(w.get(), "Chk_LedGW2");
    EXPECT_TRUE(sim.frames().isEmpty()) << "ticking alone writes nothing";
    program(w.get());
    EXPECT_EQ(sim.word(1), 0x0601);
    EXPECT_EQ(shared().instrument.g_config_word, 0x0601);

    // Unticking everything keeps the decimals bit alone.
    for (const char* name : {"Chk_RelGW1", "Chk_LedGW2"})
        tick(w.get(), name);
    program(w.get());
    // Clearing bits 10 and 9 of 0x0601 leaves bit 0, which belongs to the decimals and must
    // survive.
    EXPECT_EQ(sim.word(1), 0x0001);
}

// The bar holds the exponent: position 2 is a time of 4, position 6 is 64. A stored 0 is no valid
// time, so opening the dialog already replaces it with 4.
TEST_F(LimitDialogTest, ResponseTimeBarSetsAPowerOfTwo) {
    fill(kV5173);
    shared().limits.g_contact_response_time = 0;
    auto w = open<Frm_Grenzwerte>();
    EXPECT_TRUE(barShown(w.get()));
    auto* bar = find_child<QScrollBar>(w.get(), "Scr_Geschwindigkeit");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(shared().limits.g_contact_response_time, 4);
    // The arrows at the bar's ends.
    const QPoint slower(bar->width() - 4, bar->height() / 2);
    const QPoint faster(4, bar->height() / 2);
    // Four clicks lead from position 2 to 6; the fifth shows that the bar stops there.
    for (int i = 0; i < 5; ++i) // as far as it goes
        QTest::mouseClick(bar, Qt::LeftButton, {}, slower);
    EXPECT_EQ(bar->value(), 6);
    EXPECT_EQ(shared().limits.g_contact_response_time, 64);
    QTest::mouseClick(bar, Qt::LeftButton, {}, faster);
    EXPECT_EQ(shared().limits.g_contact_response_time, 32);
    program(w.get());
    EXPECT_EQ(sim.word(24), 32);

    const struct {
        qint32 firmware;
        qint32 time;
        bool shown;
        // With the bar shown, opening rounds the time to a power of two, and 100, being beyond 64,
        // becomes 4. Without the bar the stored time is left alone, even 3 or 100.
        qint32 after;
    } cases[] = {
        {0x107, 48, true, 64}, {0x900, 3, true, 4},      {0x900, 100, true, 4},
        {0x106, 3, false, 3},  {0x901, 100, false, 100},
    };
    for (const auto& c : cases) {
        fill(kV5173);
        // Set after fill(), which would overwrite both values, and before open(), which evaluates
        // them.
        shared().instrument.g_firmware_version = c.firmware;
        shared().limits.g_contact_response_time = c.time;
        auto other = open<Frm_Grenzwerte>();
        EXPECT_EQ(barShown(other.get()), c.shown) << std::hex << c.firmware;
        EXPECT_EQ(shared().limits.g_contact_response_time, c.after) << c.time;
    }
}

// Range code 1 gives three decimals, so 2000 parts are 2.000, although the flags word 0x0000 would
// give none. Half the span is 1000 parts, quoted as 1 in the message.
TEST_F(LimitDialogTest, ConductivityDecimalsComeFromTheRangeCode) {
    fill(kV6307);
    shared().limits.g_option_word = 1 << 4; // 0 ... 2 uS
    auto w = open<Frm_Grenzwerte32>();
    EXPECT_EQ(label(w.get(), "Lbl_Limitunten"), QStringLiteral("0.000"));
    EXPECT_EQ(label(w.get(), "Lbl_Limitoben"), QStringLiteral("2.000"));
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.005"));
    EXPECT_FALSE(barShown(w.get()));
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Hy1", "x");
    EXPECT_EQ(text(w.get(), "Txt_Hy1"), QStringLiteral("0.001"));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Die Eingabe im Feld 'Hysterese 1' ist ungültig, nur "
                                         "Zahlen zwischen 0.001 und 1 sind möglich")});

    // The R6573 as a conductivity meter: decimals from the flags word.
    Opener r6573 = kV6307;
    r6573.type = 0x6507;
    r6573.config = 0x0001;
    // The option word still holds range code 1 from above. The expected 200.0, and not 2.000,
    // shows that this type takes its one decimal from the flags word.
    fill(r6573);
    auto r = open<Frm_Grenzwerte32>();
    EXPECT_EQ(label(r.get(), "Lbl_Limitoben"), QStringLiteral("200.0"));
    EXPECT_FALSE(barShown(r.get()));

    // A display instrument in its firmware window offers the bar.
    fill(kV6281);
    auto d = open<Frm_Grenzwerte32>();
    EXPECT_TRUE(barShown(d.get()));
    EXPECT_EQ(label(d.get(), "Lbl_Limitunten"), QStringLiteral("-5000.00"));
}

// Device type 0 gets no bar. The run still ends with one box, a different one, and not even the
// unlock command reaches the link.
TEST_F(LimitDialogTest, DemoModeRunsTheWholeSequenceWithoutSendingAndSaysSo) {
    shared().link.g_demo_mode = true;
    Opener demo = kV6281;
    demo.type = 0;
    fill(demo);
    auto w = open<Frm_Grenzwerte32>();
    EXPECT_FALSE(barShown(w.get()));
    program(w.get());
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert.")});
    EXPECT_FALSE(boxes.texts().contains(kProgrammed));
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(LimitDialogTest, EnglishTexts) {
    // Option and shared texts are switched together, and before the dialog is opened, so that its
    // captions and its messages are both English.
    shared().options.g_language = 2;
    assign_shared_texts(2);
    fill(kV5281);
    auto w = open<Frm_Grenzwerte>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Adjust the limit contacts"));
    EXPECT_EQ(label(w.get(), "Lbl_1"), QStringLiteral("The limit contacts must be between "));
    EXPECT_EQ(label(w.get(), "Lbl_3"), QString());
    EXPECT_EQ(label(w.get(), "lbl_7"), QStringLiteral("Hysteresis limit contact 2"));
    EXPECT_EQ(label(w.get(), "Label1"), QStringLiteral("Response time contacts"));
    EXPECT_EQ(find_child<QCheckBox>(w.get(), "Chk_RelGW2")->text(),
              QStringLiteral("Relais 2 inverted"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Beenden")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Programm")->text(),
              QStringLiteral("&Program the limit contacts"));

    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Gw1", "-3");
    boxes.answer(PromptAnswer::Ok);
    // The message for invalid text keeps the name 'Hysterese 1' in English as well, whereas the
    // range messages say "Hysteresis 1".
    enter_text(w.get(), "Txt_Hy1", "none");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Programm");
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{
            QStringLiteral(
                "The limit contact 1 is out of range from the lower limit, it will be corrected"),
            QStringLiteral("The input value in field 'Hysterese 1' is invalid, only values between "
                           "0.1 and 1000 are possible"),
            QStringLiteral("Limit contacts programmed !")}));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Adjusting value"));
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Invalid entry"));
    EXPECT_EQ(boxes.shown().at(2).title, QStringLiteral("Programming"));
}

// Every field's three messages, in both languages: the number in the text is the
// field's, and a hysteresis is "sie" in German where a limit is "er".
TEST_F(LimitDialogTest, EachFieldNamesItselfInItsMessages) {
    // The expected texts stand in the order in which the loop types its three entries.
    const struct {
        int language;
        const char* field;
        QStringList texts; // for letters, a number too low, one too high
    } cases[] = {
        {1,
         "Txt_Gw1",
         {QStringLiteral("Die Eingabe im Feld 'Grenzwert 1' ist ungültig, nur Zahlen zwischen 0 "
                         "und 2000 sind möglich"),
          QStringLiteral("Der Grenzwert 1 liegt ausserhalb der unteren Grenze, er wird angepasst"),
          QStringLiteral("Der Grenzwert 1 liegt ausserhalb der oberen Grenze, er wird angepasst")}},
        {1,
         "Txt_Hy2",
         {QStringLiteral("Die Eingabe im Feld 'Hysterese 2' ist ungültig, nur Zahlen zwischen 0.1 "
                         "und 1000 sind möglich"),
          QStringLiteral("Die Hysterese 2 liegt ausserhalb der unteren Grenze, sie wird angepasst"),
          QStringLiteral(
              "Die Hysterese 2 liegt ausserhalb der oberen Grenze, sie wird angepasst")}},
        {2,
         "Txt_Gw2",
         {QStringLiteral("The input value in field 'limit contact 2' is invalid, only values "
                         "between 0 and 2000 are possible"),
          QStringLiteral(
              "The limit contact 2 is out of range from the lower limit, it will be corrected"),
          QStringLiteral(
              "The limit contact 2 is out of range from the upper limit, it will be corrected")}},
        {2,
         "Txt_Hy1",
         {QStringLiteral("The input value in field 'Hysterese 1' is invalid, only values between "
                         "0.1 and 1000 are possible"),
          QStringLiteral(
              "The Hysteresis 1 is out of range from the lower limit, it will be corrected"),
          QStringLiteral(
              "The Hysteresis 1 is out of range from the upper limit, it will be corrected")}},
    };
    for (const auto& c : cases) {
        shared().options.g_language = c.language;
        assign_shared_texts(c.language);
        fill(kV5281);
        auto w = open<Frm_Grenzwerte>();
        boxes.clear();
        // The two numbers lie outside the limit range 0 to 2000 and the hysteresis range 0.1 to
        // 1000 alike, so the same entries serve both kinds of field.
        for (const char* typed : {"abc", "-99999", "99999"}) {
            boxes.answer(PromptAnswer::Ok);
            enter_text(w.get(), c.field, typed);
        }
        // Comparing the whole list also proves that an entry raises exactly one box.
        EXPECT_EQ(boxes.texts(), c.texts) << c.field;
    }
}

} // namespace
