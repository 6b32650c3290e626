/*
 * Presses the V6195 window's buttons and fills its fields against a Modbus server, then compares
 * the requests that arrived, the texts on show and the boxes raised. While the link is open,
 * background tasks poll the module; exact request lists therefore come from one_shots(), which
 * leaves the polls out, and clearRequests() marks where a step begins. connected() hands over an
 * open link with no one-shot request recorded yet, while tests of the settings or of a closed link
 * open the window themselves. An expected box is scripted before the press that raises it, since
 * the press waits for the box. A derived fixture adds a folder and a save dialog handler for the
 * written report.
 */
#include "common/config.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/custom/frm_6195_initialisieren.h"
#include "support/v6195_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>

namespace {

// The window against the module; the fixture's helpers are shared with the
// failure tests.
class Frm6195 : public V6195WindowTest {};

// The serial port is shared with the ASCII link: the window takes it while it exists and gives it
// back when it goes. The inner block ends the window's life, so that the return can be checked.
TEST_F(Frm6195, LoadsItsSettingsAndLendsItselfThePort) {
    // Without an open port at the start, finding it closed under the window would prove nothing.
    ASSERT_TRUE(port.isOpen());
    {
        auto w = open<Frm_6195_initialisieren>();
        EXPECT_EQ(w->objectName(), QStringLiteral("Frm_6195_initialisieren"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("V6195 Initialisieren"));
        EXPECT_FALSE(port.isOpen()); // the Modbus master has the line
        const struct {
            const char* field;
            const char* text;
        } shown[] = {
            {"Txt_SlaveAddress", "127"}, {"Txt_HwVersion", "10002"}, {"Txt_FwVersion", "10100"},
            {"Txt_SerialNumber", "111"}, {"Txt_Ist20uS", "20.00"},   {"Txt_Ist200uS", "200.0"},
            {"Txt_Ist2mS", "2.000"},     {"Txt_Ist20mS", "20.00"},   {"Txt_Ist200mS", "200.0"},
            {"Txt_Leitwert", "0"},       {"Txt_Lock", "0"},          {"Txt_20mS_Max_Man", "18000"},
        };
        // The references come out padded to four digits, 20.00, 200.0 and 2.000, while addresses,
        // versions and counts stay whole numbers.
        for (const auto& s : shown)
            EXPECT_EQ(text_of(w.get(), s.field), QString::fromLatin1(s.text)) << s.field;
        EXPECT_EQ(find_child<QPushButton>(w.get(), QStringLiteral("But_Verbindung"))->text(),
                  QStringLiteral("Verbindung mit V6195 aufbauen"));
        EXPECT_FALSE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
        // Gives a request sent late, from the event loop, the time to arrive before the count is
        // taken.
        QTest::qWait(50);
        EXPECT_EQ(server.requestCount(), 0); // nothing before the connect button
    }
    EXPECT_TRUE(port.isOpen()); // back to the ASCII link
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A decimal comma is read like a point, so "19,5" becomes 19.50, and 2.4567 is rounded to three
// decimals, 2.457. The serial number may be negative.
TEST_F(Frm6195, StoredSettingsAreShownInTheirPatterns) {
    const QString s = QStringLiteral("V6195");
    store->save(s, QStringLiteral("Target Slave Address"), QStringLiteral("5"));
    store->save(s, QStringLiteral("Target Serial Number"), QStringLiteral("-7"));
    store->save(s, QStringLiteral("Reference Solution 20uS"), QStringLiteral("19,5"));
    store->save(s, QStringLiteral("Reference Solution 2mS"), QStringLiteral("2.4567"));
    auto w = open<Frm_6195_initialisieren>();
    EXPECT_EQ(text_of(w.get(), "Txt_SlaveAddress"), QStringLiteral("5"));
    EXPECT_EQ(text_of(w.get(), "Txt_SerialNumber"), QStringLiteral("-7"));
    EXPECT_EQ(text_of(w.get(), "Txt_Ist20uS"), QStringLiteral("19.50"));
    EXPECT_EQ(text_of(w.get(), "Txt_Ist2mS"), QStringLiteral("2.457"));
}

// Whichever setting is bad, the outcome is the same single box. Besides plain text, the cases
// cover a slave address of 0, a parity letter that does not exist, and a serial number of 40000,
// which is above the signed 16-bit maximum of 32767.
TEST_F(Frm6195, ASettingThatIsNoNumberFailsTheLoad) {
    const struct {
        const char* key;
        const char* value;
        const char* good;
    } cases[] = {
        {"Target Slave Address", "abc", "127"},
        {"Target Slave Address", "0", "127"}, // the broadcast
        {"Target Serial Number", "40000", "111"},
        {"Reference Solution 200uS", "x", "200"},
        {"Modbus Settings", "19200,X,8,1", "19200,E,8,1"},
        {"Modbus Timeout", "soon", "150"},
    };
    const QString s = QStringLiteral("V6195");
    for (const auto& c : cases) {
        boxes.clear();
        store->save(s, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        // Puts the good value back at the end of each pass, also when an ASSERT leaves the test
        // early, so that one bad setting is tried at a time. The window is declared later and is
        // therefore destroyed before the setting changes back.
        const auto restore = qScopeGuard(
            [&] { store->save(s, QString::fromLatin1(c.key), QString::fromLatin1(c.good)); });
        boxes.answer(PromptAnswer::Ok);
        auto w = open<Frm_6195_initialisieren>();
        ASSERT_EQ(boxes.shown().size(), 1) << c.key;
        EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Fehler Comm Port!"));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Kommunikationsfehler"));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    }
}

TEST_F(Frm6195, ConnectReadsTheRegistersInOrderAndShowsTheTasks) {
    auto w = open<Frm_6195_initialisieren>();
    // Above 32767, so a signed reading would show -25536 instead of 40000.
    server.setRegister(103, 40000);
    click(w.get(), QStringLiteral("But_Verbindung"));
    // The order on the wire, not by number: 116 to 119 are read before 110 to 115.
    const int order[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 116, 117, 118,
                         119, 110, 111, 112, 113, 114, 115, 311, 312, 313, 314, 317};
    QStringList reads;
    for (int r : order)
        reads << read_text(r);
    EXPECT_EQ(one_shots(), reads);
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    EXPECT_EQ(find_child<QPushButton>(w.get(), QStringLiteral("But_Verbindung"))->text(),
              QStringLiteral("Verbindung mit V6195 trennen"));
    EXPECT_EQ(text_of(w.get(), "Txt_HwVersion"), QStringLiteral("1100"));
    EXPECT_EQ(text_of(w.get(), "Txt_SerialNumber"), QStringLiteral("40000")); // unsigned
    EXPECT_EQ(text_of(w.get(), "Txt_10P200uS"), QStringLiteral("1116"));
    EXPECT_EQ(text_of(w.get(), "Txt_Gain200mS"), QStringLiteral("10314"));
    EXPECT_EQ(text_of(w.get(), "Txt_Einheiten"), QStringLiteral("17236"));
    // The connect does not fill the temperature point fields; a button does that for each point.
    EXPECT_TRUE(text_of(w.get(), "Txt_Prot0C").isEmpty());
    // The measured values come from a task and not from the connect's reads, so they may arrive
    // after the click has returned.
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("199.80")));
    EXPECT_EQ(text_of(w.get(), "Txt_Temperatur"), QStringLiteral("25.00"));
    // Register 201 holds 0xFFFF and is shown signed here, unlike the serial number above.
    // Registers 200 to 203 come in one request, so once this field is filled its neighbours can be
    // checked without waiting.
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Reg200_1"), QStringLiteral("-1")));
    EXPECT_EQ(text_of(w.get(), "Txt_Reg200_0"), QStringLiteral("1"));
    EXPECT_EQ(text_of(w.get(), "Txt_Reg200_2"), QStringLiteral("8"));

    click(w.get(), QStringLiteral("But_Verbindung"));
    EXPECT_FALSE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    EXPECT_EQ(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->color(),
              QColor(220, 0, 0));
    EXPECT_EQ(find_child<QPushButton>(w.get(), QStringLiteral("But_Verbindung"))->text(),
              QStringLiteral("Verbindung mit V6195 aufbauen"));
    // Lets a poll that was already under way at the disconnect arrive before the count is taken;
    // otherwise it would look like a task still running.
    QTest::qWait(20);
    const int before = server.requestCount();
    QTest::qWait(3 * kMeasuredMs);
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Covers the register buttons with and without unlock, the calibration steps and the manual step.
// With the link closed a press does nothing at all: no request, no box, and the typed text stays.
TEST_F(Frm6195, AClosedLinkSendsNothing) {
    auto w = open<Frm_6195_initialisieren>();
    enter_text(w.get(), QStringLiteral("Txt_Gain2mS"), QStringLiteral("12345"));
    for (const char* b : {"But_Gain2mS_1", "But_Hardware", "But_Lock", "But_Max200uS",
                          "But_TempNull", "But_M20mS_Manuell"})
        click(w.get(), QString::fromLatin1(b));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(text_of(w.get(), "Txt_Gain2mS"), QStringLiteral("12345"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// One button with two meanings. On a closed link it only connects; on an open one it unlocks,
// writes 1 to register 399 and then closes the link.
TEST_F(Frm6195, FirstStartOpensAClosedLinkAndClosesAnOpenOne) {
    auto w = open<Frm_6195_initialisieren>();
    click(w.get(), QStringLiteral("But_IDone"));
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    EXPECT_EQ(one_shots().value(0), read_text(100)); // only the connect's reads
    EXPECT_EQ(one_shots().size(), 25);

    server.clearRequests();
    click(w.get(), QStringLiteral("But_IDone"));
    EXPECT_EQ(one_shots(), (QStringList{unlock(), write_text(399, 1)}));
    EXPECT_EQ(server.registerValue(399), 1);
    EXPECT_FALSE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
}

// Each button sends, in this order, the unlock word if its register needs one, the value, a
// command if it has one, and a read of the same register. The field then shows what was read back,
// not what was typed.
TEST_F(Frm6195, RegisterButtonsWriteTheirRegisterAndReadItBack) {
    auto w = connected();
    const struct {
        const char* button;
        const char* field;
        const char* typed;
        int reg;
        // The 16 bits that go over the wire: -1 is sent as 0xFFFF, and 40000 as 0x9C40.
        quint16 value;
        bool unlock;
        // Two letters for register 301, or null for a button that sends no command.
        const char* command;
    } cases[] = {
        {"But_Hardware", "Txt_HwVersion", "10003", 100, 10003, false, nullptr},
        {"But_Serienummer", "Txt_SerialNumber", "40000", 103, 0x9C40, false, nullptr},
        {"But_Mittelwert", "Txt_Reg200_1", "-1", 201, 0xFFFF, false, nullptr},
        {"But_Einheiten", "Txt_Einheiten", "17236", 317, 17236, false, nullptr},
        {"But_Zellkonstante", "Txt_Zellkonstante", "9876", 114, 9876, false, "AA"},
        {"But_Lock", "Txt_Lock", "0", 115, 0, true, nullptr},
        {"But_Gain200uS_0", "Txt_Gain200uS", "10100", 311, 10100, true, "AF"},
        {"But_Gain2mS_1", "Txt_Gain2mS", "10200", 312, 10200, true, "AG"},
        {"But_Gain20mS_2", "Txt_Gain20mS", "10300", 313, 10300, true, "AH"},
        {"But_Gain200mS_3", "Txt_Gain200mS", "10400", 314, 10400, true, "AI"},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        enter_text(w.get(), QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        click(w.get(), QString::fromLatin1(c.button));
        QStringList expected;
        if (c.unlock)
            expected << unlock();
        // The value goes before the command and the read comes last, so the order of the list is
        // part of the check.
        expected << write_text(c.reg, c.value);
        if (c.command)
            expected << write_text(301, quint16((c.command[0] << 8) | c.command[1]));
        expected << read_text(c.reg);
        EXPECT_EQ(one_shots(), expected) << c.button;
        EXPECT_EQ(server.registerValue(c.reg), c.value) << c.button;
        // The field shows what the module holds now, unsigned.
        if (c.reg != 201) {
            // Register 201 is left out because its group is polled as well, and the poll shows
            // 0xFFFF as -1 and not as 65535.
            EXPECT_EQ(text_of(w.get(), c.field), QString::number(c.value)) << c.button;
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The range joins signed and unsigned 16-bit numbers, -32768 to 65535. The cases 65536 and -32769
// lie one step outside it at either end.
TEST_F(Frm6195, RegisterFieldsTakeOnlyWholeSixteenBitNumbers) {
    auto w = connected();
    const QString told =
        QStringLiteral("Es sind nur ganze Zahlen zwischen -32768 und 65535 möglich!");
    for (const char* typed : {"65536", "-32769", "12.5", "zehn", ""}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        server.clearRequests();
        // Told as the field is left,
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), QStringLiteral("Txt_Gain20mS"), QString::fromLatin1(typed));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, told);
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Falscheingabe"));
        // and refused by the button.
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QStringLiteral("But_Gain20mS_2"));
        EXPECT_EQ(boxes.texts(), (QStringList{told, told}));
        // The field is checked before the first request goes out, so a refused value leaves the
        // module locked.
        EXPECT_TRUE(one_shots().isEmpty()); // not even the unlock word
        EXPECT_EQ(text_of(w.get(), "Txt_Gain20mS"), QString::fromLatin1(typed));
    }
    // Typed and the button pressed at once: the field's box ends the press.
    boxes.clear();
    // type_into() leaves the field in the middle of its edit. The click then takes the focus away,
    // the field raises its box, and the press ends there with one box and not two.
    type_into(find_child<QLineEdit>(w.get(), QStringLiteral("Txt_Reg200_2")), QStringLiteral("x"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_AnzMessw"));
    EXPECT_EQ(boxes.texts(), QStringList{told});
    EXPECT_TRUE(one_shots().isEmpty());
}

// While a field of the 200 group is being edited, the polls go on but their answers are not shown
// in any field of the group; otherwise the number would be overwritten under the user's hands.
TEST_F(Frm6195, TypingInTheGroupHoldsOffTask1) {
    auto w = connected();
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Reg200_2"), QStringLiteral("8")));
    auto* field = find_child<QLineEdit>(w.get(), QStringLiteral("Txt_Reg200_2"));
    type_into(field, QStringLiteral("1"));
    server.setRegister(200, 3);
    server.setRegister(202, 16);
    const QString group = read_text(200, 4);
    server.clearRequests();
    // Two polls after the registers changed show that the new values did reach the window and were
    // held back, not that no poll had taken place.
    ASSERT_TRUE(wait_until([&] { return server.requestTexts().count(group) >= 2; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    // The module already holds 3 here. The neighbour keeps its old 1 because the whole group is
    // held, not just the edited field.
    EXPECT_EQ(text_of(w.get(), "Txt_Reg200_0"), QStringLiteral("1"));
    leave(field);
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Reg200_2"), QStringLiteral("16")));
    EXPECT_EQ(text_of(w.get(), "Txt_Reg200_0"), QStringLiteral("3"));
}

// The limits lie a quarter below and above the nominal value: 15 to 25, 150 to 250, 1.5 to 2.5. A
// number outside is moved to the nearer limit, while text that is no number, or an empty field,
// gets the lower limit and a different box.
TEST_F(Frm6195, ReferenceFieldsTellWhatTheyPutInPlaceAndStoreIt) {
    auto w = open<Frm_6195_initialisieren>();
    const QString tooHigh = QStringLiteral("Der Wert ist zu hoch, er wird angepasst");
    const QString tooLow = QStringLiteral("Der Wert ist zu klein, er wird angepasst");
    const struct {
        const char* field;
        const char* key;
        const char* typed;
        const char* shown;
        QString told; // empty: taken as typed
    } cases[] = {
        {"Txt_Ist20mS", "Reference Solution 20mS", "30", "25", tooHigh},
        {"Txt_Ist20mS", "Reference Solution 20mS", "9", "15", tooLow},
        {"Txt_Ist200uS", "Reference Solution 200uS", "viel", "150",
         QStringLiteral("Es sind nur Werte zwischen 150 und 250 möglich!")},
        {"Txt_Ist2mS", "Reference Solution 2mS", "", "1.5",
         QStringLiteral("Es sind nur Werte zwischen 1.5 und 2.5 möglich!")},
        {"Txt_Ist200mS", "Reference Solution 200mS", "250.5", "250", tooHigh},
        {"Txt_Ist2mS", "Reference Solution 2mS", "1,95", "1.95", {}},
        {"Txt_Ist20uS", "Reference Solution 20uS", "15", "15", {}},
        {"Txt_Ist20uS", "Reference Solution 20uS", "19.5", "19.5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        boxes.clear();
        // An answer is scripted only where a box is due, so none is left waiting for a later case.
        if (!c.told.isEmpty())
            boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(text_of(w.get(), c.field), QString::fromLatin1(c.shown));
        // What is stored is the adjusted text, so the next start shows the value that was put in
        // place and not the one typed.
        EXPECT_EQ(store->get(QStringLiteral("V6195"), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.shown));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, c.told);
        EXPECT_EQ(boxes.shown().at(0).title, c.told == tooHigh || c.told == tooLow
                                                 ? QStringLiteral("Wertanpassen")
                                                 : QStringLiteral("Falscheingabe"));
    }
}

// A replaced reference must not go to the module unseen. The press that finds one therefore ends
// with the box, and only a further press, with the new value on show, starts the step.
TEST_F(Frm6195, AReferenceNotTakenAsTypedEndsTheStepAndTheNextPressSendsWhatIsShown) {
    auto w = connected();
    boxes.dismissUnscripted(); // the display is far off these references
    const struct {
        const char* typed;
        const char* shown;
        const char* told;
        // This range counts 1000 to the mS, so 15 gives 15000 and 25 gives 25000.
        quint16 count;
    } cases[] = {
        {"abc", "15", "Es sind nur Werte zwischen 15 und 25 möglich!", 15000},
        {"30", "25", "Der Wert ist zu hoch, er wird angepasst", 25000},
        {"", "15", "Es sind nur Werte zwischen 15 und 25 möglich!", 15000},
    };
    auto* field = find_child<QLineEdit>(w.get(), QStringLiteral("Txt_Ist20mS"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        server.clearRequests();
        // Typed, and the step pressed without leaving the field first.
        type_into(field, QString::fromLatin1(c.typed));
        click(w.get(), QStringLiteral("But_Max20mS"));
        // Exactly one box: the field's own. The step adds neither a second message nor a verdict
        // on the display.
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_TRUE(one_shots().isEmpty()) << "nothing is sent";
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        // A step that has begun empties its result field, so the old 1112 shows that this one
        // never started.
        EXPECT_EQ(text_of(w.get(), "Txt_Max20mS"), QStringLiteral("1112"));

        // This press may raise a verdict box as well, because the display stands at 199.80 uS, far
        // below 15 mS.
        click(w.get(), QStringLiteral("But_Max20mS"));
        EXPECT_EQ(one_shots(),
                  (QStringList{unlock(), write_text(302, c.count), write_text(301, 0x4138),
                               read_text(112), write_text(200, 3)}));
    }
}

// The limits here are 0 and 32767. Text that is no number becomes 0, the lower limit, just as the
// reference fields do it.
TEST_F(Frm6195, TheManualValueNotTakenAsTypedSendsNothing) {
    auto w = connected();
    const struct {
        const char* typed;
        const char* shown;
        const char* told;
        const char* title;
    } cases[] = {
        {"40000", "32767", "Der Wert ist zu hoch, er wird angepasst", "Wertanpassen"},
        {"-5", "0", "Der Wert ist zu klein, er wird angepasst", "Wertanpassen"},
        {"abc", "0", "Es sind nur Werte zwischen 0 und 32767 möglich!", "Falscheingabe"},
    };
    auto* field = find_child<QLineEdit>(w.get(), QStringLiteral("Txt_20mS_Max_Man"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        server.clearRequests();
        type_into(field, QString::fromLatin1(c.typed));
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QStringLiteral("But_M20mS_Manuell"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(c.told));
        EXPECT_EQ(boxes.shown().at(0).title, QString::fromLatin1(c.title));
        EXPECT_TRUE(one_shots().isEmpty()) << "nothing is sent";
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    }
    // The next press writes what the field shows.
    click(w.get(), QStringLiteral("But_M20mS_Manuell"));
    // The last case left 0 in the field, and 0 is a valid value to write. The manual step goes
    // straight to register 112, with neither a reference in 302 nor a command in 301.
    EXPECT_EQ(one_shots(),
              (QStringList{unlock(), write_text(112, 0), read_text(112), write_text(200, 3)}));
}

// The frames are written out byte by byte, so the check does not lean on write_text(). In the
// first one 7F is address 127, 06 the write, 01 2E register 302 and 4E 20 the value 20000; the
// last two bytes are the CRC.
TEST_F(Frm6195, TheFullScaleStepHandsOverItsReferenceAndChecksTheDisplay) {
    auto w = connected();
    enter_text(w.get(), QStringLiteral("Txt_Ist200uS"), QStringLiteral("200")); // was "200.0"
    click(w.get(), QStringLiteral("But_Max200uS"));
    EXPECT_EQ(one_shots(), (QStringList{unlock(), QStringLiteral("7F 06 01 2E 4E 20 D6 59"),
                                        QStringLiteral("7F 06 01 2D 41 36 A2 67"),
                                        QStringLiteral("7F 03 00 6E 00 01 EF C9"),
                                        QStringLiteral("7F 06 00 C8 00 01 C3 EA")}));
    EXPECT_EQ(text_of(w.get(), "Txt_Max200uS"), QStringLiteral("1110"));
    const QString line16 = QStringLiteral(" Conductivity, range 200uS @ 100%, reference value: "
                                          "200uS, measured value: 199.80uS OK");
    EXPECT_EQ(shared().exchange.g_protocol_lines[16], line16);
    // The same text goes to the protocol line and to the end of the log.
    EXPECT_TRUE(log(w.get()).endsWith(line16));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Off the reference: the box, and the line says so.
    set_measured(197.99f, 25.0f);
    // The step takes its measured value from the display, so the new one must be on show before
    // the button is pressed.
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("197.99")));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_Max200uS"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Wert ausserhalb der Limiten, bitte Vorgang wiederholen"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Wert ungenau"));
    EXPECT_TRUE(shared().exchange.g_protocol_lines[16].endsWith(
        QStringLiteral("measured value: 197.99uS NOT OK")));
}

// The steps share one order: unlock, reference count, command, read of the result, range. The
// table tells what each button puts in and which parts it leaves out.
TEST_F(Frm6195, TheTenPercentStepsHandOverTheirCounts) {
    const struct {
        const char* button;
        // Minus one means that no reference is written, as for the temperature step.
        int count;
        quint16 command;
        int result;
        // What goes to register 200 afterwards, 1 to 4 from the 200 uS to the 200 mS range. Zero
        // means that the step does not touch it.
        int range;
    } cases[] = {
        {"But_10P200uS", 1695, 0x4142, 116, 1}, {"But_10P2mS", 2000, 0x4143, 117, 2},
        {"But_10P20mS", 2000, 0x4144, 118, 3},  {"But_10P200mS", 2000, 0x4145, 119, 4},
        {"But_Max2mS", 20000, 0x4137, 111, 2},  {"But_TempNull", -1, 0x4130, 104, 0},
    };
    auto w = connected();
    boxes.dismissUnscripted(); // the display is off most of these references
    for (const auto& c : cases) {
        server.clearRequests();
        click(w.get(), QString::fromLatin1(c.button));
        QStringList expected{unlock()};
        if (c.count >= 0)
            expected << write_text(302, quint16(c.count));
        expected << write_text(301, c.command) << read_text(c.result);
        if (c.range)
            expected << write_text(200, quint16(c.range));
        EXPECT_EQ(one_shots(), expected) << c.button;
    }
}

// 400 lies outside the 150 to 250 that the field takes when typed, but a stored value is loaded
// without a box. At 100 counts to the uS it would come to 40000. The step has to refuse it by
// itself, before the unlock word is sent.
TEST_F(Frm6195, AReferenceThatGivesNoCountRefusesTheStep) {
    // Stored before the window opens, since that is when the references are read.
    store->save(QStringLiteral("V6195"), QStringLiteral("Reference Solution 200uS"),
                QStringLiteral("400"));
    auto w = connected();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_Max200uS"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Falscheingabe"));
    EXPECT_TRUE(one_shots().isEmpty());
}

// The value is cut to a whole number, 18000.5 to 18000, and no box tells of it. The protocol line
// still quotes the 20 mS reference and not the value written, and turns the 19950 uS on display
// into 19.95 mS.
TEST_F(Frm6195, TheManualStepWritesItsValueDirectly) {
    auto w = connected();
    set_measured(19950.0f, 25.0f);
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("19950.00")));
    enter_text(w.get(), QStringLiteral("Txt_20mS_Max_Man"), QStringLiteral("18000.5"));
    click(w.get(), QStringLiteral("But_M20mS_Manuell"));
    EXPECT_EQ(text_of(w.get(), "Txt_20mS_Max_Man"), QStringLiteral("18000"));
    EXPECT_EQ(one_shots(),
              (QStringList{unlock(), write_text(112, 18000), read_text(112), write_text(200, 3)}));
    // The server keeps what was written to 112, so the read-back shows the manual value as the new
    // result.
    EXPECT_EQ(text_of(w.get(), "Txt_Max20mS"), QStringLiteral("18000"));
    EXPECT_EQ(shared().exchange.g_protocol_lines[20],
              QStringLiteral(" Conductivity, range 20mS @ 100%, reference value: 20.00mS, "
                             "measured value: 19.95mS OK"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Frm6195, ASilentModuleIsLoggedAndNoRequestHangs) {
    auto w = connected();
    enter_text(w.get(), QStringLiteral("Txt_Typ"), QStringLiteral("7"));
    // Set without a register, so the tasks' polls go unanswered as well as the button's write.
    server.setFault(ModbusRtuServer::Fault::Silent);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_Typ")); // its write times out: no read-back follows
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(
        QStringLiteral("Register 102 schreiben (Wert 7): keine Antwort innerhalb von 150 ms")));
    EXPECT_EQ(one_shots(), QStringList{write_text(102, 7)});
    EXPECT_EQ(text_of(w.get(), "Txt_Typ"), QStringLiteral("7")); // no made-up 0
    // The tasks run on their own clock and may time out only after the click has returned, so
    // their log entry is waited for.
    EXPECT_TRUE(wait_until(
        [&] { return log(w.get()).contains(QStringLiteral("Error: Task 2 has timed out.")); },
        10 * kTimeoutMs));
    EXPECT_TRUE(log(w.get()).contains(QStringLiteral("Error: Unknown task has timed out.")));
    // The measured value is not known any more.
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QString()));

    // An exception ends the request too.
    server.setFault(ModbusRtuServer::Fault::Exception);
    boxes.clear();
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_Typ"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(log(w.get()).contains(QStringLiteral("Error: Unknown task read error.")));
    // The refused write is not followed by a read-back, so the typed text stays as it was.
    EXPECT_EQ(text_of(w.get(), "Txt_Typ"), QStringLiteral("7"));
}

// The limit itself still passes: 40.50 is exactly half a degree off and accepted, 40.51 is not.
TEST_F(Frm6195, TemperaturePointsAreCheckedToHalfADegree) {
    auto w = connected();
    const struct {
        float shown;
        const char* button;
        const char* field;
        const char* text;
        bool passes;
    } cases[] = {
        {40.5f, "But_Prot40C", "Txt_Prot40C", "40.50", true},
        {40.51f, "But_Prot40C", "Txt_Prot40C", "40.51", false},
        {0.0f, "But_Prot0C", "Txt_Prot0C", "0.00", true},
        {80.6f, "But_Prot80C", "Txt_Prot80C", "80.60", false},
    };
    for (const auto& c : cases) {
        boxes.clear();
        set_measured(199.8f, c.shown);
        // Button and verdict work on the displayed temperature, so a press before the display has
        // caught up would judge the previous case's value.
        ASSERT_TRUE(
            wait_for_text(w.get(), QStringLiteral("Txt_Temperatur"), QString::fromLatin1(c.text)));
        if (!c.passes)
            boxes.answer(PromptAnswer::Ok);
        click(w.get(), QString::fromLatin1(c.button));
        // The reading is entered whether it passes or not; only the box differs.
        EXPECT_EQ(text_of(w.get(), c.field), QString::fromLatin1(c.text));
        EXPECT_EQ(boxes.shown().size(), c.passes ? 0 : 1) << c.text;
    }
}

class Frm6195Report : public Frm6195 {
protected:
    void SetUp() override {
        // Runs first, because the directory and the settings store used below come from the base
        // fixture.
        Frm6195::SetUp();
        folder = QDir::cleanPath(dir.filePath(QStringLiteral("reports")));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString s = QStringLiteral("Previous Filename");
        // Drive and path of the previous file are where the save dialog starts, so the report
        // lands in the test's own folder.
        store->save(s, QStringLiteral("Drive"),
                    QDir::toNativeSeparators(QStorageInfo(folder).rootPath()));
        store->save(s, QStringLiteral("Path"), QDir::toNativeSeparators(folder));
    }
    // Registers what happens when the save dialog appears: the proposed name is noted and the save
    // button pressed. Must be called before the report button; without it the host closes the
    // dialog unsaved.
    void save_reports() {
        host.onShow(QStringLiteral("Frm_SaveFile"), [this](QDialog* d) {
            proposed = find_child<QLineEdit>(d, QStringLiteral("Txt_Filename"))->text();
            click(d, QStringLiteral("But_Sichern"));
        });
    }
    // A file that cannot be opened gives an empty array, the same as an empty file, so callers
    // check the size or the content before they index lines.
    QByteArray file(const QString& name) const {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString folder;
    QString proposed;
};

// Follows a report from its measurements to the end: file written, protection word set to 0, link
// closed, fields and step lines emptied. A second report then shows that nothing of the first is
// carried over.
TEST_F(Frm6195Report, TheReportIsWrittenThenTheModuleIsLockedAndLeft) {
    save_reports();
    // Set before connecting, because the serial number is taken from the connect's read-out.
    server.setRegister(103, 123);
    auto w = connected();
    set_measured(199.8f, 40.2f);
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Temperatur"), QStringLiteral("40.20")));
    click(w.get(), QStringLiteral("But_Prot40C"));
    enter_text(w.get(), QStringLiteral("Txt_Ist200uS"), QStringLiteral("200"));
    click(w.get(), QStringLiteral("But_Max200uS"));
    server.clearRequests();
    click(w.get(), QStringLiteral("But_Protokoll"));
    // The serial number stands behind a single 0 and is not padded to a width: 123 gives 0123
    // here, and 1103 gives 01103 in the tests below.
    EXPECT_EQ(proposed, QStringLiteral("V6195_0123.TXT"));
    EXPECT_EQ(store->get(QStringLiteral("Previous Filename"), QStringLiteral("Pattern")),
              QStringLiteral("*.TXT"));
    const QByteArray bytes = file(QStringLiteral("V6195_0123.TXT"));
    // Splitting at the line feed leaves the carriage return on each piece, hence the "\\r" in the
    // expected texts, and an empty piece after the last line.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 31) << bytes.constData(); // 30 lines, each ended by CR LF
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    EXPECT_EQ(lines[1], QByteArray(" Measurement Protocol, ZSK Condictivity Transmitter\r"));
    EXPECT_EQ(lines[5], QByteArray(" Serial No: 123\r"));
    EXPECT_EQ(lines[8], QByteArray(" Register 201: -1\r"));
    // The point at 0 degrees was never taken, so its label is written with neither value nor
    // verdict.
    EXPECT_EQ(lines[12], QByteArray(" Temperature 0 Deg C: \r"));
    EXPECT_EQ(lines[13], QByteArray(" Temperature 40 Deg C: 40.20 OK\r"));
    EXPECT_EQ(lines[16], QByteArray(" Conductivity, range 200uS @ 100%, reference value: 200uS, "
                                    "measured value: 199.80uS OK\r"));
    EXPECT_EQ(lines[15], QByteArray("\r"));
    EXPECT_EQ(lines[29], QByteArray("\r"));
    // Then the protection word goes to 0 and the link is closed.
    EXPECT_EQ(one_shots(),
              (QStringList{QStringLiteral("7F 06 00 73 00 00 72 0F"), read_text(115)}));
    EXPECT_FALSE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    EXPECT_TRUE(text_of(w.get(), "Txt_Prot40C").isEmpty());

    // A report right after a report: the steps' lines are gone.
    server.setRegister(103, 124);
    // The first report closed the link, so it is opened again. This also reads the new serial
    // number, 124, for the file name.
    click(w.get(), QStringLiteral("But_Verbindung"));
    click(w.get(), QStringLiteral("But_Protokoll"));
    const QList<QByteArray> again = file(QStringLiteral("V6195_0124.TXT")).split('\n');
    ASSERT_EQ(again.size(), 31);
    // From index 15 on the second report is blank: the first report's 200 uS line is not repeated.
    for (int i = 15; i < 30; ++i)
        EXPECT_EQ(again[i], QByteArray("\r")) << i;
    EXPECT_EQ(again[13], QByteArray(" Temperature 40 Deg C: \r"));
}

// The file is written before the protection word is sent. If the module refuses that word, the
// report stands, but the closing part does not happen: no read-back and no disconnect.
TEST_F(Frm6195Report, AProtectionWordNotTakenKeepsTheLinkOpen) {
    save_reports();
    auto w = connected();
    server.setFaultOn(6, 115, ModbusRtuServer::Fault::Exception);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), QStringLiteral("But_Protokoll"));
    EXPECT_FALSE(file(QStringLiteral("V6195_01103.TXT")).isEmpty()) << "the report is written";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(
        QStringLiteral("Register 115 schreiben (Wert 0): Ausnahme 2 (unzulässige "
                       "Registeradresse)")));
    EXPECT_EQ(one_shots(), QStringList{QStringLiteral("7F 06 00 73 00 00 72 0F")});
    // The module stays connected for another try of the protection word.
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
}

TEST_F(Frm6195Report, ACancelledReportEndsNothing) {
    auto w = connected();
    set_measured(199.8f, 0.3f);
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Temperatur"), QStringLiteral("0.30")));
    click(w.get(), QStringLiteral("But_Prot0C"));
    click(w.get(), QStringLiteral("But_Max200uS"));
    // Taken from the run rather than from a constant: the reference is not typed here, so its text
    // is the one the window loaded.
    const QString line16 = shared().exchange.g_protocol_lines[16];
    ASSERT_FALSE(line16.isEmpty());
    server.clearRequests();
    click(w.get(), QStringLiteral("But_Protokoll")); // the host closes the dialog unsaved
    EXPECT_EQ(host.opened().count(QStringLiteral("Frm_SaveFile")), 1);
    EXPECT_EQ(shared().exchange.g_protocol_lines[16], line16);
    EXPECT_TRUE(shared().exchange.g_protocol_lines[30].isEmpty());
    EXPECT_EQ(text_of(w.get(), "Txt_Prot0C"), QStringLiteral("0.30"));
    // Locking belongs to a saved report, so a cancelled one sends nothing and the work can go on.
    EXPECT_TRUE(one_shots().isEmpty()); // register 115 left alone
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());

    // Saved the next time, with the temperature's verdict.
    save_reports();
    // The same press succeeds now with what was measured before the cancel, which shows that
    // neither the temperature nor the step's line was lost.
    click(w.get(), QStringLiteral("But_Protokoll"));
    const QList<QByteArray> lines = file(QStringLiteral("V6195_01103.TXT")).split('\n');
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[12], QByteArray(" Temperature 0 Deg C: 0.30 OK\r"));
    EXPECT_EQ(lines[16], (line16 + QStringLiteral("\r")).toLatin1());
}

// A step waits in an event loop, so other presses do get through to the window while it runs. They
// must have no effect: no gain write in between, no disconnect, and no closing of the window under
// the step.
TEST_F(Frm6195, ARunningStepKeepsTheOtherButtonsOut) {
    auto w = connected();
    // Long enough that the step is still running when the timer fires after 100 ms.
    v6195_timing().settle_ms = 300;
    // Set up before the click, which returns only when the step has ended; the presses in here
    // happen inside that click.
    QTimer::singleShot(100, w.get(), [&] {
        click(w.get(), QStringLiteral("But_Gain2mS_1"));
        click(w.get(), QStringLiteral("But_Verbindung"));
        w->close();
    });
    click(w.get(), QStringLiteral("But_Max200uS"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(find_child<StatusLamp>(w.get(), QStringLiteral("Shp_Verbindung"))->lit());
    // Unlock, reference, command, result and range. A gain button that got through would have
    // added its own writes to these.
    EXPECT_EQ(one_shots().size(), 5); // the step's own requests only
}

} // namespace
