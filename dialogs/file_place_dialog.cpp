/*
 * Moves a file dialog's drive, folder, name and optional pattern between the widgets, the shared
 * file defaults and the settings. A derived dialog passes its Design to the constructor, fills the
 * widgets with load_place() and supplies act(), which both the action button and a double-click
 * run. save_with() is the route for saving: it stores the place, checks the name, asks before
 * replacing a file, calls the writer and closes. build_file_error_texts() has to run before it,
 * because the failure box shows the shared texts filled in there.
 */
#include "dialogs/file_place_dialog.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "dialogs/file_place.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Previous Filename");

} // namespace

FilePlaceDialog::FilePlaceDialog(QWidget* owner, const Design& design)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(design.window, design.title, Controls::DemoMark::Spared);
    Txt_Filename = ui->field(QStringLiteral("Txt_Filename"));
    Txt_Filename->setText(design.nameText);
    m_place = new FilePlace(ui, design.patterns, this);
    m_place->put_above_files(Txt_Filename);
    if (design.patternField) {
        Txt_Pattern = ui->field(QStringLiteral("Txt_Pattern"));
        m_place->put_below_files(Txt_Pattern);
    }
    m_action = ui->button(design.action, design.actionText);
    m_leave = ui->button(design.leave, design.leaveText);
    // The lambda keeps its own copy of `design`, since the caller's object may be gone when the
    // language changes. A language with texts of its own returns early and keeps the captions from
    // the text pairs.
    if (!design.designTitle.isEmpty() || !design.designActionText.isEmpty()) {
        ui->follow_language([this, design] {
            if (language_has_texts(shared().options.g_language))
                return;
            if (!design.designTitle.isEmpty())
                setWindowTitle(design.designTitle);
            if (!design.designActionText.isEmpty())
                m_action->setText(design.designActionText);
        });
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_action);
    buttons->addWidget(m_leave);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(buttons);
    bottom->addStretch();
    ui->layout()->addWidget(m_place, 1);
    ui->layout()->addLayout(bottom);

    // Only the field changes here; g_last_filename keeps the earlier name until a click or
    // store_place() replaces it.
    connect(m_place, &FilePlace::folder_chosen, this,
            [this] { Txt_Filename->setText(m_place->selected_name()); });
    connect(m_place, &FilePlace::file_clicked, this, [this](const QString& name) {
        Txt_Filename->setText(name);
        shared().files.g_last_filename = name;
    });
    // The name has to be in the field before act() runs, because act() takes no argument and
    // chosen_path() reads the field.
    connect(m_place, &FilePlace::file_activated, this, [this](const QString& name) {
        Txt_Filename->setText(name);
        act();
    });
    connect(m_action, &QPushButton::clicked, this, [this] { act(); });
    // Leaving goes straight to reject() without store_place(), so the settings keep the previous
    // place.
    connect(m_leave, &QPushButton::clicked, this, &QDialog::reject);

    ui->place(900, {7200, 5400});
}

FilePlaceDialog::Design FilePlaceDialog::save_design(const QString& window, const QString& nameText,
                                                     const QString& pattern, bool patternField) {
    return {.window = window,
            .title = {"Speichern unter ...", "Save as ..."},
            .nameText = nameText,
            .patterns = {pattern},
            .action = QStringLiteral("But_Sichern"),
            .actionText = {"&Speichern", "&Save"},
            .leave = QStringLiteral("But_Abbrechen"),
            .leaveText = {"&Abbrechen", "&Cancel"},
            .patternField = patternField};
}

void FilePlaceDialog::load_place(bool nameOnFallback) {
    FileDialogDefaults& f = shared().files;
    f.g_last_filename = settings().get(kSection, QStringLiteral("Filename"));
    // Without a pattern field the shared pattern is left as it is, here and in store_place().
    if (Txt_Pattern)
        f.g_last_pattern = settings().get(kSection, QStringLiteral("Pattern"));
    f.g_last_path = settings().get(kSection, QStringLiteral("Path"));
    f.g_last_drive = settings().get(kSection, QStringLiteral("Drive"));
    if (m_place->select_stored(f.g_last_drive, f.g_last_path)) {
        if (Txt_Pattern)
            Txt_Pattern->setText(f.g_last_pattern);
        Txt_Filename->setText(f.g_last_filename);
        return;
    }
    // Only the shared values take the fallback now; the settings keep their old texts until
    // store_place() runs.
    f.g_last_drive = kFallbackDrive;
    f.g_last_path = kFallbackPath;
    m_place->select_fallback();
    if (nameOnFallback)
        Txt_Filename->setText(f.g_last_filename);
}

void FilePlaceDialog::store_place() {
    FileDialogDefaults& f = shared().files;
    f.g_last_filename = Txt_Filename->text();
    // The texts come from path_text() and drive_text(), not folder(), so a loaded place that still
    // stands goes back in its stored spelling.
    f.g_last_path = m_place->path_text();
    f.g_last_drive = m_place->drive_text();
    settings().save(kSection, QStringLiteral("Filename"), f.g_last_filename);
    if (Txt_Pattern) {
        f.g_last_pattern = Txt_Pattern->text();
        settings().save(kSection, QStringLiteral("Pattern"), f.g_last_pattern);
    }
    settings().save(kSection, QStringLiteral("Path"), f.g_last_path);
    settings().save(kSection, QStringLiteral("Drive"), f.g_last_drive);
}

QString FilePlaceDialog::chosen_path() const {
    return m_place->file_path(Txt_Filename->text());
}

QString FilePlaceDialog::file_error_title() {
    return caption(QStringLiteral("Dateifehler ..."), QStringLiteral("File error ..."));
}

void FilePlaceDialog::build_file_error_texts() {
    FileExchangeState& x = shared().exchange;
    x.g_file_error_text =
        caption(QStringLiteral("Datei konnte nicht korrekt geöffnet werden. Überprüfen Sie, ob:\r\n"
                               "- Die Datei nicht schreibgeschützt ist\r\n"
                               "- Im Dateinamen nur gültige Zeichen verwendet werden\r\n"
                               "- Der Dateiname eventuell leer ist"),
                QStringLiteral("Could not open the file correctly. Please verify, if:\r\n"
                               "- The file is not write protected\r\n"
                               "- The file name only contains valid characters\r\n"
                               "- The file name is empty"));
    x.g_file_error_title = file_error_title();
}

bool FilePlaceDialog::save_with(
    const std::function<bool(const QString& path, QString* error)>& write) {
    // Stored before any check, so the place is remembered even when the name is refused or the
    // user declines to replace a file.
    store_place();
    const FileExchangeState& x = shared().exchange;
    const auto file_error = [&x](const QString& reason) {
        QString text = x.g_file_error_text;
        if (!reason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + reason;
        prompts().message(text, x.g_file_error_title, PromptIcon::Critical);
    };
    const QString path = chosen_path();
    // The second test catches a well-formed name that already belongs to a folder: "data" passes
    // the name check but cannot be written if a folder "data" exists there.
    if (!is_valid_file_name(Txt_Filename->text()) || QFileInfo(path).isDir()) {
        file_error({});
        accept();
        return false;
    }
    // Whatever way the name came into the field, an existing file is only
    // replaced once the user said so.
    const SharedTexts& t = shared().texts;
    // The question is asked only when the file exists, and any answer other than Yes counts as a
    // refusal.
    if (QFileInfo::exists(path) &&
        prompts().message(t.g_txt_file_exists, t.g_txt_save, PromptIcon::Question,
                          PromptButtons::YesNo) != PromptAnswer::Yes) {
        accept();
        return false;
    }
    QString error;
    bool written = false;
    {
        // The inner block ends the wait cursor before a failure box can open.
        const WaitCursor hourglass;
        written = write(path, &error);
    }
    if (!written)
        file_error(error);
    // The dialog result is Accepted even after a failure, so a caller learns the outcome from the
    // return value alone.
    accept();
    return written;
}
