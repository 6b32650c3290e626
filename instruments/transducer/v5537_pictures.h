#pragma once

#include "instruments/main_window/scaled_picture.h"

class QPainter;
class QRectF;

// The V5537 as its main window shows it: the DIN-rail housing with its
// switch block, the analog input and the frequency output.
ScaledPicture* transducer_picture(QWidget* parent);

// The instrument's block of five switches, numbered 1 to 5 with their ON and
// OFF sides: switch 1 chooses the temperature range, switch 5 the frequency
// range that a range window's rows "S5 = AUS" and "S5 = EIN" program.
ScaledPicture* switch_block_picture(QWidget* parent);

// Draws the switch block into `area` (used by both pictures).
void draw_switch_block(QPainter& p, const QRectF& area);
