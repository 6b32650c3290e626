#pragma once

#include "dialogs/frm_signalausgang.h"

// The output scaling dialog of the instruments whose display values and output
// words are 32 bits wide: words 95, 127, 19 and 20 are read and words 19 to 22
// written as 32-bit values; word 1 and the filter word 27 stay 16-bit.
class Frm_Signalausgang32 : public Frm_Signalausgang {
    Q_OBJECT
public:
    explicit Frm_Signalausgang32(QWidget* owner);
};
