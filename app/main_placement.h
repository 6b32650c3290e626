#pragma once

// The corrections start-up applies to the stored main-window placement, and the
// 95 % rule of shut-down. All values in twips.

// A left or top edge below 0 or beyond 95 % of the screen's extent becomes 0.
int corrected_edge(int edge, int screenExtent);

// A width or height below 2000 becomes 2000, one beyond 95 % of the screen's
// extent becomes 95 % of it.
int corrected_extent(int extent, int screenExtent);

// 95 % of a screen extent, in whole twips.
int ninety_five_percent(int screenExtent);

// At shut-down a window exactly as wide (high) as the screen keeps 95 % of it.
int extent_to_save(int extent, int screenExtent);
