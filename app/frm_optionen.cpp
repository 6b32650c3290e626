/*
 * Lets the user choose the serial port and the language. load(), run at the end of the
 * constructor, remembers the state of the line and then probes the port numbers to fill the list,
 * so the line is already disturbed before the dialog appears. Two ways lead out: ok() takes the
 * choices into the shared options, has a port opened and saves them, while reject() puts the
 * remembered line back. If ok() finds no port, the dialog stays open and both ways remain.
 */
#include "app/frm_optionen.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/wait_cursor.h"
#include "link/port_device.h"
#include "link/port_opening.h"
#include "link/serial_port.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Upper end of both the probe and the accepted choice; Frm_Haupt::read_options() accepts the same
// range.
constexpr int kHighestPort = 255;

} // namespace

Frm_Optionen::Frm_Optionen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_Optionen"), {"Optionen", "Options"},
                    Controls::DemoMark::Spared);

    Lbl_Schnittstelle =
        ui->label(QStringLiteral("Lbl_Schnittstelle"), {"Schnittstelle auswählen", "Select Port"});
    Cmb_Schnittstelle = ui->combo(QStringLiteral("Cmb_Schnittstelle"));
    Cmb_Schnittstelle->setEditable(true);
    // Keeps Enter from adding the typed text to the list, which selected_port() searches for the
    // ports found.
    Cmb_Schnittstelle->setInsertPolicy(QComboBox::NoInsert);
    Cmb_Schnittstelle->setEditText(QStringLiteral("COM1"));
    Cmb_Schnittstelle->setMinimumWidth(160);

    But_OK = ui->button(QStringLiteral("But_OK"), "&OK");
    But_OK->setDefault(true);
    But_Abbrechen = ui->button(QStringLiteral("But_Abbrechen"), {"Ab&brechen", "&Cancel"});

    Fra_Sprache = ui->frame(QStringLiteral("Fra_Sprache"), {"Sprache", "Language"});
    Opt_Deutsch = ui->option(QStringLiteral("Opt_Deutsch"), "Deutsch");
    Opt_English = ui->option(QStringLiteral("Opt_English"), "English");
    Opt_Francais = ui->option(QStringLiteral("Opt_Francais"), "Français");
    Opt_Italiano = ui->option(QStringLiteral("Opt_Italiano"), "Italiano");
    // The user cannot choose these two, but load() still checks one of them when the stored
    // language is 3 or 4, and selected_language() then returns that number unchanged.
    Opt_Francais->setEnabled(false);
    Opt_Italiano->setEnabled(false);
    auto* languages = new QVBoxLayout(Fra_Sprache);
    for (QRadioButton* b : {Opt_Deutsch, Opt_English, Opt_Francais, Opt_Italiano})
        languages->addWidget(b);

    auto* port = new QVBoxLayout;
    port->addWidget(Lbl_Schnittstelle);
    port->addWidget(Cmb_Schnittstelle);
    port->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(But_OK);
    buttons->addWidget(But_Abbrechen);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(port);
    top->addSpacing(24);
    top->addLayout(buttons);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addWidget(Fra_Sprache);

    connect(But_OK, &QPushButton::clicked, this, &Frm_Optionen::ok);
    connect(But_Abbrechen, &QPushButton::clicked, this, &Frm_Optionen::reject);

    load();
}

void Frm_Optionen::load() {
    OptionState& o = shared().options;
    SharedTexts& t = shared().texts;
    LinkState& l = shared().link;

    switch (o.g_language) {
    case 1:
        Opt_Deutsch->setChecked(true);
        break;
    case 2:
        Opt_English->setChecked(true);
        break;
    case 3:
        Opt_Francais->setChecked(true);
        break;
    case 4:
        Opt_Italiano->setChecked(true);
        break;
    // Any other number leaves all buttons unchecked; selected_language() then returns the stored
    // value.
    default:
        break;
    }
    if (language_has_texts(o.g_language)) {
        t.g_txt_no_serial_port = lang(QStringLiteral("Kein Serialport verfügbar !"),
                                      QStringLiteral("No Serialport available !"));
        t.g_txt_serial_port_error =
            lang(QStringLiteral("Fehler Serialport"), QStringLiteral("Error Serialport"));
    }
    ui->place(300);

    // Cancel puts the line back as the probe found it.
    SerialPort& line = serial_port();
    // Has to be taken before g_no_port is cleared and the first port is tried; otherwise
    // restore_port() would bring back the state left by the probe.
    m_before = {line.portNumber(), line.settings(), l.g_no_port, o.g_comm_port};

    // The object lives until load() returns and so spans the probing of all 255 numbers.
    WaitCursor hourglass;
    l.g_no_port = false;
    // Each number with the device it resolves to, so that the user knows which
    // of the ports is the instrument's adapter.
    for (int n = 1; n <= kHighestPort; ++n)
        if (try_port(n))
            Cmb_Schnittstelle->addItem(port_label(n, line.device(n)), n);
    // The placeholder carries -1 as its port. selected_port() passes that on, and ok() turns it
    // into port 1.
    if (Cmb_Schnittstelle->count() == 0) {
        Cmb_Schnittstelle->addItem(
            lang(QStringLiteral("Port nicht vorhanden"), QStringLiteral("Port not available")), -1);
        l.g_no_port = true;
    }
    // The first entry is the fallback, kept when the port in the options was not among those
    // found.
    Cmb_Schnittstelle->setCurrentIndex(0);
    const int current = Cmb_Schnittstelle->findData(o.g_comm_port);
    if (current >= 0)
        Cmb_Schnittstelle->setCurrentIndex(current);
}

int Frm_Optionen::selected_language() const {
    if (Opt_Deutsch->isChecked())
        return 1;
    if (Opt_English->isChecked())
        return 2;
    if (Opt_Francais->isChecked())
        return 3;
    if (Opt_Italiano->isChecked())
        return 4;
    return shared().options.g_language;
}

int Frm_Optionen::selected_port() const {
    // The entry the field names, by its whole text or by its number alone
    // ("COM3"); a text that names no entry selects nothing.
    const QString typed = Cmb_Schnittstelle->currentText();
    for (int i = 0; i < Cmb_Schnittstelle->count(); ++i) {
        // For an entry "COM3 – /dev/ttyS2" both the whole text and "COM3" give 3, while "com3"
        // gives -1, since case counts. The test for a positive number keeps "COM-1" from matching
        // the placeholder.
        const int port = Cmb_Schnittstelle->itemData(i).toInt();
        if (typed == Cmb_Schnittstelle->itemText(i) ||
            (port > 0 && typed == QStringLiteral("COM") + QString::number(port)))
            return port;
    }
    return -1;
}

void Frm_Optionen::ok() {
    OptionState& o = shared().options;
    SharedTexts& t = shared().texts;
    SerialPort& line = serial_port();

    if (line.isOpen())
        line.close();
    o.g_language = selected_language();
    int chosen = selected_port();
    // Text that names no entry arrives as -1 and becomes port 1.
    if (chosen < 1 || chosen > kHighestPort)
        chosen = 1;
    // chosen is kept beside g_comm_port because the search may change the latter. With 4 chosen
    // and 6 opened, the message below names both numbers, and 6 is saved.
    o.g_comm_port = chosen;

    // g_language already holds the new choice here, so the windows that follow the announcement
    // take up the right texts.
    if (language_has_texts(o.g_language)) {
        announce_language_change(); // open windows re-caption themselves
        t.g_txt_no_serial_port = lang(QStringLiteral("Kein aktiver Serialport verfügbar!"),
                                      QStringLiteral("No active serial port available!"));
        t.g_txt_serial_port_error =
            lang(QStringLiteral("Fehler Serialport"), QStringLiteral("Error Serialport"));
        t.g_invalid_title =
            lang(QStringLiteral("Ungültige Eingabe"), QStringLiteral("Invalid entry"));
        t.g_adjust_title =
            lang(QStringLiteral("Wert wird angepasst"), QStringLiteral("Adjusting value"));
    }

    if (!search_port_9600()) {
        // Keeps a later Cancel from telling the user a second time that there is no port.
        m_toldNoPort = true;
        return;
    }
    if (o.g_comm_port != chosen)
        prompts().message(
            lang(QStringLiteral("Port Nr. "), QStringLiteral("Port No ")) +
                QString::number(chosen) +
                lang(QStringLiteral(" ist nicht verfügbar! Port Nr. = "),
                     QStringLiteral(" is not available! Port No = ")) +
                QString::number(o.g_comm_port),
            lang(QStringLiteral("Port nicht vorhanden"), QStringLiteral("Port not available")),
            PromptIcon::Critical);
    // Saved only once a port was found, and with the number that the search settled on.
    settings().save(QStringLiteral("Optionen"), QStringLiteral("COMMPORT"), o.g_comm_port);
    settings().save(QStringLiteral("Optionen"), QStringLiteral("Sprache"), o.g_language);
    accept();
}

// Escape and the window's close button also end here, as QDialog routes both through reject(). The
// line is restored before the dialog closes.
void Frm_Optionen::reject() {
    restore_port();
    QDialog::reject();
}

void Frm_Optionen::restore_port() {
    // The probe closed the line; the link expects it open whenever g_no_port is
    // False. Reopen the port that was open before, at the speed it had.
    SerialPort& line = serial_port();
    LinkState& l = shared().link;
    if (line.isOpen())
        line.close();
    // The number in the options is put back separately from the line's own number below, because
    // the two may differ.
    shared().options.g_comm_port = m_before.commPort;
    // No port was in use before, so the line stays closed and no message appears.
    if (m_before.noPort) {
        l.g_no_port = true;
        return;
    }
    // Number and settings are set while the line is closed, so that open() uses them.
    line.setPortNumber(m_before.number);
    line.setSettings(m_before.settings);
    if (line.open()) {
        // noPort is false here after the return above, so this marks the line as usable again.
        l.g_no_port = m_before.noPort;
        return;
    }
    // The port may have gone meanwhile, for instance with an unplugged adapter. The flag then
    // records that there is no open line.
    l.g_no_port = true;
    if (!m_toldNoPort)
        prompts().message(shared().texts.g_txt_no_serial_port,
                          shared().texts.g_txt_serial_port_error, PromptIcon::Critical);
}
