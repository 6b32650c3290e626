#pragma once

#include "instruments/main_window/scaled_picture.h"

// The load-cell module as its main window shows it: a weight on a bending
// beam cell, the cable to the DIN-rail module and its current output.
ScaledPicture* loadcell_picture(QWidget* parent);
