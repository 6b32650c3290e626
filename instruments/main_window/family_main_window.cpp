#include "instruments/main_window/family_main_window.h"

#include "common/config.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/key_preview.h"
#include "common/link_mode.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The status line, by Status.
const TextPair kStatus[] = {
    {"Keine Verbindung", "No connection"},
    {"Kommunikation läuft", "Communication OK"},
    {"Kommunikation läuft, Gerät identifiziert", "Communication OK, instrument identified"},
    {"!!! ACHTUNG !!!, falsches Instrument", "!!! WARNING !!!, wrong instrument"},
    {"Demo", "Demo"},
};

} // namespace

FamilyMainWindow::FamilyMainWindow(QWidget* owner, FamilyMainSpec spec)
    : QDialog(owner), ui(new Controls(this)), m_spec(std::move(spec)) {
    ui->name_window(m_spec.name, m_spec.title);

    m_menus = ui->menu_bar();
    m_file = ui->menu(m_menus, m_spec.fileMenuName, m_spec.fileMenuText);
    m_exit = ui->action(m_file, QStringLiteral("Mnu_beenden"), m_spec.exitText);
    connect(m_exit, &QAction::triggered, this, &FamilyMainWindow::exit);

    Txt_Schirm = ui->field(QStringLiteral("Txt_Schirm"));
    Txt_Schirm->setEnabled(false);
    Txt_Schirm->setAlignment(Qt::AlignCenter);
    // The status is read, not edited: shown in the normal text colour.
    QPalette colours = Txt_Schirm->palette();
    colours.setColor(QPalette::Disabled, QPalette::Text,
                     colours.color(QPalette::Active, QPalette::Text));
    Txt_Schirm->setPalette(colours);
    in_bold(Txt_Schirm);
    // Wide enough for the longest status in either language.
    const QFontMetrics metrics(Txt_Schirm->font());
    int widest = 0;
    for (const TextPair& t : m_spec.statusTexts.isEmpty()
                                 ? QList<TextPair>(std::begin(kStatus), std::end(kStatus))
                                 : m_spec.statusTexts)
        widest =
            std::max({widest, metrics.horizontalAdvance(t.de), metrics.horizontalAdvance(t.en)});
    Txt_Schirm->setMinimumWidth(widest + 24);
    ui->layout()->addWidget(Txt_Schirm);
    ui->follow_language([this] { show_status(); });
}

void FamilyMainWindow::start() {
    ui->place(300, m_spec.sizeTwips);
    KeyPreview::install(this, [this](char letter) { return key(letter); });
    if (m_spec.identifies) {
        identify();
        return;
    }
    m_status = link_offline() ? Status::NoConnection : Status::Communicating;
    show_status();
}

void FamilyMainWindow::identify() {
    std::optional<qint32>& value = m_identity;
    value.reset();
    {
        const WaitCursor hourglass;
        if (m_spec.unlocksAtLoad &&
            link().send_command(kUnlockCommand, Config::write_unlock_word(), 0)) {
            m_status = Status::Communicating;
            show_status();
        }
        for (const qint32 demo : m_spec.demoReads)
            if (const auto read =
                    read_word_value(m_spec.identityWord, demo, ReadFailure::nowhere()))
                value = read;
    }
    // Whatever an earlier window found, this instrument is identified only
    // when it answers with its family's code. Offline (demo mode chosen in
    // the link's failure box during the reads included) the value is a demo
    // value, or the 0 a read gives without a port: no instrument's code, so
    // it is judged neither way.
    if (link_offline())
        m_status = Status::Demo;
    else if (value)
        m_status = m_spec.accepted.contains(*value) ? Status::Identified : Status::WrongInstrument;
    else if (m_spec.failedReadIsWrong)
        m_status = Status::WrongInstrument;
    if (m_spec.setsIdentified)
        shared().instrument.g_device_identified = m_status == Status::Identified;
    show_status();
}

void FamilyMainWindow::show_status() {
    const auto i = static_cast<qsizetype>(m_status);
    // A family's own list that stops before the demo status shows the shared
    // demo text.
    const TextPair fallback = m_status == Status::Demo ? kStatus[i] : TextPair{};
    const TextPair text =
        m_spec.statusTexts.isEmpty() ? kStatus[i] : m_spec.statusTexts.value(i, fallback);
    Txt_Schirm->setText(caption(text));
}

QAction* FamilyMainWindow::file_item(const QString& name, const TextPair& text) {
    QAction* item = ui->action(m_file, name, text);
    m_file->removeAction(item);
    if (!m_fileSeparator)
        m_fileSeparator = m_file->insertSeparator(m_exit);
    m_file->insertAction(m_fileSeparator, item);
    return item;
}

bool FamilyMainWindow::key(char letter) {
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

void FamilyMainWindow::exit() {
    // Ends the change that the instrument menu opened; the window closes
    // whatever the instrument answers.
    if (m_spec.exitEndsSession)
        link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}
