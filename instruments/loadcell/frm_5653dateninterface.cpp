/*
 * Runs the calibration dialog of the data interface: one button for each captured end, one to take
 * the calibration over and one to read the results back. The constructor puts the line into
 * four-wire mode at 9600 baud, which the later commands rely on. Every button handler first enters
 * the shared busy flag and returns at once if another is still running. A capture unlocks, sends
 * its command and reads back the word it filled, then moves the focus to the next step.
 */
#include "instruments/loadcell/frm_5653dateninterface.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace {

constexpr int kFirmwareWord = 1;
constexpr int kMinWord = 2; // captured at 4 mA ("A0")
constexpr int kMaxWord = 3; // captured at 20 mA ("A1")

// The word's text, or the error text of the read that failed.
QString word_text(int word, qint32 demo, const QString& prefix,
                  const std::function<QString(qint32)>& shown) {
    // A failed read is reported nowhere else, so its error text takes the place of the whole line,
    // prefix included.
    const std::optional<qint32> value = read_word_value(word, demo, ReadFailure::nowhere());
    return value ? prefix + read_back_text(shown(*value)) : shared().link.g_last_error_text;
}

QString whole(qint32 value) {
    return QString::number(value);
}

} // namespace

Frm_5653Dateninterface::Frm_5653Dateninterface(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5653Dateninterface"), "V5653-Dateninterface");
    But_4mA = ui->button(QStringLiteral("But_4mA"), "4mA");
    But_20mA = ui->button(QStringLiteral("But_20mA"), "20mA");
    But_init = ui->button(QStringLiteral("But_init"), "initialisieren");
    auto* read = ui->button(QStringLiteral("But_read"), "Auslesen");
    Txt_4mA = ui->field(QStringLiteral("Txt_4mA"));
    Txt_20mA = ui->field(QStringLiteral("Txt_20mA"));
    // The boxes only display what a capture read back; 0 stands there until the first one.
    for (QLineEdit* box : {Txt_4mA, Txt_20mA}) {
        box->setReadOnly(true);
        box->setText(QStringLiteral("0"));
    }
    Lbl_min = ui->label(QStringLiteral("Lbl_min"), "Min");
    Lbl_max = ui->label(QStringLiteral("Lbl_max"), "Max");
    Lbl_firmware = ui->label(QStringLiteral("Lbl_firmware"), "Firmware:");

    auto* grid = new QGridLayout;
    grid->addWidget(But_4mA, 0, 0);
    grid->addWidget(Txt_4mA, 0, 1);
    grid->addWidget(But_20mA, 1, 0);
    grid->addWidget(Txt_20mA, 1, 1);
    grid->addWidget(But_init, 2, 0, 1, 2);
    auto* readout = new QVBoxLayout;
    readout->addWidget(read);
    readout->addWidget(Lbl_firmware);
    readout->addWidget(Lbl_min);
    readout->addWidget(Lbl_max);
    readout->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(grid);
    columns->addSpacing(24);
    columns->addLayout(readout);
    ui->layout()->addLayout(columns);

    connect(But_4mA, &QPushButton::clicked, this, [this] { capture(false); });
    connect(But_20mA, &QPushButton::clicked, this, [this] { capture(true); });
    connect(But_init, &QPushButton::clicked, this, &Frm_5653Dateninterface::take_over);
    connect(read, &QPushButton::clicked, this, &Frm_5653Dateninterface::read_out);

    // The interface talks on four wires at 9600 baud.
    shared().link.g_two_wire_mode = false;
    reopen_port_or_tell(kSettings9600);
    // The window system chooses the place.
    ui->place();
}

void Frm_5653Dateninterface::capture(bool twenty) {
    // The guard must live to the end of the method, since the flag is held for as long as it
    // exists. A click that arrives during a running step is dropped, not queued.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    QLineEdit* box = twenty ? Txt_20mA : Txt_4mA;
    {
        // The inner block ends the wait cursor before the focus moves on. An early return ends it
        // too, and then leaves the focus where it was.
        const WaitCursor hourglass;
        // The unlock has to go out before the capture command.
        link().send_command(kUnlockCommand, Config::write_unlock_word(), 0);
        const QString command = twenty ? QStringLiteral("A1") : QStringLiteral("A0");
        // Each step is told in the box and the next one runs all the same;
        // offline nothing was captured and the box says "Demo": the step
        // stays.
        if (!send_capture(box, command, false, kSentGerman) && link_offline())
            return;
        // Shows the word the module now holds, not just that the command went out: word 2 after
        // A0, word 3 after A1. The last argument is the demo value.
        read_into(box, twenty ? kMaxWord : kMinWord, twenty ? 3333 : 777);
    }
    (twenty ? But_init : But_20mA)->setFocus();
}

void Frm_5653Dateninterface::take_over() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Sent without a check of the captures; the focus order from 4mA to 20mA to this button only
    // suggests the sequence.
    link().send_command(QStringLiteral("T7"), 0, 0);
}

void Frm_5653Dateninterface::read_out() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    // The firmware word counts hundredths, so 123 reads v1.23.
    Lbl_firmware->setText(word_text(kFirmwareWord, 0, QStringLiteral("Firmware: "), [](qint32 v) {
        return QStringLiteral("v") + format_pattern(v / 100.0, QStringLiteral("0.00"));
    }));
    // Each line is read on its own, so a failure in one label does not keep the others from being
    // filled.
    Lbl_min->setText(word_text(kMinWord, 777, QStringLiteral("Min:   "), whole));
    Lbl_max->setText(word_text(kMaxWord, 3333, QStringLiteral("Max:   "), whole));
}
