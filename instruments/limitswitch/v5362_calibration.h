#pragma once

#include "instruments/calibration/calibration_values.h"
#include "instruments/limitswitch/v5362_words.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The arithmetic of the V5362 factory calibration, apart from its window.
namespace v5362 {

// One input capture step: the command that makes the instrument capture, the
// word it leaves the capture in, and what the box shows meanwhile.
struct Capture {
    QString command;  // "A0", "A1", "A3", "A4"
    int word = 0;     // 2, 4, 3, 5
    qint32 demo = 0;  // the read's demo value
    QString progress; // "A1 sent"
};
// The zero (F2) or full-scale (F3) capture of the amplifier fitted.
Capture zero_capture(const Amplifier& a);
Capture full_scale_capture(const Amplifier& a);

// The ten captures of one step, averaged: the box shows each value after a
// blank, then "=" and the mean; the word takes the mean rounded, halves to even.
class CaptureAverage {
public:
    static constexpr int kCaptures = 10;

    void add(qint32 value);
    int count() const { return m_count; }
    bool complete() const { return m_count == kCaptures; }
    // " 100 100 101"
    QString running() const { return m_running; }
    // " 100 ... 101=100.5"
    QString result() const;
    // The mean rounded, halves to even (100.5 gives 100, 101.5 gives 102).
    qint32 word() const;

private:
    QString m_running;
    qint64 m_sum = 0;
    int m_count = 0;
};

// The output is driven at these codes for the two meter readings.
constexpr OutputSetPoints kOutputSetPoints{1500, 3500};
// The codes for 0 mA ("A2") and 20 mA ("A5") from the two readings in mA.
OutputCorrection output_codes(double lowReading, double highReading);

// The meter readings typed are taken from 0 to 25 mA; a text that is none
// becomes 5 (low) or 15 (high).
constexpr double kLowReadingSubstitute = 5;
constexpr double kHighReadingSubstitute = 15;

// What "F6 Test/GW" writes, in this order: the flags word reduced to the
// amplifier bit, the span, the limits, the hystereses and both fine trims.
struct WordValue {
    int word = 0;
    qint32 value = 0;
    bool operator==(const WordValue&) const = default;
};
QList<WordValue> test_defaults(const Amplifier& a);

// The fine trims move from -500 to 500; a stored value beyond is shown at the
// nearer end.
constexpr qint32 kTrimLimit = 500;
qint32 trim_on_bar(qint32 stored);

} // namespace v5362
