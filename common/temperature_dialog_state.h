#pragma once

#include <QtGlobal>

// What an instrument window hands to the temperature-sensor dialog
// (Frm_Tempsensor, Frm_Tempsensor32) and finds there afterwards.
//
// An opener sets g_temperature_factor by its display resolution (1.0 for
// tenths of a degree, 0.1 for whole degrees) and g_display_filter
// (InstrumentState), switches its poll off (g_poll_enabled = false) and shows
// the dialog modally. Afterwards it reads g_temp_range_class to show the range
// of the curve last chosen (temperature_range() and temperature_range_text()
// in dialogs/sensor_curves.h give its ends and its line); the programmed curve
// stays in g_table_in / g_table_out. The dialog's exit button sets
// g_poll_enabled again; closing the window otherwise does not.
struct TemperatureDialogContext {
    double g_temperature_factor = 1.0; // display parts per tenth of a degree
    qint32 g_temp_range_class = 0;     // TempRangeClass of the chosen curve
};
