#pragma once

#include <QtGlobal>
#include <array>

// The 33-point curve shared by range windows, curve editors and table files.
// Index i of both tables is one support point, in 1/100 % of full scale.
struct TableState {
    static constexpr int kPoints = 33;
    static constexpr int kParams = 101;

    std::array<qint32, kPoints> g_table_in{};
    std::array<qint32, kPoints> g_table_out{};
    // Stored with the curve in a table file; its layout belongs to the family
    // that fills it (range code, configuration words or controller parameters).
    std::array<qint32, kParams> g_table_params{};
    double g_lin_in_start_norm = 0.0;
    double g_lin_out_start_norm = 0.0;
};
