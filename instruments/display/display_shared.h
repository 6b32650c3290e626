#pragma once

#include "instruments/display/configuration_record.h"
#include "instruments/display/readout_plan.h"

#include <span>

struct LimitDialogContext;

// Where the display windows keep what they read from an instrument: the shared
// configuration values and the dialog contexts.

// The word numbers of the limits and hystereses for the limit dialog (flags
// word 1, limits 10 and 11, hystereses 12 and 13), the same on every display
// generation.
void set_limit_words();
// The limit context as a range window hands it to the limit dialog: the limit
// words, the hystereses open to change and the response time in word
// `responseTimeWord`.
LimitDialogContext& limit_context_for_dialog(int responseTimeWord);

// Stores one read value.
void store_readout_value(ReadoutTarget target, qint32 value);

// The configuration as the shared values hold it (the output values x 100,
// halves to even).
DisplayConfiguration configuration_from_shared();

// Puts a configuration's parameter block into the shared table parameters,
// where a saved table file takes it from.
void store_parameter_block(std::span<const qint32> elements);

// Puts a loaded configuration into the shared values.
void configuration_to_shared(const DisplayConfiguration& c);
