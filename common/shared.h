#pragma once

#include "common/bus_state.h"
#include "common/calibration_state.h"
#include "common/display_config_state.h"
#include "common/file_dialog_defaults.h"
#include "common/file_exchange_state.h"
#include "common/instrument_state.h"
#include "common/isolating_state.h"
#include "common/limit_dialog_state.h"
#include "common/link_state.h"
#include "common/option_state.h"
#include "common/output_dialog_state.h"
#include "common/table_state.h"
#include "common/temperature_dialog_state.h"
#include "common/trim_dialog_state.h"

// All mutable values the windows share, grouped by concern. There is one
// instance per application; tests reset it in their fixture.
struct Shared {
    LinkState link;
    OptionState options;
    SharedTexts texts;
    InstrumentState instrument;
    TableState tables;
    BusState bus;
    FileDialogDefaults files;
    OutputDialogContext output;
    TemperatureDialogContext temperature;
    LimitDialogContext limits;
    TrimDialogState trim;
    CalibrationState calibration;
    FileExchangeState exchange;
    DisplayConfigState display;
    IsolatingState isolating;
};

Shared& shared();
void reset_shared();
