#pragma once

// Fills the shared 33-point curve with a linear range. Starts and ends are in
// the caller's unit; each is first scaled to 1/100 % of its full scale, then
// point i = start + (end - start) x i / 32, halves rounded away from zero.
void build_linear_tables(double inStart, double inEnd, double outStart, double outEnd,
                         double inFullScale, double outFullScale);
