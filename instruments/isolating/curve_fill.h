#pragma once

#include "common/qt_forward.h"

class CurveEditor;

// Fills a curve editor's cells, for the V7537 and the V6203/V7203 editors
// alike (the chooser passes its own status box):
//  0 input by table: the locked output column gets the fixed percent texts,
//    the input points are read from words 62 to 94 (demo 300 x row);
//  1 output by table: the same the other way round, words 95 to 127;
//  2 both by table: both columns read;
//  3 both columns shown from g_table_in / g_table_out, nothing read;
//  any other mode: only the fixed texts into the output column.
// Each point read goes into its table and cell and, as a number, into
// `status`; the cells show it decoded by the type codes of g_table_params.
// A failed read (or demo mode chosen in the link's failure box) is told
// once with g_last_error_text and ends the fill: false, and no row takes a
// value that is not its own.
bool fill_curve_editor(CurveEditor& editor, int mode, QLineEdit* status);
