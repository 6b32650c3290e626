#pragma once

#include "dialogs/frm_tempsensor.h"

// The temperature-sensor dialog of the instruments with 32-bit words: the
// table and word 1 move as 32-bit values, and after the table the unit text
// "°C" goes into words 35 and 36.
class Frm_Tempsensor32 : public Frm_Tempsensor {
    Q_OBJECT
public:
    explicit Frm_Tempsensor32(QWidget* owner);
};
