#pragma once

#include "instruments/calibration/refusal.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>

// What the V5521 transmitter calibration computes, apart from its window.
namespace v5521 {

// The configuration byte, sent with "A6" and read back with "T9" 2.
namespace config {
constexpr qint32 kOutput4To20 = 0x01; // 1: 4 ... 20 mA, 0: 0 ... 20 mA
constexpr qint32 kTempCompensated = 0x02;
constexpr int kFrequencyShift = 2; // bits 2-3: the measuring frequency code
constexpr qint32 kFrequencyMask = 0x0C;
constexpr qint32 kLimitNormal = 0x10;   // 1: limit contact normal, 0: inverted
constexpr qint32 kLimitSpecial = 0x20;  // switches beyond limit +/- hysteresis
constexpr qint32 kAutoFrequency = 0x40; // the instrument picks the frequency by range

// `byte` with `bit` set or cleared.
qint32 with_bit(qint32 byte, qint32 bit, bool on);
// `byte` with the frequency code in bits 2-3.
qint32 with_frequency(qint32 byte, int code);
int frequency(qint32 byte);
// The limit-contact choices work on the low eight bits only: whatever the
// instrument left above them is dropped with the change.
qint32 with_limit_bit(qint32 byte, qint32 bit, bool on);
} // namespace config

// Word 13: one hexadecimal digit each for major, minor and patch (0x231 = V2.31).
constexpr qint32 kFirstVersionShown = 0x220;
// Firmware from here to kLastAutomatic sets its frequency from the range.
constexpr qint32 kFirstAutomatic = 0x231;
constexpr qint32 kLastAutomatic = 0x8FF;
// The version the window works with while the frequency is set by hand.
constexpr qint32 kManualFrequencyFirmware = 0x22B;

struct FirmwareVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    // major "." minor patch, each in decimal: 0x2A3 gives "2.103".
    QString text() const;
};

// The version of a firmware word that shows one; nothing below V2.20.
std::optional<FirmwareVersion> firmware_version(qint32 word);
// "Firmware: V2.31", or "Firmware: Erst ab V2.20 verfügbar!" below V2.20.
QString firmware_label(qint32 word);
bool frequency_automatic(qint32 word);

// The output trim: "A2" drives the 4 mA point, "A3" the 20 mA point.
constexpr qint32 kCode4mA = 1680;
constexpr qint32 kCode20mA = 3650;

// A box that stops "Messen" before anything is sent.
using ::Refusal;

// Everything "Messen" stores, scaled to the instrument's words.
struct StoreValues {
    qint32 code4 = 0;           // "A2"
    qint32 code20 = 0;          // "A3"
    qint32 slope = 0;           // word 8, %/°C x 100
    qint32 maxConductivity = 0; // word 9, µS
    qint32 alarmDelay = 0;      // word 10, s
    qint32 limit = 0;           // word 11, x 10
    qint32 hysteresis = 0;      // word 12, x 10
};

// The texts "Messen" takes its values from.
struct StoreInput {
    std::optional<double> reading4; // mA, nothing while never entered
    std::optional<double> reading20;
    QString slope;
    QString maxConductivity;
    QString alarmDelay;
    QString limit;
    QString hysteresis;
};

// Checks the readings against their tolerances and every value against its
// word, then computes the two output codes by the two-point correction.
std::variant<StoreValues, Refusal> plan_store(const StoreInput& input);

// A value for a 16-bit word: `text` x 10^decimals, halves to even, refused
// (with a box naming the field) when it is no number or does not fit 16 bits.
std::variant<qint32, Refusal> word_value(const QString& text, int decimals, const QString& field);
std::variant<qint32, Refusal> word_value(double number, int decimals, const QString& field);

// The water calibration: the reference conductivity must lie within 2.5 % of
// the maximum (per mille 974 < t < 1026, exclusive).
struct ReferenceCheck {
    enum class State { NotANumber, NoMaximum, InTolerance, OutOfTolerance };
    State state = State::NotANumber;
    qint64 reference = 0; // µS, whole number (for a number only)
    qint64 perMille = 0;  // reference x 1000 / maximum
    QString deviation;    // (perMille - 1000) / 10: the deviation in %
};
ReferenceCheck check_reference(const QString& referenceText, qint64 maximum);

// The raw maximum corrected to the calibrated maximum conductivity.
std::optional<qint64> corrected_raw_maximum(qint32 rawMaximum, qint64 maximum, qint64 reference);

// A number as plain decimal text, without trailing zeros ("2.4", "-2.6", "1800").
QString plain(double value);

} // namespace v5521
