#pragma once

#include "common/settings_field.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Values and rules of the pH/rH meters V5294 and V6294/V6549 apart from their
// windows.

// The firmware word as the settings and calibration windows show it:
// "Firmware: V2.10" for 528 (0x210), "Firmware: V1.010" for 0x10A, and
// "Firmware: Demo" while the link works offline (firmware_label_text).
QString meter_firmware_text(qint32 firmware);

// The manual temperature of both meters, °C: -10.0 to 150.0, default 25.0,
// "##0.0", word x 10; the number typed is kept, not the one decimal shown.
SettingsField::Rule meter_temperature_rule();
// The manual temperature word as the settings load shows it.
double loaded_meter_temperature(qint32 word);

// The V6294 reports its measured value from firmware V1.02 to V9.99.
bool meter_reports_measured_value(qint32 firmware);

// What a range field of the V6294 settings keeps from its text: the number
// at the start of the text (0 when it starts with none; "," taken as the
// decimal point), bounded to `low` .. `high` and rounded to a whole number,
// halves to even.
qint32 range_entry(const QString& text, int low, int high);
// Whether range_entry keeps the number typed: the text is a number, whole
// and within the bounds. Otherwise the field changes it, and says so.
bool range_entry_as_typed(const QString& text, int low, int high);

// A whole pH value from the word that holds it x 100, halves to even.
qint32 whole_ph(qint32 word);

struct SetupWord {
    int word;
    qint32 value;
    bool operator==(const SetupWord&) const = default;
};

// The V5294's setup reset in the order it is written: pH measurement with a
// manual temperature of 25.0 °C, 4...20 mA over 0...14 pH, the limits, pH7,
// mV/pH and the isotherm intersection.
QList<SetupWord> setup_reset_5294();

// The limit contacts as both meters hand them to the limit dialog: the model
// number 5294, the range of the measuring mode (pH x 100 from 0 to 14, or
// -1000 to 1000 mV), fixed hystereses of 5 that are never written, the flags
// in word 1 and the two limit words. The mode goes to the dialog as it is,
// never through the flags word the dialog writes back.
struct MeterLimits {
    bool millivolts = false;
    int limit1Word = 0;
    int limit2Word = 0;
    qint32 lower() const { return millivolts ? -1000 : 0; }
    qint32 upper() const { return millivolts ? 1000 : 1400; }
};
// Fills the limit dialog's context for `limits` and reads the two limits,
// each bounded to the range; a failed read is told in a box and keeps the
// limit the context holds, never a value another word left.
void read_meter_limits(const MeterLimits& limits);
