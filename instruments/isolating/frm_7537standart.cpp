/*
 * Sets up the shared standard-range window for the V7537 generation.
 */
#include "instruments/isolating/frm_7537standart.h"

Frm_7537Standart::Frm_7537Standart(QWidget* owner)
    : StandardRangeWindow(owner, QStringLiteral("Frm_7537Standart"), RangeGeneration::V7537) {}
