#include "dialogs/frm_savetabelle.h"

#include "common/shared.h"
#include "dialogs/table_file.h"

Frm_SaveTabelle::Frm_SaveTabelle(QWidget* owner)
    : FilePlaceDialog(owner, {.window = QStringLiteral("Frm_SaveTabelle"),
                              .title = {"Speichern unter ...", "Save as ..."},
                              .nameText = QStringLiteral(".tab"),
                              .patterns = {QStringLiteral("*.tab")},
                              .action = QStringLiteral("But_Sichern"),
                              .actionText = {"&Speichern", "&Save"},
                              .leave = QStringLiteral("But_Abbrechen"),
                              .leaveText = {"&Abbrechen", "&Cancel"}}) {
    build_file_error_texts();
    load_place(true);
}

void Frm_SaveTabelle::act() {
    save_with([](const QString& path, QString* error) {
        return write_table_file(path, shared().tables, error);
    });
}
