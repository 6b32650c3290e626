#pragma once

#include "dialogs/trim_dialog.h"

// Trims the gain (word 16, 6000..14000 = 60.00 % to 140.00 %) live with "T5".
class Frm_Verstaerkung : public TrimDialog {
    Q_OBJECT
public:
    explicit Frm_Verstaerkung(QWidget* owner);
};
