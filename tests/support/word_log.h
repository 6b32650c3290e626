#pragma once

#include "support/sim_instrument.h"

#include <QStringList>

// The frames an instrument received as word operations, one entry each:
// "r1" a 16-bit read of word 1, "R62" a 32-bit read, "w27=4" a 16-bit write,
// "W95=200" a 32-bit write; other commands as "T8 1234" (command and value).
// Reads the log of tests that check an order of words, not single frames.
// On a V5173 ("T4" with a value writes its flags word) such a frame shows as
// "T4 1234" when `t4WritesFlags`.
QStringList word_log(const QList<SimFrame>& frames, bool t4WritesFlags = false);
