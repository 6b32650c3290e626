/*
 * Scales both ranges so that full scale is 10000, then writes matching input and output points
 * into the shared tables.
 */
#include "common/linear_tables.h"

#include "common/numbers.h"
#include "common/shared.h"

void build_linear_tables(double inStart, double inEnd, double outStart, double outEnd,
                         double inFullScale, double outFullScale) {
    TableState& t = shared().tables;
    const double sIn = inStart * 10000 / inFullScale;
    const double sOut = outStart * 10000 / outFullScale;
    t.g_lin_in_start_norm = sIn;
    t.g_lin_out_start_norm = sOut;
    const double eIn = inEnd * 10000 / inFullScale;
    const double eOut = outEnd * 10000 / outFullScale;
    for (int i = 0; i <= 32; ++i) {
        // A 4 to 20 range of full scale 20 runs from 2000 to 10000 in steps of 250.
        t.g_table_in[i] = static_cast<qint32>(round_half_away(sIn + ((eIn - sIn) / 32) * i));
        t.g_table_out[i] = static_cast<qint32>(round_half_away(sOut + i * ((eOut - sOut) / 32)));
    }
}
