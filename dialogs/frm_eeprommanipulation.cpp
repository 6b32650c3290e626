/*
 * Reads and writes single 16-bit EEPROM words over the serial link, reads address ranges into a
 * list and exports that list. The read, write, range and save handlers first enter the busy flag;
 * those that use the link then call prepare(), which checks fields and reopens the port, before a
 * ProgramRun carries their transactions. online() turns an answer given offline into a failure, so
 * demo values do not reach the list. A reply arrives in the shared g_reply_value and has to be
 * taken before the next transaction. Handlers work with each field's last checked number, not with
 * its text.
 */
#include "dialogs/frm_eeprommanipulation.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/text_file.h"
#include "common/wait_cursor.h"
#include "dialogs/eeprom_list.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/program_run.h"
#include "link/run_end.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kEntryTitle = QStringLiteral("Falscheingabe");

QString address_range_text() {
    return QStringLiteral("Die Adresse muss zwischen 0 und %1 liegen.")
        .arg(Frm_EepromManipulation::kLastAddress);
}

// A 16-bit word, whether the user thinks of it as signed or unsigned.
QString word_range_text(const char* what) {
    return QStringLiteral("%1 muss zwischen -32768 und 65535 liegen (16 Bit).")
        .arg(QString::fromUtf8(what));
}

} // namespace

Frm_EepromManipulation::Frm_EepromManipulation(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_EepromManipulation"), "Eeprom Manipulation");

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(build_word());
    layout->addLayout(build_range(), 1);
    connect_actions();

    ui->place(900, {6600, 7800});

    // Demo mode ends before the port is opened below. The speed can only be chosen once
    // build_word() has created the two option buttons it depends on.
    shared().link.g_demo_mode = false;
    // setChecked() does not emit clicked(), the signal connected to choose_speed(), so the call
    // below has to be made by hand. Its result is not needed: a failure is told there, and
    // prepare() tries the port again before each operation.
    Opt_9600->setChecked(true);
    const WaitCursor hourglass;
    choose_speed();
}

// One word: its address and value, the line speed, read and write, and
// the unlock code that opens the memory before a write.
QLayout* Frm_EepromManipulation::build_word() {
    QLabel* Label1 = ui->label(QStringLiteral("Label1"), "EEPROM Adresse (0 - ...)",
                               "Eeprom Adresse von 0 - letzte Eeprom Variable. Jenach Gerät und "
                               "Programm unterschiedlich.");
    m_address = make_field(QStringLiteral("Txt_Adresse"), QStringLiteral("0"), 0, kLastAddress,
                           address_range_text(),
                           QStringLiteral("Geben Sie die gewünschte Adresse zum lesen oder "
                                          "schreiben vom Eeprom ein."));
    QLabel* Label2 =
        ui->label(QStringLiteral("Label2"), "Wert 16Bit Dezimal",
                  "Es werden nur Werte im Integer grösse gelesen/geschrieben (16Bit). V6172 hat "
                  "32Bit grösse (Modul mit Vorsicht geniessen).");
    // The bounds join the signed and unsigned readings of one word: -1 and 65535 are the same 16
    // bits, and both are accepted.
    m_value = make_field(QStringLiteral("Txt_Wert"), QStringLiteral("0000"), -32768, 0xFFFF,
                         word_range_text("Der Wert"),
                         QStringLiteral("Geben Sie den Wert ein, der geschrieben werden soll. "
                                        "Zeigt den zurückgelesenen Wert an."));
    QLabel* Label3 = ui->label(QStringLiteral("Label3"), "Baudrate");
    Opt_9600 = ui->option(QStringLiteral("Opt_9600"), "9.6");
    Opt_19200 = ui->option(QStringLiteral("Opt_19200"), "19.2");
    But_Lesen = ui->button(QStringLiteral("But_Lesen"), "Lesen");
    But_Schreiben = ui->button(QStringLiteral("But_Schreiben"), "Schreiben");
    QLabel* Label4 = ui->label(QStringLiteral("Label4"), "Eeprom Schreibschutz Code");
    // The field starts with the standard write-unlock word, which is never
    // shown: it is masked, and the tooltip names no word.
    m_unlock =
        make_field(QStringLiteral("Txt_UnlockCode"), QString::number(Config::write_unlock_word()),
                   -32768, 0xFFFF, word_range_text("Der Schreibschutz Code"),
                   QStringLiteral("Vor dem Schreiben wird das Eeprom mit \"T8\" und diesem Code "
                                  "geöffnet. Voreingestellt ist der Standard-Code der Geräte; der "
                                  "V6172 hat einen eigenen Code."));
    // Masking affects the display only; text() still returns the real entry, so check() works on
    // this field as on the others.
    m_unlock.edit->setEchoMode(QLineEdit::Password);

    auto* word = new QGridLayout;
    word->addWidget(Label1, 0, 0);
    word->addWidget(m_address.edit, 0, 1);
    word->addWidget(Label3, 0, 2);
    word->addWidget(Label2, 1, 0);
    word->addWidget(m_value.edit, 1, 1);
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(Opt_9600);
    speeds->addWidget(Opt_19200);
    word->addLayout(speeds, 1, 2);
    auto* wordButtons = new QHBoxLayout;
    wordButtons->addWidget(But_Lesen);
    wordButtons->addWidget(But_Schreiben);
    word->addLayout(wordButtons, 2, 1, 1, 2);
    word->addWidget(Label4, 3, 0);
    word->addWidget(m_unlock.edit, 3, 1);
    return word;
}

// A range of words read into the list, the list saved or cleared.
QLayout* Frm_EepromManipulation::build_range() {
    auto* Line1 = ui->make<QFrame>(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    QLabel* Label5 = ui->label(QStringLiteral("Label5"), "EEPROM-Adressenbereich:");
    QLabel* Label6 = ui->label(QStringLiteral("Label6"), "Start:");
    QLabel* Label7 = ui->label(QStringLiteral("Label7"), "End:");
    // Both ends start at 0, so an untouched range reads exactly one word, the one at address 0.
    m_start = make_field(QStringLiteral("Txt_Start_Adress"), QStringLiteral("0"), 0, kLastAddress,
                         address_range_text(), {});
    m_end = make_field(QStringLiteral("Txt_End_Adress"), QStringLiteral("0"), 0, kLastAddress,
                       address_range_text(), {});
    But_Ber_Lesen = ui->button(QStringLiteral("But_Ber_Lesen"), "Ber. Lesen");
    But_Save = ui->button(QStringLiteral("But_Save"), "Save as...");
    But_Clear = ui->button(QStringLiteral("But_Clear"), "Clear");
    ListView1 = ui->make<QTreeWidget>(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("EEPROM-Adress"), QStringLiteral("Wert"),
                                QStringLiteral("Zeit"), QStringLiteral("Datum")});
    ListView1->setRootIsDecorated(false);
    // Equal row heights spare the view from measuring each row, which matters when a full range
    // adds 65536 of them.
    ListView1->setUniformRowHeights(true);
    ListView1->setFrameShape(QFrame::NoFrame);
    // A minimum of 0 lets showEvent() shrink the time and date columns to nothing, and without the
    // stretch setting below the date column would grow to fill the free width.
    ListView1->header()->setMinimumSectionSize(0);
    ListView1->header()->setStretchLastSection(false);

    auto* range = new QHBoxLayout;
    range->addWidget(Label6);
    range->addWidget(m_start.edit);
    range->addWidget(Label7);
    range->addWidget(m_end.edit);
    range->addWidget(But_Ber_Lesen);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(But_Save);
    listButtons->addWidget(But_Clear);
    listButtons->addStretch();

    auto* column = new QVBoxLayout;
    column->addWidget(Line1);
    column->addWidget(Label5);
    column->addLayout(range);
    column->addLayout(listButtons);
    column->addWidget(ListView1, 1);
    return column;
}

void Frm_EepromManipulation::connect_actions() {
    // watch() keeps the address of each field, so it has to get the members themselves, after
    // build_word() and build_range() have assigned them. A temporary or a copy would leave the
    // handlers with the wrong object.
    for (Field* f : {&m_address, &m_value, &m_unlock, &m_start, &m_end})
        watch(*f);
    connect(Opt_9600, &QRadioButton::clicked, this, [this] { choose_speed(); });
    connect(Opt_19200, &QRadioButton::clicked, this, [this] { choose_speed(); });
    connect(But_Lesen, &QPushButton::clicked, this, &Frm_EepromManipulation::read);
    connect(But_Schreiben, &QPushButton::clicked, this, &Frm_EepromManipulation::write);
    connect(But_Ber_Lesen, &QPushButton::clicked, this, &Frm_EepromManipulation::read_range);
    connect(But_Save, &QPushButton::clicked, this, &Frm_EepromManipulation::save);
    // Clearing is ignored while an operation holds the flag, so rows are not removed under a range
    // read or a save.
    connect(But_Clear, &QPushButton::clicked, this, [this] {
        if (!m_busy.busy())
            ListView1->clear();
    });
}

Frm_EepromManipulation::Field
Frm_EepromManipulation::make_field(const QString& name, const QString& text, qint64 low,
                                   qint64 high, const QString& rangeText, const QString& tip) {
    Field f;
    f.edit = ui->field(name, tip.isEmpty() ? TextPair() : TextPair(tip));
    f.edit->setText(text);
    f.low = low;
    f.high = high;
    f.rangeText = rangeText;
    // The start text is parsed at once, so the field has a number before its first check.
    // `substitute` stays false: a start text counts as a real entry.
    f.number = static_cast<qint32>(eeprom_field_number(text).value_or(0));
    return f;
}

void Frm_EepromManipulation::watch(Field& field) {
    // The lambdas copy this pointer, not the reference parameter, and stay valid as long as the
    // dialog that owns both the field and its edit. textEdited fires for typing but not for
    // setText(), so the "0" that check() puts in keeps its substitute mark.
    Field* f = &field;
    EntryField::watch(f->edit, [f] { check(*f); });
    // What the user types is theirs again, not the program's substitute.
    connect(f->edit, &QLineEdit::textEdited, this, [f] { f->substitute = false; });
}

void Frm_EepromManipulation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_columnsSet)
        return;
    // The widths are set on the first show only, when the viewport has been laid out; a later show
    // keeps what the user dragged. A viewport 300 wide gives 100 for the address and 180 for the
    // value.
    m_columnsSet = true;
    // Time and date are there for the file; the user may widen them.
    const int width = ListView1->viewport()->width();
    ListView1->setColumnWidth(0, width / 3);
    ListView1->setColumnWidth(1, width * 3 / 5);
    ListView1->setColumnWidth(2, 0);
    ListView1->setColumnWidth(3, 0);
}

// There are three outcomes. "abc" is replaced by 0, marked as substitute and returns false; 70000
// in an address field keeps its text but loses its number; a number within the bounds is stored. A
// good check does not clear `substitute`: checking the replaced "0" again succeeds, yet the mark
// still tells write() that the user did not enter it.
bool Frm_EepromManipulation::check(Field& field) {
    const std::optional<qint64> n = eeprom_field_number(field.edit->text());
    if (!n) {
        prompts().message(QStringLiteral("Wert muss eine ganzzahlige Dezimalzahl sein."),
                          kEntryTitle, PromptIcon::Critical);
        field.edit->setText(QStringLiteral("0"));
        field.number = 0;
        field.substitute = true;
        return false;
    }
    if (*n < field.low || *n > field.high) {
        // Never cut down to 16 bits: that would be another word or value.
        prompts().message(field.rangeText, kEntryTitle, PromptIcon::Critical);
        field.number.reset();
        return false;
    }
    // The cast loses nothing, because the bounds given to make_field() lie within -32768 to 65535.
    field.number = static_cast<qint32>(*n);
    return true;
}

bool Frm_EepromManipulation::choose_speed() {
    // Whenever 19200 is not checked the port gets the 9600 settings, so there is no state without
    // a speed.
    const QString speed = Opt_19200->isChecked() ? kSettings19200 : kSettings9600;
    if (reopen_port(speed))
        return true;
    // The baud rate shown is the part of the settings text before its first comma.
    prompts().message(QStringLiteral("Der Serialport COM%1 kann mit %2 Baud nicht geöffnet "
                                     "werden. Es wird nichts gesendet.")
                          .arg(shared().options.g_comm_port)
                          .arg(speed.section(QLatin1Char(','), 0, 0)),
                      QStringLiteral("Fehler Serialport"), PromptIcon::Critical);
    return false;
}

bool Frm_EepromManipulation::prepare() {
    // The results are ignored on purpose of the callers' differing needs: a read uses only the
    // address, so a bad value must not stop it. Each handler looks at the numbers it needs
    // afterwards, and false from here means only that the port cannot be used.
    check(m_address);
    check(m_value);
    check(m_unlock);
    // Tested before demo mode is ended, so an operation refused for lack of a port leaves the mode
    // as it was.
    if (shared().link.g_no_port) {
        prompts().message(QStringLiteral("Kein Serialport verfügbar: Dyro arbeitet ohne Port. "
                                         "Wählen Sie den Port unter Datei / Optionen."),
                          QStringLiteral("Fehler Serialport"), PromptIcon::Critical);
        return false;
    }
    // Every operation talks to the instrument, also after the user chose demo
    // mode in a failure box of the last one.
    shared().link.g_demo_mode = false;
    const WaitCursor hourglass;
    return choose_speed();
}

bool Frm_EepromManipulation::online(ProgramRun& run, const QString& what,
                                    const std::function<bool()>& transaction) {
    // The lambda borrows the arguments by reference, so it must not be kept beyond this call.
    // link_offline() is asked after the transaction because the mode can change while it runs.
    return run.step([&] {
        // Demo mode chosen in the link's failure box answers with a made-up
        // value: that is no answer of the instrument.
        if (transaction() && !link_offline())
            return true;
        // This is a reference to the shared text, so the prefix lands where the link left its
        // reason. For address 5 the text becomes "Wort 5 wurde nicht gelesen." with the reason on
        // the next line, or that sentence alone when there is no reason.
        QString& error = shared().link.g_last_error_text;
        error = error.isEmpty() ? what : what + QStringLiteral("\r\n") + error;
        return false;
    });
}

bool Frm_EepromManipulation::read_word(ProgramRun& run, int address) {
    // The demo value is handed to the link, but online() rejects the transaction when the link is
    // offline, so 11111 given as a demo answer is not taken for a reading.
    return online(run, QStringLiteral("Wort %1 wurde nicht gelesen.").arg(address),
                  [address] { return link().read_word(address, kReadDemoValue); });
}

void Frm_EepromManipulation::add_row(int address, qint32 value) {
    // The time stamp is taken when the row is added, after the reply has arrived.
    const EepromRow r = eeprom_row(address, value, QDateTime::currentDateTime());
    // Giving the tree as parent appends the item and hands its ownership to the tree, so no
    // separate insert or delete is needed.
    auto* item = new QTreeWidgetItem(ListView1, {r.address, r.value, r.time, r.date});
    ListView1->scrollToItem(item);
}

void Frm_EepromManipulation::read() {
    // The guard needs a name: it holds the flag until the function returns, message boxes
    // included. The order of the tests below matters too, since prepare() must not run when the
    // flag was refused, and it refreshes the address number tested last.
    const auto busy = m_busy.enter();
    if (!busy || !prepare() || !m_address.number)
        return;
    const int address = *m_address.number;
    ProgramRun run;
    if (!read_word(run, address))
        return;
    // The reply is copied out of the shared state first. setText() does not trigger the textEdited
    // handler, so the number and the substitute mark are brought in line by hand.
    const qint32 value = shared().link.g_reply_value;
    m_value.edit->setText(QString::number(value));
    m_value.number = value;
    m_value.substitute = false;
    add_row(address, value);
}

void Frm_EepromManipulation::write() {
    const auto busy = m_busy.enter();
    if (!busy || !prepare())
        return;
    if (!m_address.number || !m_value.number || !m_unlock.number)
        return; // the check has said why
    // Needed besides the test for missing numbers, because a substituted 0 does have a number and
    // would pass it.
    if (m_address.substitute || m_value.substitute || m_unlock.substitute) {
        // A 0 the program put in place of a wrong entry is no value to write.
        prompts().message(QStringLiteral("Keine Daten im Adress-, Schreibschutz- oder Datenfeld"),
                          QStringLiteral("Falsche Daten"), PromptIcon::Critical);
        return;
    }
    // Copies fix the address, value and code for the whole run, so a later change in the fields
    // cannot mix two entries.
    const int address = *m_address.number;
    const qint32 value = *m_value.number;
    const qint32 unlock = *m_unlock.number;
    ProgramRun run;
    // T8 has to come before the word, as it opens the memory for writing.
    online(run, QStringLiteral("Das Eeprom wurde nicht zum Schreiben geöffnet (T8)."), [unlock] {
        return link().send_command(QStringLiteral("T8"), unlock, kUnlockDemoValue);
    });
    // The word is reported to the run only when its transaction succeeded with the link online;
    // finish() is called in either case.
    if (online(run, QStringLiteral("Wort %1 wurde nicht geschrieben.").arg(address),
               [address, value] { return link().write_word(address, value); }))
        run.wrote(address, value);
    run.finish();
}

void Frm_EepromManipulation::read_range() {
    const auto busy = m_busy.enter();
    if (!busy || !prepare())
        return;
    // prepare() does not cover these two fields, so they are checked here. A range number beyond
    // its bounds ends the operation before anything is read.
    check(m_start);
    check(m_end);
    if (!m_start.number || !m_end.number)
        return;
    const int start = *m_start.number;
    const int end = *m_end.number;
    // Equal ends are allowed and read one word.
    if (end < start) {
        prompts().message(QStringLiteral("Startadresse ist gröser als Endadresse!"),
                          QStringLiteral("Adressenbereich"), PromptIcon::Critical);
        return;
    }
    ProgramRun run;
    // The counter is an int because the last address may be 65535: a 16-bit counter would wrap to
    // 0 and the loop would not end. A range of 10 to 12 appends three rows below those already
    // listed.
    for (int address = start; address <= end; ++address) {
        // The first failure ends the range, and the rows read up to then stay in the list.
        if (!read_word(run, address))
            return;
        add_row(address, shared().link.g_reply_value);
    }
}

void Frm_EepromManipulation::save() {
    // The flag is entered but prepare() is not called, since saving needs neither the port nor
    // valid entry fields.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Every row of the list is a value the instrument answered (an operation
    // without a port is refused, and one that ends in demo mode adds none), so
    // after demo mode was chosen its rows are still the instrument's. An
    // empty list offline holds nothing read.
    if (ListView1->topLevelItemCount() == 0 && refuse_offline_file())
        return;
    const QString path = prompts().saveFileName(QStringLiteral("Save EEPROM Data to:"),
                                                QDir::home().filePath(QStringLiteral("EEPROM")),
                                                QStringLiteral(".csv File (*.csv)"));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    // The rows are rebuilt from the list's own texts, in list order. Time and date are included
    // even while their columns have no width, and each keeps the moment its row was added; the
    // date passed below is the day of saving.
    QList<EepromRow> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    QString error;
    if (!write_text_lines(path, eeprom_csv_lines(rows, QDate::currentDate()), &error))
        prompts().message(QStringLiteral("Error - ") + error, QString());
}
