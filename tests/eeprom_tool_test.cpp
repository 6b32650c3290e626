/*
 * Drives the EEPROM tool through its fields and buttons against a simulated instrument and
 * compares the list, the message boxes, the port's openings and the exact commands sent. A read is
 * a T0 frame that selects the address followed by T2; a write is T8 with the unlock word, T0, then
 * T1 with the value. Answers to boxes are queued before the step that raises them, and the logs of
 * boxes and frames grow until they are cleared, so box indexes count from the last clearing. The
 * cases cover rounding and ranges of entries, failed replies, the port's speed, a missing port and
 * the saved file.
 */
#include "app/frm_kundenspezifisch.h"
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/eeprom_list.h"
#include "dialogs/frm_eeprommanipulation.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kNotInteger = QStringLiteral("Wert muss eine ganzzahlige Dezimalzahl sein.");
const QString kEntryTitle = QStringLiteral("Falscheingabe");
const QString kAddressRange = QStringLiteral("Die Adresse muss zwischen 0 und 65535 liegen.");
// Compared as whole strings with what the port was opened with, so parity, data bits and stop bits
// are checked along with the speed.
const QString k9600 = QStringLiteral("9600,N,8,1");
const QString k19200 = QStringLiteral("19200,N,8,1");

// Fixture with German texts and two unlock words in the settings store. The words are saved before
// a test opens the tool, since the write test expects the untouched field to supply one of them.
class EepromTool : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        assign_shared_texts(1);
        store->save(QStringLiteral("Service"), QStringLiteral("UnlockWord"),
                    QStringLiteral("0x1234"));
        store->save(QStringLiteral("Service"), QStringLiteral("UnlockWord6172"),
                    QStringLiteral("0x5A5A"));
    }

    std::unique_ptr<Frm_EepromManipulation> tool() { return open<Frm_EepromManipulation>(); }

    // Takes only address and value from the list. Columns 2 and 3 hold the time and date of the
    // reading, which change from run to run and are looked at in the save test alone.
    static QList<QStringList> rows(QWidget* w) {
        auto* list = find_child<QTreeWidget>(w, "ListView1");
        QList<QStringList> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)};
        return out;
    }
    static QString text(QWidget* w, const char* field) {
        return find_child<QLineEdit>(w, QString::fromLatin1(field))->text();
    }
    // A box the user sees and confirms.
    void expect_box(int index, const QString& text, const QString& title) {
        // A failure here leaves only this helper, not the calling test, but it keeps the lines
        // below from indexing past the end of the list.
        ASSERT_GT(boxes.shown().size(), index);
        EXPECT_EQ(boxes.shown().at(index).text, text);
        EXPECT_EQ(boxes.shown().at(index).title, title);
        EXPECT_EQ(boxes.shown().at(index).icon, PromptIcon::Critical);
    }
};

TEST_F(EepromTool, OpeningEndsDemoModeAndOpensThePortAt9600) {
    // Set before the window is built, so that the check below shows that opening the tool clears
    // it.
    shared().link.g_demo_mode = true;
    const qsizetype opensBefore = port.opens().size();
    auto w = tool();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_EepromManipulation"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Eeprom Manipulation"));
    EXPECT_FALSE(shared().link.g_demo_mode);
    ASSERT_EQ(port.opens().size(), opensBefore + 1);
    // Each entry pairs the port number with the settings string.
    EXPECT_EQ(port.opens().last(), qMakePair(1, k9600));
    EXPECT_TRUE(find_child<QRadioButton>(w.get(), "Opt_9600")->isChecked());
    EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_19200")->isChecked());
    EXPECT_EQ(text(w.get(), "Txt_Adresse"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_Wert"), QStringLiteral("0000"));
    EXPECT_EQ(text(w.get(), "Txt_Start_Adress"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_End_Adress"), QStringLiteral("0"));
    EXPECT_TRUE(rows(w.get()).isEmpty());

    // The first read goes to the instrument.
    sim.setWord(0, 0x6281);
    click(w.get(), "But_Lesen");
    // The field shows decimal: 0x6281 appears as 25217.
    EXPECT_EQ(text(w.get(), "Txt_Wert"), QString::number(0x6281));
    EXPECT_EQ(sim.commands(), (QStringList{"T0 0000", "T2 0000"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(EepromTool, TheUnlockWordIsNeverShown) {
    auto w = tool();
    auto* unlock = find_child<QLineEdit>(w.get(), "Txt_UnlockCode");
    EXPECT_EQ(unlock->echoMode(), QLineEdit::Password);
    // Both stored words, each in decimal and in hexadecimal, since a tooltip could give them away
    // in either form.
    for (const char* word : {"4660", "1234", "23130", "5A5A"}) {
        EXPECT_FALSE(unlock->toolTip().contains(QString::fromLatin1(word), Qt::CaseInsensitive))
            << word;
        // The other widgets are searched too, so the word cannot turn up in the hint of a label or
        // button next to the field.
        for (QWidget* c : w->findChildren<QWidget*>())
            EXPECT_FALSE(c != unlock && c->toolTip().contains(QString::fromLatin1(word)))
                << c->objectName().toStdString();
    }
    EXPECT_TRUE(unlock->toolTip().contains(QStringLiteral("T8")));
}

TEST_F(EepromTool, ReadShowsTheSigned16BitValueAndListsIt) {
    // The address goes out as four hexadecimal digits, 300 as 012C, and the 16 bits that come back
    // are shown as signed, 0xFFFF as -1. With 2.5 going to 2 and 3.5 to 4, a half is neither
    // always rounded up nor always down.
    const struct {
        const char* address;
        int word;
        qint32 stored;
        const char* shown;
        const char* frame;
    } cases[] = {
        {"5", 5, 1234, "1234", "T0 0005"},
        {"300", 300, 0xFFFF, "-1", "T0 012C"},
        {"65535", 65535, 0x8000, "-32768", "T0 FFFF"},
        {"2.5", 2, 7, "7", "T0 0002"}, // a half goes to the even neighbour
        {"3.5", 4, 9, "9", "T0 0004"},
    };
    auto w = tool();
    QList<QStringList> expected;
    for (const auto& c : cases) {
        // The window stays open for all cases, so the log has to be emptied for the frames of one
        // read to be compared alone.
        sim.clearLog();
        sim.setWord(c.word, c.stored);
        enter_text(w.get(), "Txt_Adresse", QString::fromLatin1(c.address));
        click(w.get(), "But_Lesen");
        EXPECT_EQ(text(w.get(), "Txt_Wert"), QString::fromLatin1(c.shown)) << c.address;
        EXPECT_EQ(sim.commands(), (QStringList{QString::fromLatin1(c.frame), "T2 0000"}));
        // The row carries the rounded address that was really read, not the text typed. The rows
        // pile up from case to case, so the final comparison also proves their order.
        expected << QStringList{QString::number(c.word), QString::fromLatin1(c.shown)};
    }
    EXPECT_EQ(rows(w.get()), expected);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(EepromTool, WriteUnlocksWithTheFieldsWordAndWritesTheWord) {
    // Values may be typed signed or unsigned: 65535 and -1 both go out as FFFF and are stored as
    // -1. The case with its own unlock word stands last because the same window serves all cases,
    // and the ones before it need the field as it started.
    const struct {
        const char* address;
        const char* value;
        const char* unlock; // nullptr: as the field starts
        QStringList frames;
        int word;
        qint32 stored;
    } cases[] = {
        {"7", "300", nullptr, {"T8 1234", "T0 0007", "T1 012C"}, 7, 300},
        {"65535", "65535", nullptr, {"T8 1234", "T0 FFFF", "T1 FFFF"}, 65535, -1},
        {"0", "-32768", nullptr, {"T8 1234", "T0 0000", "T1 8000"}, 0, -32768},
        {"9", "-1", "23130", {"T8 5A5A", "T0 0009", "T1 FFFF"}, 9, -1},
    };
    auto w = tool();
    for (const auto& c : cases) {
        sim.clearLog();
        if (c.unlock)
            enter_text(w.get(), "Txt_UnlockCode", QString::fromLatin1(c.unlock));
        enter_text(w.get(), "Txt_Adresse", QString::fromLatin1(c.address));
        enter_text(w.get(), "Txt_Wert", QString::fromLatin1(c.value));
        click(w.get(), "But_Schreiben");
        EXPECT_EQ(sim.commands(), c.frames) << c.address;
        EXPECT_EQ(sim.word(c.word), c.stored) << c.address;
    }
    // A write leaves the list alone; only reads add rows.
    EXPECT_TRUE(rows(w.get()).isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "no confirmation";
}

TEST_F(EepromTool, RangeReadListsEveryWordInOrder) {
    for (int a = 10; a <= 12; ++a)
        sim.setWord(a, 100 + a);
    auto w = tool();
    // A marker: a range read fills the list but must leave the field of the single value as it
    // was.
    enter_text(w.get(), "Txt_Wert", "55");
    enter_text(w.get(), "Txt_Start_Adress", "10");
    enter_text(w.get(), "Txt_End_Adress", "12");
    click(w.get(), "But_Ber_Lesen");
    EXPECT_EQ(rows(w.get()), (QList<QStringList>{{"10", "110"}, {"11", "111"}, {"12", "112"}}));
    EXPECT_EQ(text(w.get(), "Txt_Wert"), QStringLiteral("55"));

    click(w.get(), "But_Clear");
    EXPECT_TRUE(rows(w.get()).isEmpty());
    // Start and end are both 10 now; the end counts as part of the range, so one word is read.
    enter_text(w.get(), "Txt_End_Adress", "10");
    click(w.get(), "But_Ber_Lesen");
    EXPECT_EQ(rows(w.get()), (QList<QStringList>{{"10", "110"}}));

    sim.clearLog();
    // Start 11 now lies above end 10, which is refused before a frame goes out and leaves the row
    // of the last read in the list.
    enter_text(w.get(), "Txt_Start_Adress", "11");
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Ber_Lesen");
    expect_box(0, QStringLiteral("Startadresse ist gröser als Endadresse!"),
               QStringLiteral("Adressenbereich"));
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(rows(w.get()).size(), 1);
}

TEST_F(EepromTool, AnEntryThatIsNoNumberBecomes0) {
    auto w = tool();
    enter_text(w.get(), "Txt_Adresse", "12");
    // The box comes up as soon as the field is left, so its answer must be waiting before the text
    // is entered.
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Wert", "zwei");
    expect_box(0, kNotInteger, kEntryTitle);
    EXPECT_EQ(text(w.get(), "Txt_Wert"), QStringLiteral("0"));
    EXPECT_EQ(text(w.get(), "Txt_Adresse"), QStringLiteral("12"));

    // A start field holding letters reads from word 0.
    sim.setWord(0, 3);
    sim.setWord(1, 4);
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_Start_Adress", "abc");
    expect_box(1, kNotInteger, kEntryTitle);
    boxes.answer(PromptAnswer::Ok);
    // An empty field counts as no number, just like letters, and also becomes 0.
    enter_text(w.get(), "Txt_End_Adress", "");
    expect_box(2, kNotInteger, kEntryTitle);
    enter_text(w.get(), "Txt_End_Adress", "1");
    click(w.get(), "But_Ber_Lesen");
    EXPECT_EQ(rows(w.get()), (QList<QStringList>{{"0", "3"}, {"1", "4"}}));
    // The range read itself raised no box: it takes the 0 put into the start field, whereas a
    // write refuses such a 0.
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(EepromTool, NumbersBeyondTheirRangeAreRefusedAndNeverCutTo16Bits) {
    // Cut to 16 bits, 65536 would silently become address 0 and 70000 would become 4464. The value
    // and the unlock word may lie between -32768 and 65535, which covers the signed and the
    // unsigned spelling. 1e9 is read as a number, so it gets the message about the range and not
    // the one about whole numbers.
    const struct {
        const char* field;
        const char* entry;
        const char* button;
        QString told;
    } cases[] = {
        {"Txt_Adresse", "65536", "But_Lesen", kAddressRange},
        {"Txt_Adresse", "70000", "But_Schreiben", kAddressRange},
        {"Txt_Adresse", "-1", "But_Lesen", kAddressRange},
        {"Txt_Start_Adress", "65536", "But_Ber_Lesen", kAddressRange},
        {"Txt_End_Adress", "1e9", "But_Ber_Lesen", kAddressRange},
        {"Txt_Wert", "65536", "But_Schreiben",
         QStringLiteral("Der Wert muss zwischen -32768 und 65535 liegen (16 Bit).")},
        {"Txt_Wert", "-32769", "But_Schreiben",
         QStringLiteral("Der Wert muss zwischen -32768 und 65535 liegen (16 Bit).")},
        {"Txt_UnlockCode", "70000", "But_Schreiben",
         QStringLiteral("Der Schreibschutz Code muss zwischen -32768 und 65535 liegen (16 Bit).")},
    };
    for (const auto& c : cases) {
        // The refused entry stays in its field, so each case needs a new window.
        auto w = tool();
        sim.clearLog();
        boxes.clear();
        // Told when the field is left (which ends that click), and again when
        // the button wants it.
        boxes.answer(PromptAnswer::Ok);
        boxes.answer(PromptAnswer::Ok);
        // The text is typed without leaving the field, so that the first click on the button is
        // what leaves it and raises the first box.
        type_into(find_child<QLineEdit>(w.get(), QString::fromLatin1(c.field)),
                  QString::fromLatin1(c.entry));
        click(w.get(), QString::fromLatin1(c.button));
        EXPECT_EQ(boxes.shown().size(), 1) << c.field << " " << c.entry;
        // The second click reaches the button, which checks the entry again and refuses for
        // itself.
        click(w.get(), QString::fromLatin1(c.button));
        ASSERT_EQ(boxes.shown().size(), 2) << c.field << " " << c.entry;
        expect_box(0, c.told, kEntryTitle);
        expect_box(1, c.told, kEntryTitle);
        EXPECT_TRUE(sim.frames().isEmpty()) << c.field << " " << c.entry;
        // Unlike letters, a number out of range is not replaced by 0 but stays for the user to
        // correct.
        EXPECT_EQ(text(w.get(), c.field), QString::fromLatin1(c.entry));
        EXPECT_TRUE(rows(w.get()).isEmpty());
    }
}

TEST_F(EepromTool, TheZeroPutInPlaceOfAWrongEntryIsNeverWritten) {
    // Each of the three fields a write needs is spoiled in turn while the others hold usable
    // entries.
    for (const char* field : {"Txt_Adresse", "Txt_Wert", "Txt_UnlockCode"}) {
        auto w = tool();
        sim.clearLog();
        boxes.clear();
        enter_text(w.get(), "Txt_Adresse", "20");
        enter_text(w.get(), "Txt_Wert", "33");
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), QString::fromLatin1(field), "x");
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Schreiben");
        // Box 0 was the message about the wrong entry; this one comes from the button, which knows
        // that the 0 in the field was not typed.
        expect_box(1, QStringLiteral("Keine Daten im Adress-, Schreibschutz- oder Datenfeld"),
                   QStringLiteral("Falsche Daten"));
        EXPECT_TRUE(sim.frames().isEmpty()) << field;

        // Typed by the user, a 0 is a 0.
        enter_text(w.get(), QString::fromLatin1(field), "0");
        click(w.get(), "But_Schreiben");
        // Nothing was logged during the refusal, so the three frames, T8, T0 and T1, all belong to
        // this write.
        EXPECT_EQ(sim.frames().size(), 3) << field;
    }
}

TEST_F(EepromTool, AFailedReadAddsNoRowButSaysSo) {
    sim.setWord(5, 50);
    auto w = tool();
    enter_text(w.get(), "Txt_Adresse", "5");
    // The instrument still accepts the select but never answers the read, so the failure comes in
    // the middle of the operation.
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) { return SimReply::none(); });
    // Both answers to the link box must end alike: no row, no new value and a message naming the
    // word. Demo mode in particular must not supply a made-up value.
    for (const PromptAnswer linkBox : {PromptAnswer::Cancel, PromptAnswer::Ok}) {
        boxes.clear();
        boxes.answer(linkBox); // stay online, or continue in demo mode
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Lesen");
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(
            boxes.shown().at(1).text.startsWith(QStringLiteral("Wort 5 wurde nicht gelesen.")))
            << boxes.shown().at(1).text.toStdString();
        EXPECT_TRUE(rows(w.get()).isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_Wert"), QStringLiteral("0000"));
    }
    // The next read talks to the instrument again. The last read's reply never
    // came and was written off: should it come after all, it could answer the
    // select, which is therefore sent twice.
    sim.onCommand(QStringLiteral("T2"), {});
    sim.clearLog();
    click(w.get(), "But_Lesen");
    EXPECT_EQ(rows(w.get()), (QList<QStringList>{{"5", "50"}}));
    EXPECT_EQ(sim.commands(), QStringList({"T0 0005", "T0 0005", "T2 0000"}));
}

TEST_F(EepromTool, ARangeReadStopsAtTheFirstWordThatFails) {
    auto w = tool();
    // Only the select of word 5 stays without a reply; returning nullopt leaves every other
    // address to the simulator's normal answer.
    sim.onCommand(QStringLiteral("T0"), [](const SimFrame& f) -> std::optional<SimReply> {
        if (f.value == 5)
            return SimReply::none();
        return std::nullopt;
    });
    enter_text(w.get(), "Txt_Start_Adress", "3");
    enter_text(w.get(), "Txt_End_Adress", "8");
    // The first answer is for the box about the link, the second for the one that names the word.
    boxes.answer(PromptAnswer::Cancel);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Ber_Lesen");
    // Words 3 and 4 were never set and read as 0. They were read before the failure, so their rows
    // stay in the list.
    EXPECT_EQ(rows(w.get()), (QList<QStringList>{{"3", "0"}, {"4", "0"}}));
    EXPECT_TRUE(boxes.shown().at(1).text.startsWith(QStringLiteral("Wort 5 wurde nicht gelesen.")));
    // Address 6 must not even be selected, or the range would go on past a gap.
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("T0 0006")));
}

TEST_F(EepromTool, TheChosenSpeedIsOpenedBeforeEveryOperationAndStays) {
    {
        auto w = tool();
        click(w.get(), "Opt_19200");
        // Choosing the speed opens the port at once, without waiting for a read or write.
        EXPECT_EQ(port.opens().last(), qMakePair(1, k19200));
        const qsizetype opens = port.opens().size();
        click(w.get(), "But_Lesen");
        ASSERT_EQ(port.opens().size(), opens + 1) << "reopened before the read";
        EXPECT_EQ(port.opens().last(), qMakePair(1, k19200));
        // One select and one read: reopening the port adds no frames of its own.
        EXPECT_EQ(sim.frames().size(), 2);
        EXPECT_TRUE(find_child<QRadioButton>(w.get(), "Opt_19200")->isChecked());
        EXPECT_FALSE(find_child<QRadioButton>(w.get(), "Opt_9600")->isChecked());
    }
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settings(), k19200) << "closing the tool restores nothing";
    // A new window starts at 9600 again; the speed chosen in the last one is not carried over.
    auto w = tool();
    EXPECT_EQ(port.settings(), k9600);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(EepromTool, APortThatCannotBeOpenedIsToldAndNothingIsSent) {
    // Must come before the window is opened, because opening it already tries the port and raises
    // the first box.
    port.setPortAvailable(1, false);
    boxes.answer(PromptAnswer::Ok);
    auto w = tool();
    expect_box(0,
               QStringLiteral("Der Serialport COM1 kann mit 9600 Baud nicht geöffnet werden. Es "
                              "wird nichts gesendet."),
               QStringLiteral("Fehler Serialport"));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "Opt_19200");
    EXPECT_TRUE(boxes.shown().at(1).text.contains(QStringLiteral("19200 Baud")));
    for (const char* button : {"But_Lesen", "But_Schreiben", "But_Ber_Lesen"}) {
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QString::fromLatin1(button));
    }
    // One box for opening the window, one for the change of speed and one for each of the three
    // buttons.
    EXPECT_EQ(boxes.shown().size(), 5);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_EQ(shared().options.g_comm_port, 1) << "the port number is not stepped";
    EXPECT_TRUE(rows(w.get()).isEmpty());
}

TEST_F(EepromTool, WithoutAPortNothingPretendsToBeRead) {
    shared().link.g_no_port = true;
    auto w = tool();
    for (const char* button : {"But_Lesen", "But_Schreiben", "But_Ber_Lesen"}) {
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QString::fromLatin1(button));
    }
    // Opening the window raises no box here; each of the three buttons raises exactly one.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown().at(0).text.startsWith(QStringLiteral("Kein Serialport verfügbar")));
    EXPECT_TRUE(rows(w.get()).isEmpty());
    EXPECT_TRUE(sim.frames().isEmpty());
}

TEST_F(EepromTool, TheListIsSavedAsAParameterListFile) {
    sim.setWord(5, 1234);
    sim.setWord(6, 0xFFFF);
    auto w = tool();
    const QString empty = dir.filePath(QStringLiteral("leer.csv"));
    // The save dialog takes its file name from this queue, which is separate from the answers to
    // message boxes.
    boxes.answerFile(empty);
    click(w.get(), "But_Save");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).kind, ShownBox::Kind::SaveFile);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Save EEPROM Data to:"));
    // The expected date goes through the tool's own formatting function, so the test checks where
    // the line stands and not how a date is written.
    const QString created =
        QStringLiteral("File erstellt am ") + eeprom_date_text(QDate::currentDate());
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    // Compared byte by byte: even an empty list gives a title, a column line and the creation
    // line, with CR LF line ends and a blank line where the rows would end.
    EXPECT_EQ(e.readAll(), "Ausgelesene EEPROM-Werte\r\n\r\nAdresse;Wert;Zeit;Datum\r\n\r\n" +
                               created.toLatin1() + "\r\n");

    enter_text(w.get(), "Txt_Start_Adress", "5");
    enter_text(w.get(), "Txt_End_Adress", "6");
    click(w.get(), "But_Ber_Lesen");
    const QString path = dir.filePath(QStringLiteral("EEPROM.csv"));
    boxes.answerFile(path);
    click(w.get(), "But_Save");
    auto* list = find_child<QTreeWidget>(w.get(), "ListView1");
    QStringList expected{QStringLiteral("Ausgelesene EEPROM-Werte"), QString(),
                         QStringLiteral("Adresse;Wert;Zeit;Datum")};
    // Time and date depend on the clock, so the expected lines are built from the cells shown.
    // This also proves that the file repeats the list and does not take a new time when saving.
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_FALSE(item->text(2).isEmpty());
        EXPECT_FALSE(item->text(3).isEmpty());
        expected << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(
            ';');
    }
    expected << QString() << created;
    // The numbers are checked against fixed text as well, since lines built from the list alone
    // would also match a wrong list.
    EXPECT_TRUE(expected[3].startsWith(QStringLiteral("5;1234;")));
    EXPECT_TRUE(expected[4].startsWith(QStringLiteral("6;-1;")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

    // Cancelled: nothing; a place that cannot be written: told.
    boxes.answerFile(QString());
    click(w.get(), "But_Save");
    boxes.answerFile(dir.filePath(QStringLiteral("no/such/folder.csv")));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Save");
    // Four save dialogs and one error: the first two saves, the cancelled one, and the one into a
    // missing folder, which is followed by its message.
    ASSERT_EQ(boxes.shown().size(), 5);
    EXPECT_TRUE(boxes.shown().at(4).text.startsWith(QStringLiteral("Error - ")));
}

TEST_F(EepromTool, OfflineOnlyAListOfTheInstrumentsAnswersIsSaved) {
    // Without a port nothing can have been read: no file, and one box says so.
    shared().link.g_no_port = true;
    {
        auto w = tool();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Save");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).kind, ShownBox::Kind::Message);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät gelesen, keine Datei "
                                 "geschrieben."));
    }
    // Rows read before demo mode was chosen are the instrument's answers.
    shared().link.g_no_port = false;
    // The port flag is cleared before the next window opens, so that this read reaches the
    // simulator.
    sim.setWord(5, 1234);
    auto w = tool();
    enter_text(w.get(), "Txt_Start_Adress", "5");
    enter_text(w.get(), "Txt_End_Adress", "5");
    click(w.get(), "But_Ber_Lesen");
    // Set only after the read, because opening the tool would clear it; the rows already in the
    // list must stay fit to be saved.
    shared().link.g_demo_mode = true;
    boxes.clear();
    const QString path = dir.filePath(QStringLiteral("EEPROM.csv"));
    boxes.answerFile(path);
    click(w.get(), "But_Save");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("5;1234;"));
}

TEST_F(EepromTool, TheServiceMenuOpensIt) {
    Frm_Kundenspezifisch menu(nullptr);
    QAction* entry = find_action(&menu, QStringLiteral("mnu_EepromManipulation"));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEnabled());
    sim.setWord(42, 4242);
    // Registered before the entry is triggered, since the steps run while the window is shown.
    host.onShow(QStringLiteral("Frm_EepromManipulation"), [](QDialog* d) {
        activate(d);
        enter_text(d, "Txt_Adresse", "42");
        click(d, "But_Lesen");
        EXPECT_EQ(find_child<QLineEdit>(d, "Txt_Wert")->text(), QStringLiteral("4242"));
    });
    entry->trigger();
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_EepromManipulation")});
    // Address 42 is 2A in hexadecimal, so the window opened by the menu talks to the same
    // simulated instrument.
    EXPECT_EQ(sim.commands(), (QStringList{"T0 002A", "T2 0000"}));
}

} // namespace
