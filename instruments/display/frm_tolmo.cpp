/*
 * Gives the user single commands and word reads on the instrument, one for each button, and shows
 * what comes back in the field beside it. Each handler that uses the link enters m_busy first and
 * returns at once when it is held, so a click during a transaction is dropped. Plain commands and
 * the current go out through a ProgramRun, while fetched values come from the link directly. The
 * current takes a detour: the watcher on its field stores the checked number in m_current, and
 * set_current() sends that number, not the text.
 */
#include "instruments/display/frm_tolmo.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "instruments/display/display_words.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The current: a whole number from 0 to 200; a text that is no number is 0.
NumberRule current_rule() {
    NumberRule r;
    r.low = 0;
    r.high = 200;
    r.fallback = 0;
    r.halfEven = true;
    return r;
}

} // namespace

Frm_Tolmo::Frm_Tolmo(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_Tolmo"), "Tolmo");
    auto* But_Start = ui->button(QStringLiteral("But_Start"), "Start/Stop");
    auto* But_print = ui->button(QStringLiteral("But_print"), "Drucken");
    auto* But_Messwert = ui->button(QStringLiteral("But_Messwert"), "Messwert");
    auto* But_Messstrom = ui->button(QStringLiteral("But_Messstrom"), "Messtrom");
    auto* But_Status = ui->button(QStringLiteral("But_Status"), "Status");
    auto* But_eedaten = ui->button(QStringLiteral("But_eedaten"), "EEDATEN");
    auto* But_Strom = ui->button(QStringLiteral("But_Strom"), "Strom einstellen");
    auto* But_Beenden = ui->button(QStringLiteral("But_Beenden"), "&beenden");
    Txt_Messwert = ui->field(QStringLiteral("Txt_Messwert"));
    Txt_Messstrom = ui->field(QStringLiteral("Txt_Messstrom"));
    Txt_Status = ui->field(QStringLiteral("Txt_Status"));
    Txt_EEDaten = ui->field(QStringLiteral("Txt_EEDaten"));
    Txt_Strom = ui->field(QStringLiteral("Txt_Strom"));
    // Only Txt_Strom takes typing; these four just show answers.
    for (QLineEdit* box : {Txt_Messwert, Txt_Messstrom, Txt_Status, Txt_EEDaten})
        box->setReadOnly(true);
    // Matches the initial m_current, so a click on But_Strom before any entry sends what the field
    // shows.
    Txt_Strom->setText(QStringLiteral("0"));
    // Room for the record number and the four words of a record, each as long as a signed 16-bit
    // value can get and followed by its "_", plus 12 pixels for the frame.
    Txt_EEDaten->setMinimumWidth(Txt_EEDaten->fontMetrics().horizontalAdvance(
                                     QStringLiteral("-32768_-32768_-32768_-32768_-32768_")) +
                                 12);

    auto* grid = new QGridLayout;
    grid->addWidget(But_Start, 0, 0);
    grid->addWidget(But_print, 0, 1);
    grid->addWidget(But_Messwert, 1, 0);
    grid->addWidget(Txt_Messwert, 1, 1);
    grid->addWidget(But_Messstrom, 2, 0);
    grid->addWidget(Txt_Messstrom, 2, 1);
    grid->addWidget(But_Status, 3, 0);
    grid->addWidget(Txt_Status, 3, 1);
    grid->addWidget(But_eedaten, 4, 0);
    // Spans the stretching third column as well, because this list is the longest text in the
    // window.
    grid->addWidget(Txt_EEDaten, 4, 1, 1, 2);
    grid->addWidget(But_Strom, 5, 0);
    grid->addWidget(Txt_Strom, 5, 1);
    grid->addWidget(But_Beenden, 6, 2);
    grid->setColumnStretch(2, 1);
    ui->layout()->addLayout(grid);
    ui->layout()->addStretch();

    connect(But_Start, &QPushButton::clicked, this, [this] { send(QStringLiteral("A0")); });
    connect(But_print, &QPushButton::clicked, this, [this] { send(QStringLiteral("A2")); });
    // The variant gives the read commands meanings of its own.
    connect(But_Messwert, &QPushButton::clicked, this,
            [this] { fetch(QStringLiteral("T9"), Txt_Messwert); });
    connect(But_Messstrom, &QPushButton::clicked, this,
            [this] { fetch(QStringLiteral("TA"), Txt_Messstrom); });
    connect(But_Status, &QPushButton::clicked, this,
            [this] { fetch(QStringLiteral("TB"), Txt_Status); });
    connect(But_eedaten, &QPushButton::clicked, this, &Frm_Tolmo::read_record);
    connect(But_Strom, &QPushButton::clicked, this, &Frm_Tolmo::set_current);
    connect(But_Beenden, &QPushButton::clicked, this, &QDialog::accept);
    // The field keeps what was typed; only a text that is no number is
    // replaced, by the 0 it stands for.
    EntryField::watch(Txt_Strom, [this] {
        const NumberCheck c = evaluate_number(Txt_Strom->text(), current_rule());
        if (c.outcome == NumberCheck::Outcome::NotANumber)
            Txt_Strom->setText(c.text);
        m_current = static_cast<qint32>(c.parts);
    });

    ui->place(1200, {5400, 3600});
}

// Sends one command with the value 0 in a run of its own, finished at once. Nothing is returned,
// so the caller does not learn whether it got through.
void Frm_Tolmo::send(const QString& command) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(command, 0);
    run.finish();
}

// The reply is taken from the shared link state right after the transaction, while m_busy still
// keeps this window's other handlers from replacing it.
void Frm_Tolmo::fetch(const QString& command, QLineEdit* box) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    // A failed transaction shows why, never the value of an earlier one; one
    // offline shows "Demo", never the made-up value.
    show_line(box, link().send_command(command, 0, 0)
                       ? read_back_text(QString::number(shared().link.g_reply_value))
                       : shared().link.g_last_error_text);
}

void Frm_Tolmo::read_record() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    // Emptied first, so that an earlier record does not stand there while the new one is read.
    Txt_EEDaten->clear();
    // Each word read is listed with "_" after it; a failed read ends the
    // list with its error text.
    QString text;
    // The failure handler and the list function append to the same text, so values and error
    // appear in the order of the reads.
    const ReadFailure listed =
        ReadFailure::status([&text](const QString& error) { text += error; });
    const auto list = [&text](qint32 value) { text += QString::number(value) + QLatin1Char('_'); };
    if (const std::optional<qint32> record = read_word_value(kRecordNumberWord, 1, listed)) {
        list(*record);
        // Record n starts at word 110 + 4n: record 3 takes the words 122 to 125.
        const int first = kFirstRecordWord + kRecordWords * *record;
        // A record number that names no word ends the read.
        if (first < 0 || first + kRecordWords - 1 > 0xFFFF) {
            text += QStringLiteral("Datensatz %1 gibt es nicht").arg(*record);
        } else {
            for (int word = first; word < first + kRecordWords; ++word) {
                const std::optional<qint32> value = read_word_value(word, 1, listed);
                if (!value)
                    break;
                list(*value);
            }
        }
    }
    // Offline (demo mode chosen during the reads included) the words are
    // demo values.
    Txt_EEDaten->setText(read_back_text(text));
    // setText() leaves the cursor at the end, which would scroll the start of a long list out of
    // sight.
    Txt_EEDaten->setCursorPosition(0);
}

// Sends the current twice, first into its word and then as the value of "A1", so the word is
// written before the command goes out.
void Frm_Tolmo::set_current() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.write(display_words::kTolmoCurrent, m_current);
    run.command(QStringLiteral("A1"), m_current);
    run.finish();
}
