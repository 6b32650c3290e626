#pragma once

#include "dialogs/trim_dialog.h"

// Trims the zero offset (word 17, -400..400) live with "T6".
class Frm_Nullabgleich : public TrimDialog {
    Q_OBJECT
public:
    explicit Frm_Nullabgleich(QWidget* owner);
};
