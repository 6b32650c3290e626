/*
 * Sets up the shared standard-range window for the V6203 generation.
 */
#include "instruments/isolating/frm_6203standart.h"

Frm_6203Standart::Frm_6203Standart(QWidget* owner)
    : StandardRangeWindow(owner, QStringLiteral("Frm_6203Standart"), RangeGeneration::V6203) {}
