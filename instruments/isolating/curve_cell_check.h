#pragma once

#include "instruments/isolating/curve_points.h"

#include <QString>

// The checks of one curve cell, the same in both curve editors: the entry is
// checked (a rejected one told in its box and replaced by 0), its point stored
// in g_table_in / g_table_out at `row` in the column's encoding, and the
// entry left as the cell is to show it ("##0.#0") in `entry` and in
// g_last_in_entry / g_last_out_entry. Nothing is sent.
void check_input_point(QString& entry, int row, PointScale scale);
void check_output_point(QString& entry, int row, PointScale scale);
