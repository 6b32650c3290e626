#pragma once

#include "link/line_settings.h"

#include <QSerialPort>

// The parity and stop bits of a line setting as Qt's serial port names them;
// the ASCII port and the Modbus client both configure their line through these.
QSerialPort::Parity to_qt(LineSettings::Parity p);
QSerialPort::StopBits to_qt(LineSettings::StopBits s);
