#pragma once

#include "instruments/main_window/scaled_picture.h"

// The V5362 as its configuration window shows it: the DIN-rail housing with
// its input, the two relay contacts and the 4...20 mA output, on white.
ScaledPicture* limit_switch_picture(QWidget* parent);
