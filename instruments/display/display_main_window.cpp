#include "instruments/display/display_main_window.h"

#include "common/controls.h"
#include "common/key_preview.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/display/display_words.h"
#include "instruments/display/panel_picture.h"
#include "link/link.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The status line by identification: no connection, identified, wrong instrument.
const TextPair kStatus[] = {
    {"Keine Verbindung", "No connection"},
    {"Kommunikation läuft, Gerät identifiziert", "Communication OK, instrument identified"},
    {"!!! ACHTUNG !!!, falsches Instrument", "!!! WARNING !!!, wrong instrument"},
};

} // namespace

DisplayMainWindow::DisplayMainWindow(QWidget* owner, DisplayMainSpec spec)
    : QDialog(owner), m_spec(std::move(spec)), ui(new Controls(this)) {
    ui->name_window(m_spec.name, m_spec.title);

    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    QAction* quit = ui->action(file, QStringLiteral("Mnu_beenden"), {"&Beenden", "E&xit"});
    connect(quit, &QAction::triggered, this, &DisplayMainWindow::exit);
    QMenu* range = ui->menu(bar, QStringLiteral("Mnu_Bereich"), m_spec.rangeMenu);
    ui->window_entry(range, QStringLiteral("Mnu_Linear"),
                     {"&Lineare Übertragungskurve", "&Linear conversion table"},
                     m_spec.rangeWindow);
    QMenu* adjust = ui->menu(bar, QStringLiteral("Mnu_Eichen"), {"&Eichen", "&Adjust"});
    ui->window_entry(adjust, QStringLiteral("Mnu_Verstärkung"), {"&Verstärkung/Gain", "&Gain"},
                     QStringLiteral("Frm_Verstärkung"));
    ui->window_entry(adjust, QStringLiteral("Mnu_Null"), {"&Null/Zero", "&Zero"},
                     QStringLiteral("Frm_Nullabgleich"));

    Txt_Schirm = ui->field(QStringLiteral("Txt_Schirm"));
    Txt_Schirm->setEnabled(false);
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

    auto* pictures = new QHBoxLayout;
    auto* front = new PanelPicture(m_spec.model, PanelPicture::View::Front, this);
    front->setObjectName(m_spec.pictures > 1 ? QStringLiteral("Image1")
                                             : QStringLiteral("Picture1"));
    pictures->addWidget(front);
    if (m_spec.pictures > 1) {
        auto* back = new PanelPicture(m_spec.model, PanelPicture::View::Back, this);
        back->setObjectName(QStringLiteral("Image2"));
        pictures->addWidget(back);
    }
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Txt_Schirm);
    layout->addLayout(pictures, 1);
    ui->follow_language([this] { show_status(); });

    ui->place(300, m_spec.sizeTwips);

    KeyPreview::install(this, [this](char letter) { return key(letter); });

    identify();
}

void DisplayMainWindow::identify() {
    std::optional<qint32> value;
    {
        WaitCursor hourglass;
        for (const qint32 demo : m_spec.demoReads)
            if (link().read_word(m_spec.identityWord, demo))
                value = shared().link.g_reply_value;
    }
    // Whatever an earlier window found, this instrument is identified only
    // when it answers with its family's code.
    if (!value)
        m_identification = Identification::NoConnection;
    else if (m_spec.accepted.contains(*value))
        m_identification = Identification::Identified;
    else
        m_identification = Identification::WrongInstrument;
    shared().instrument.g_device_identified = m_identification == Identification::Identified;
    show_status();
}

void DisplayMainWindow::show_status() {
    Txt_Schirm->setText(caption(kStatus[static_cast<int>(m_identification)]));
}

bool DisplayMainWindow::key(char letter) {
    if (letter == 'I') {
        if (ask_service_password())
            window_registry().show_modal_or_explain(m_spec.calibrationWindow, this);
        return true;
    }
    if (letter == 'L' && !m_spec.ctrlShiftLWindow.isEmpty()) {
        window_registry().show_modal_or_explain(m_spec.ctrlShiftLWindow, this);
        return true;
    }
    return false;
}

void DisplayMainWindow::exit() {
    if (m_spec.exitEndsSession)
        link().send_command(display_words::kCmdEnd, 0, 0);
    accept();
}
