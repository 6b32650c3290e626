#pragma once

#include "instruments/display/configuration_record.h"
#include "instruments/display/readout_plan.h"

// Where the display windows keep what they read from an instrument: the shared
// configuration values and the dialog contexts.

// The word numbers of the limits and hystereses for the limit dialog (flags
// word 1, limits 10 and 11, hystereses 12 and 13), the same on every display
// generation.
void set_limit_words();

// Stores one read value.
void store_readout_value(ReadoutTarget target, qint32 value);

// The configuration as the shared values hold it (the output values x 100,
// halves to even).
DisplayConfiguration configuration_from_shared();

// Puts a loaded configuration into the shared values.
void configuration_to_shared(const DisplayConfiguration& c);
