#pragma once

#include "dialogs/limit_dialog.h"

// The limit-contact dialog of the instruments with 16-bit limit words
// (V5173, V5281/V5376, V5294/V6294, V5307); shared().limits.g_device_type is
// the decimal model number.
class Frm_Grenzwerte : public LimitDialog {
    Q_OBJECT
public:
    explicit Frm_Grenzwerte(QWidget* owner);
};
