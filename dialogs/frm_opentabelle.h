#pragma once

#include "dialogs/file_place_dialog.h"

// Loads a curve table file into the shared curve and g_table_params. When it
// closes, g_open_cancelled tells the opener whether nothing was loaded (the
// opener sets it back to false). A file that cannot be read or is no table
// file loads nothing: the user is told why and may choose another.
class Frm_OpenTabelle : public FilePlaceDialog {
    Q_OBJECT
public:
    explicit Frm_OpenTabelle(QWidget* owner);

    void done(int result) override;

private:
    void act() override;

    bool m_loaded = false;
};
