#pragma once

#include <QtGlobal>
#include <array>

// The 33-point curve shared by range windows, curve editors and table files.
// Index i of both tables is one support point, in 1/100 % of full scale.
struct TableState {
    std::array<qint32, 33> g_table_in{};
    std::array<qint32, 33> g_table_out{};
    double g_lin_in_start_norm = 0.0;
    double g_lin_out_start_norm = 0.0;
};
