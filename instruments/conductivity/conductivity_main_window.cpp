#include "instruments/conductivity/conductivity_main_window.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/key_preview.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/conductivity/meter_picture.h"
#include "link/link.h"

#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The status line, by Status.
const TextPair kStatus[] = {
    {"Keine Verbindung", "No connection"},
    {"Kommunikation läuft", "Communication OK"},
    {"Kommunikation läuft, Gerät identifiziert", "Communication OK, instrument identified"},
    {"!!! ACHTUNG !!!, falsches Instrument", "!!! WARNING !!!, wrong instrument"},
};

} // namespace

ConductivityMainWindow::ConductivityMainWindow(QWidget* owner, ConductivityMainSpec spec)
    : QDialog(owner), m_spec(std::move(spec)), ui(new Controls(this)) {
    ui->name_window(m_spec.name, m_spec.title);

    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    QAction* quit = ui->action(file, QStringLiteral("Mnu_beenden"), {"&Beenden", "E&xit"});
    connect(quit, &QAction::triggered, this, &ConductivityMainWindow::exit);
    QMenu* range = ui->menu(bar, QStringLiteral("Mnu_Bereich"), {"Be&reich", "&Range"});
    ui->window_entry(range, m_spec.settingsItem, {"eins&tellen", "User ad&justment"},
                     m_spec.settingsWindow);

    Txt_Schirm = ui->field(QStringLiteral("Txt_Schirm"));
    Txt_Schirm->setEnabled(false);
    // The status is read, not edited: shown in the normal text colour.
    QPalette statusColours = Txt_Schirm->palette();
    statusColours.setColor(QPalette::Disabled, QPalette::Text,
                           statusColours.color(QPalette::Active, QPalette::Text));
    Txt_Schirm->setPalette(statusColours);
    Txt_Schirm->setAlignment(Qt::AlignCenter);
    QFont status = Txt_Schirm->font();
    status.setBold(true);
    Txt_Schirm->setFont(status);
    // Wide enough for the longest status in either language.
    const QFontMetrics metrics(status);
    int widest = 0;
    for (const TextPair& t : kStatus)
        widest =
            std::max({widest, metrics.horizontalAdvance(t.de), metrics.horizontalAdvance(t.en)});
    Txt_Schirm->setMinimumWidth(widest + 24);

    auto* picture = new MeterPicture(m_spec.model, this);
    picture->setObjectName(QStringLiteral("Picture1"));
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Txt_Schirm);
    layout->addWidget(picture, 1);
    ui->follow_language([this] { show_status(); });

    ui->place(300, {6600, 4600});
    KeyPreview::install(this, [this](char letter) { return key(letter); });

    identify();
}

void ConductivityMainWindow::identify() {
    const WaitCursor hourglass;
    if (m_spec.unlocksAtLoad &&
        link().send_command(QStringLiteral("T8"), Config::write_unlock_word(), 0)) {
        m_status = Status::Communicating;
        show_status();
    }
    // Whatever an earlier window found, this instrument is identified only
    // when it answers with its family's code.
    if (link().read_word(0, m_spec.demoIdentity))
        m_status = m_spec.accepted.contains(shared().link.g_reply_value) ? Status::Identified
                                                                         : Status::WrongInstrument;
    shared().instrument.g_device_identified = m_status == Status::Identified;
    show_status();
}

void ConductivityMainWindow::show_status() {
    Txt_Schirm->setText(caption(kStatus[static_cast<int>(m_status)]));
}

bool ConductivityMainWindow::key(char letter) {
    if (letter != 'I')
        return false;
    if (ask_service_password())
        window_registry().show_modal_or_explain(m_spec.calibrationWindow, this);
    return true;
}

void ConductivityMainWindow::exit() {
    // Ends the change that the instrument menu opened; the window closes
    // whatever the instrument answers.
    if (m_spec.exitEndsSession)
        link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}
