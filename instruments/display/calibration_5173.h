#pragma once

#include "instruments/calibration/serial_proposal.h"
#include "instruments/display/display_words_5173.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The rules of the V5173 factory calibration, apart from its window.

// The value a word checked at opening is written with when it lies outside
// its range (limits, hystereses, filter); nothing when it may stay.
std::optional<qint32> repair_5173(int word, qint32 value);

// The firmware word as a version: its hexadecimal digits read as a decimal
// number of hundredths ("#.##": 0x106 gives "1.06", 0x64 gives ".64").
QString version_text_5173(qint32 firmware);

// Serial numbers of the V5173 run from 100 to 3000; any other value in word 0
// means the instrument has none yet.
constexpr int kFirstSerial5173 = 100;
constexpr int kLastSerial5173 = 3000;
bool has_serial_5173(qint32 word);

// The number offered to a V5173 without a serial number: the one after the
// last number used, up to 3000.
SerialProposal propose_serial(const std::optional<QString>& stored);
