/*
 * Sends a typed frame between ':' and CR LF, and on a separate click shows the bytes that have
 * arrived so far. Continuous sending is a loop inside the click handler of its start button: it
 * handles events, tops up the port's output and sleeps in a nested event loop. The flag m_sending
 * ends it, cleared by the stop button, a lost port, done() or the destructor. Because the window
 * can be deleted while events run, the loop asks a guarded pointer before it touches a member.
 */
#include "instruments/display/frm_5376modbus.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/shared.h"
#include "link/port_mode.h"
#include "link/serial_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
}

Frm_5376Modbus::Frm_5376Modbus(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5376Modbus"), "V5376 Modbus Protokoll Hilfsprogramm",
                    Controls::DemoMark::Spared);
    Lbl_Protokoll =
        ui->label(QStringLiteral("Lbl_Protokoll"), "Protokoll das zu übertragen ist eingeben.");
    Lbl_Doppelpunkt = ui->label(QStringLiteral("Lbl_Doppelpunkt"), ":");
    in_bold(scaled_type(Lbl_Doppelpunkt, 2));
    Txt_Befehl = ui->field(QStringLiteral("Txt_Befehl"));
    // A complete request with its LRC: 01+03+00+64+00+06 is 6E, and 100-6E is 92 (hexadecimal).
    // Sending checks nothing, so a changed frame needs its LRC worked out by hand.
    Txt_Befehl->setText(QStringLiteral("01030064000692"));
    Txt_Befehl->setMinimumWidth(
        Txt_Befehl->fontMetrics().horizontalAdvance(QString::fromLatin1(kFrame2)) + 16);
    Lbl_CRLF = ui->label(QStringLiteral("Lbl_CRLF"), "[CR] [LF]");
    But_uebertragen = ui->button(QStringLiteral("But_uebertragen"), "Befehl senden");
    But_Antworthohlen = ui->button(QStringLiteral("But_Antworthohlen"), "Antwort abhohlen");
    Lbl_Antwort = ui->label(QStringLiteral("Lbl_Antwort"), "Antwort der Anfrage");
    Txt_Antwort = ui->field(QStringLiteral("Txt_Antwort"));
    But_SendenStart = ui->button(QStringLiteral("But_SendenStart"), "Dauersenden starten");
    But_SendenStop = ui->button(QStringLiteral("But_SendenStop"), "Dauersenden stop");

    auto* frame = new QHBoxLayout;
    frame->addWidget(Lbl_Doppelpunkt);
    frame->addWidget(Txt_Befehl, 1);
    frame->addWidget(Lbl_CRLF);
    auto* requests = new QHBoxLayout;
    requests->addWidget(But_uebertragen);
    requests->addWidget(But_Antworthohlen);
    requests->addStretch();
    auto* continuous = new QHBoxLayout;
    continuous->addWidget(But_SendenStart);
    continuous->addWidget(But_SendenStop);
    continuous->addStretch();
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Protokoll);
    layout->addLayout(frame);
    layout->addLayout(requests);
    layout->addSpacing(12);
    layout->addWidget(Lbl_Antwort);
    layout->addWidget(Txt_Antwort);
    layout->addSpacing(12);
    layout->addLayout(continuous);
    layout->addStretch();

    connect(But_uebertragen, &QPushButton::clicked, this, &Frm_5376Modbus::send_frame);
    connect(But_Antworthohlen, &QPushButton::clicked, this, &Frm_5376Modbus::fetch_answer);
    connect(But_SendenStart, &QPushButton::clicked, this, &Frm_5376Modbus::start_sending);
    connect(But_SendenStop, &QPushButton::clicked, this, &Frm_5376Modbus::stop_sending);

    ui->place(900);
    load();
}

Frm_5376Modbus::~Frm_5376Modbus() {
    m_sending = false;
}

void Frm_5376Modbus::load() {
    // But_Antworthohlen stays enabled without a port; fetch_answer() then only empties its box.
    if (shared().link.g_no_port) {
        m_portUsable = false;
    } else if (!reopen_port_or_tell(kSettings9600)) {
        m_portUsable = false;
    }
    // Nothing may go to a closed port.
    But_uebertragen->setEnabled(m_portUsable);
    But_SendenStart->setEnabled(m_portUsable);
}

bool Frm_5376Modbus::port_ready() const {
    // The port can close after load(), so this is asked before each access, and has_serial_port()
    // comes before serial_port().
    return m_portUsable && has_serial_port() && serial_port().isOpen();
}

void Frm_5376Modbus::send_frame() {
    if (port_ready())
        serial_port().write(':' + Txt_Befehl->text().toLatin1() + kLineEnd);
}

void Frm_5376Modbus::fetch_answer() {
    // readAll() does not wait: the rest of an answer still arriving shows on the next click, in
    // place of the first part.
    Txt_Antwort->setText(port_ready() ? QString::fromLatin1(serial_port().readAll()) : QString());
}

void Frm_5376Modbus::start_sending() {
    // The start button stays enabled, so the event handling below can deliver a second click,
    // which would nest another loop.
    if (m_sending)
        return;
    m_sending = true;
    const QPointer<Frm_5376Modbus> self(this);
    while (self && m_sending) {
        // The stop button and the close box are heard here.
        QCoreApplication::processEvents();
        // Without this second look a stop click just handled would still be followed by a pair of
        // frames.
        if (!self || !m_sending)
            break;
        if (!port_ready()) {
            m_sending = false; // the port went away
            break;
        }
        SerialPort& port = serial_port();
        // Both frames with their line ends make 31 + 35 = 66 bytes, so a refill at 9 waiting bytes
        // leaves 75.
        if (port.bytesToWrite() < kRefillBelow) {
            port.write(kFrame1 + kLineEnd);
            port.write(kFrame2 + kLineEnd);
        }
        wait_for_port();
    }
}

void Frm_5376Modbus::wait_for_port() {
    // The port tells nothing when its output drains; a short sleep on a
    // timer keeps the line busy without spinning.
    QEventLoop loop;
    QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
    const QPointer<Frm_5376Modbus> self(this);
    // This points at a local object, so it must be null again before the return, unless the window
    // is gone.
    m_wait = &loop;
    loop.exec();
    if (self)
        m_wait = nullptr;
}

void Frm_5376Modbus::stop_sending() {
    m_sending = false;
}

void Frm_5376Modbus::done(int result) {
    // The loop of continuous sending ends before the window goes.
    m_sending = false;
    // Set only when the close arrives during the sleep; quitting wakes start_sending() without
    // waiting for the timer.
    if (m_wait)
        m_wait->quit();
    QDialog::done(result);
}
