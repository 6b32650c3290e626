/*
 * Lets the user pick a table file and loads it into the shared tables. act() checks the name,
 * reads the file into a local result and applies it only if the whole read succeeded. done() then
 * turns m_loaded into the flag the opener looks at.
 */
#include "dialogs/frm_opentabelle.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "dialogs/file_place.h"
#include "dialogs/table_file.h"

#include <QLineEdit>

Frm_OpenTabelle::Frm_OpenTabelle(QWidget* owner)
    : FilePlaceDialog(owner, {.window = QStringLiteral("Frm_OpenTabelle"),
                              .title = {"Auswählen einer Konfigurationsdatei ...",
                                        "Selection of a configuration file ..."},
                              .nameText = QStringLiteral("*.tab"),
                              .patterns = {},
                              .action = QStringLiteral("But_Laden"),
                              .actionText = {"Datei ö&ffnen", "&Open file"},
                              .leave = QStringLiteral("But_Beenden"),
                              .leaveText = {"&Beenden", "E&xit"},
                              .designTitle = QStringLiteral("Laden einer Tabelle ..."),
                              .designActionText = QStringLiteral("Tabelle &laden")}) {
    load_place(false);
}

void Frm_OpenTabelle::act() {
    // The place is stored before any check, so a choice that is refused below has been stored too.
    store_place();
    const QString title = file_error_title();
    if (!is_valid_file_name(Txt_Filename->text())) {
        prompts().message(caption(QStringLiteral("Bitte wählen Sie eine Datei aus der Liste oder "
                                                 "geben Sie ihren Namen ein."),
                                  QStringLiteral("Please choose a file from the list or type its "
                                                 "name.")),
                          title, PromptIcon::Exclamation);
        return;
    }
    TableFileRead file;
    {
        // The inner block ends the hourglass before a message box can open.
        const WaitCursor hourglass;
        file = read_table_file(chosen_path());
    }
    if (!file.ok) {
        // Nothing of it reaches the tables; the user may pick another file.
        prompts().message(file.error, title, PromptIcon::Critical);
        return;
    }
    apply_table_file(file, shared().tables);
    shared().exchange.g_table_params_read = file.paramCount;
    // This must be set before accept(), which calls done(), where the flag is evaluated.
    m_loaded = true;
    accept();
}

// Accepting and rejecting both end here, so leaving without a load also sets the flag. It is
// written before the base call, which ends the dialog and lets the opener continue.
void Frm_OpenTabelle::done(int result) {
    shared().exchange.g_open_cancelled = !m_loaded;
    FilePlaceDialog::done(result);
}
