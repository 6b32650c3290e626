/*
 * Saves the shared report lines as text: the base class's save_with() handles the chosen path and
 * calls the writer passed by act().
 */
#include "dialogs/frm_savefile.h"

#include "common/shared.h"
#include "dialogs/report_file.h"

#include <QLineEdit>

Frm_SaveFile::Frm_SaveFile(QWidget* owner)
    : FilePlaceDialog(owner, save_design(QStringLiteral("Frm_SaveFile"), QStringLiteral("File.TXT"),
                                         QStringLiteral("*.TXT"), true)) {
    // Cleared on opening because leaving without saving never reaches act().
    shared().exchange.g_report_written = false;
    Txt_Pattern->setText(QStringLiteral("*.TXT"));
    build_file_error_texts();
    load_place(true);
}

void Frm_SaveFile::act() {
    shared().exchange.g_report_written = save_with([](const QString& path, QString* error) {
        return write_text_file(path, shared().exchange.g_protocol_lines, error);
    });
}
