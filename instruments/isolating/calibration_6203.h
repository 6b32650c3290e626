#pragma once

#include "instruments/calibration/calibration_steps.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The factory calibration of the V6203/V7203 apart from its window: the
// words, the input captures, the option codes and the serial number rules.
// The output stage is the V7537's (calibration_7537.h).
namespace calibration_6203 {

constexpr int kSerial = 0;
constexpr int kRange = 1;
constexpr int kFirmware = 20;
constexpr int kSensor = 25;
constexpr int kDevice = 27;
constexpr int kConverter = 28;
constexpr int kIncrement = 29;
constexpr int kPoti = 31;

constexpr qint32 kV6203 = 0x6203;
constexpr qint32 kV7203 = 0x7203;

// Serial numbers run from 100 to 3000; the scroll bar reaches 5000.
constexpr int kFirstSerial = 100;
constexpr int kLastSerial = 3000;
constexpr int kHighestPosition = 5000;

// An input capture: the command sent (with 0) `sends` times, then the word
// read back. Of three sends the first is not looked at: the instrument only
// settles on the range with it.
struct Capture {
    CaptureStep step;
    const char* tip;     // empty: none
    const char* boxText; // before the first capture
    int sends;
};
// The zero of the four input ranges, their full scale, the lower and upper
// temperature point: in the order of the buttons.
const QList<Capture>& captures();
// The first of the two temperature captures, which the V7203 lacks.
constexpr int kFirstTemperatureCapture = 8;

// The increment codes of the internal converter (word 29): 128x, 64x, ...
struct Choice {
    const char* option;
    const char* caption;
    qint32 code;
};
const QList<Choice>& increments();
// The temperature sensors (word 25).
const QList<Choice>& sensors();

// A serial number the instrument may keep.
bool serial_accepted(qint32 number);
// The last number given as stored, where it is one: a whole number from 0 to
// 4999. Anything else counts as none stored.
std::optional<QString> usable_stored_serial(const std::optional<QString>& stored);

} // namespace calibration_6203
