#pragma once

#include <QString>

// The device behind COM port number `number`: the settings entry "Ports" /
// "COM<n>" when present, which must name a character device; else "COM<n>" on
// Windows; else the n-th serial port of the system, ordered by its location.
// Empty, with `error` set, when the number leads to no usable device.
QString resolve_port_device(int number, QString* error);

// COM port number `number` as the user sees it with the device it resolves to,
// "COM3 – /dev/ttyUSB0"; "COM3" alone where the device bears that name (a
// Windows port) or where there is none.
QString port_label(int number, const QString& device);

// The name QSerialPort opens a resolved device by. A Windows port name
// ("COM3", "\\.\COM10") is passed as it is: made absolute it would name a file
// in the working folder. Elsewhere a relative device path is made absolute.
QString port_open_name(const QString& device, bool windows);
