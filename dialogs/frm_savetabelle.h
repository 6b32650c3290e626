#pragma once

#include "dialogs/file_place_dialog.h"

// Saves the shared curve (g_table_in, g_table_out) and g_table_params as a
// curve table file. The opener fills them first; nothing comes back.
class Frm_SaveTabelle : public FilePlaceDialog {
    Q_OBJECT
public:
    explicit Frm_SaveTabelle(QWidget* owner);

private:
    void act() override;
};
