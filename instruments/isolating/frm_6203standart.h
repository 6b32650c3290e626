#pragma once

#include "instruments/isolating/standard_range_window.h"

// The standard-range window of the V6203/V7203.
class Frm_6203Standart : public StandardRangeWindow {
    Q_OBJECT
public:
    explicit Frm_6203Standart(QWidget* owner);
};
