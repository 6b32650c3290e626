#include "dialogs/frm_savefile.h"

#include "common/shared.h"
#include "dialogs/report_file.h"

#include <QLineEdit>

Frm_SaveFile::Frm_SaveFile(QWidget* owner)
    : FilePlaceDialog(owner, {.window = QStringLiteral("Frm_SaveFile"),
                              .title = {"Speichern unter ...", "Save as ..."},
                              .nameText = QStringLiteral("File.TXT"),
                              .patterns = {QStringLiteral("*.TXT")},
                              .action = QStringLiteral("But_Sichern"),
                              .actionText = {"&Speichern", "&Save"},
                              .leave = QStringLiteral("But_Abbrechen"),
                              .leaveText = {"&Abbrechen", "&Cancel"},
                              .patternField = true}) {
    Txt_Pattern->setText(QStringLiteral("*.TXT"));
    build_file_error_texts();
    load_place(true);
}

void Frm_SaveFile::act() {
    save_with([](const QString& path, QString* error) {
        return write_text_file(path, shared().exchange.g_protocol_lines, error);
    });
}
