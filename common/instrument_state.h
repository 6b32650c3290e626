#pragma once

#include <QtGlobal>

// What the open instrument window learnt about the connected instrument.
struct InstrumentState {
    bool g_device_identified = false;
    qint32 g_firmware_version = 0;
    qint32 g_config_word = 0;    // copy of word 1
    qint32 g_display_filter = 0; // the display filter value (word 27 on the display instruments)
    bool g_poll_enabled = true;  // display range windows may poll the measured value
    bool g_limit_output = false; // output limited to the entered values (isolating amplifiers)
};
