#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"

#include <QList>
#include <QStringList>
#include <functional>

class BusyFlag;
class OpeningRepair;
class Controls;

// What the factory calibrations of the V6281/R6573 and the V5281/V5376 share:
// their eight input steps and the fields of the frequency input's minimum
// time and the second range's gain. Their messages are German in every
// language. The instrument is open for changes since the window opened.

// The eight steps in the order the user runs them: the three zero points and
// the temperature minimum, then the three full-scale points and the
// temperature maximum.
const QList<CaptureStep>& eight_capture_steps();

// Their rows, the two temperature boxes open to typing (a value up to 16368
// and down to what a 16-bit word holds is written; a text shows 15000.0 and
// writes nothing): a click runs its step unless the window is busy and, when
// both transactions went through, moves the focus to the next step, after the
// last one to `afterLast()`.
QList<CaptureRow> add_eight_capture_rows(Controls* ui, QGridLayout* grid, BusyFlag& busy,
                                         std::function<QWidget*()> afterLast,
                                         const QStringList& tips = {});

// Reads the steps' words into their boxes at opening, in word order; an
// erased word (-1) gets a value the instrument can measure with, written at
// once.
void load_capture_words(const QList<CaptureRow>& rows, OpeningRepair& repair);

// The minimum time of the frequency input (word 26), shown in steps of
// 0.065536: at opening an erased word gets 153; a typed time is bounded to
// 0.1 .. 326 and written after "T8" as its whole number of steps.
void load_minimum_time(QLineEdit* field, OpeningRepair& repair);
void watch_minimum_time(QLineEdit* field, BusyFlag& busy);

// The gain of the second input range (word 31, x 100): at opening a word
// outside 1 to 1000 becomes 100; a typed gain is taken from 0.01 to 10.00, so
// that the next opening keeps it, and anything else writes 1.00 and says so.
// False when the word could not be read or repaired. The opening's words go
// through one OpeningRepair, which stops at the first failure.
bool load_second_range_gain(QLineEdit* field, OpeningRepair& repair);
void watch_second_range_gain(QLineEdit* field, BusyFlag& busy);
