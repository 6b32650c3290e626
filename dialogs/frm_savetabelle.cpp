/*
 * Saves the shared tables to a chosen file. act() hands the base class's save_with() a writer and
 * drops its result, since no opener asks for it.
 */
#include "dialogs/frm_savetabelle.h"

#include "common/shared.h"
#include "dialogs/table_file.h"

Frm_SaveTabelle::Frm_SaveTabelle(QWidget* owner)
    : FilePlaceDialog(owner, save_design(QStringLiteral("Frm_SaveTabelle"), QStringLiteral(".tab"),
                                         QStringLiteral("*.tab"))) {
    build_file_error_texts();
    load_place(true);
}

void Frm_SaveTabelle::act() {
    save_with([](const QString& path, QString* error) {
        return write_table_file(path, shared().tables, error);
    });
}
