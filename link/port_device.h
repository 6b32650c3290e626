#pragma once

#include <QString>

// The device behind COM port number `number`: the settings entry "Ports" /
// "COM<n>" when present, which must name a character device; else "COM<n>" on
// Windows; else the n-th serial port of the system, ordered by its location.
// Empty, with `error` set, when the number leads to no usable device.
QString resolve_port_device(int number, QString* error);
