#pragma once

#include "instruments/isolating/standard_range_window.h"

// The standard-range window of the V7537.
class Frm_7537Standart : public StandardRangeWindow {
    Q_OBJECT
public:
    explicit Frm_7537Standart(QWidget* owner);
};
