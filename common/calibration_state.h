#pragma once

#include <QtGlobal>

// Values the factory-calibration windows share.
struct CalibrationState {
    // The serial number being set in a calibration window that gives one; it
    // keeps the last window's value until a window sets it again.
    qint32 g_serial_number = 0;
};
