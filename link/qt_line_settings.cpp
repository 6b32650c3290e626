/*
 * Translates the parity and stop bits of a line setting into Qt's values, one switch each. None
 * and One leave their switch by break and meet the return at the end, which likewise catches a
 * value outside the named ones.
 */
#include "link/qt_line_settings.h"

QSerialPort::Parity to_qt(LineSettings::Parity p) {
    switch (p) {
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case LineSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    case LineSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits to_qt(LineSettings::StopBits s) {
    switch (s) {
    case LineSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case LineSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    case LineSettings::StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}
