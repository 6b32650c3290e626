/*
 * Reads a controller's firmware number and serial number on a button press and shows them in two
 * read-only boxes. Opening the dialog only builds it and prepares the port; no word is read until
 * the button is clicked. Each click clears both boxes and reads firmware first, then serial
 * number, with m_busy keeping a second click out.
 */
#include "instruments/ph/frm_6172auslesen.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/ph/controller_params.h"
#include "link/port_mode.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Frm_6172Auslesen::Frm_6172Auslesen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    prepare_port();
}

// The notes beside the boxes name 11 as the offline value; it has to match the demo value read_out
// passes for both words.
void Frm_6172Auslesen::build() {
    ui->name_window(QStringLiteral("Frm_6172Auslesen"), {"V6172 Auslesen"});
    auto* read = ui->button(QStringLiteral("Cmd_Auslesen_V6172"), {"V6172 &Auslesen"});
    connect(read, &QPushButton::clicked, this, &Frm_6172Auslesen::read_out);
    Txt_Firmware = ui->field(QStringLiteral("Txt_Firmware"));
    Txt_Serial = ui->field(QStringLiteral("Txt_Serial"));
    for (QLineEdit* box : {Txt_Firmware, Txt_Serial})
        box->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->addWidget(ui->label(QStringLiteral("Lbl_Firmware"), {"Firmware:"}), 0, 0);
    grid->addWidget(Txt_Firmware, 1, 0);
    grid->addWidget(ui->label(QStringLiteral("Label2"), {"Offline Daten = 11"}), 1, 1);
    grid->addWidget(ui->label(QStringLiteral("Label1"), {"100 = V1.00"}), 2, 0);
    grid->addWidget(ui->label(QStringLiteral("Lbl_Serial"), {"Serie Nummer:"}), 3, 0);
    grid->addWidget(Txt_Serial, 4, 0);
    grid->addWidget(ui->label(QStringLiteral("Label3"), {"Offline Daten = 11"}), 4, 1);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(read);
    layout->addLayout(grid);
}

// Without a port there is nothing to reopen, but two-wire mode is still switched off. If reopening
// fails, the mode stays as it was and the dialog remains open.
void Frm_6172Auslesen::prepare_port() {
    LinkState& l = shared().link;
    if (!l.g_no_port && !reopen_port_or_tell(kSettings9600))
        return;
    l.g_two_wire_mode = false;
}

void Frm_6172Auslesen::read_out() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    Txt_Firmware->clear();
    Txt_Serial->clear();
    // A failed read is told with the link's reason and shows nothing, never
    // the value another word left.
    WaitCursor hourglass;
    const std::optional<qint32> firmware =
        read_word_value(v6172::kFirmwareParam, 11, ReadFailure::box());
    // A failed firmware read ends the action here, so the serial number is not tried and the user
    // does not get a second message for the same trouble.
    if (!firmware)
        return;
    // The box shows the plain number, not a version text: by the note below it, 123 stands for
    // V1.23.
    EntryValue shown = static_cast<double>(*firmware);
    Txt_Firmware->setText(read_back_text(QString::number(clamp_value(shown, 0, 10000, -1, 10000))));
    // The serial number is an unsigned word, shown whole.
    if (const std::optional<qint32> serial =
            read_word_value(v6172::kSerialParam, 11, ReadFailure::box()))
        Txt_Serial->setText(read_back_text(QString::number(static_cast<quint16>(*serial))));
}
