#pragma once

#include "dialogs/limit_dialog.h"

// The limit-contact dialog of the instruments that keep limits and hystereses
// as 32-bit values (V6281/R6573, V6307); shared().limits.g_device_type is the
// identity word.
class Frm_Grenzwerte32 : public LimitDialog {
    Q_OBJECT
public:
    explicit Frm_Grenzwerte32(QWidget* owner);
};
