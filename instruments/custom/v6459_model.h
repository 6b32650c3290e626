#pragma once

#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/step_controls.h"
#include "instruments/custom/output_tolerance.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The V6459 pH measuring amplifier as its initialisation window sees it:
// parameter words, the write-and-read-back of its parameter buttons, the
// entry checks, the output correction, the capture steps and the read-out of
// its parameter memory.
namespace v6459 {

namespace words {
constexpr int kInitFlag = 0; // "idone"
constexpr int kHardware = 1;
constexpr int kMeasurement = 15; // the result of "T7" 1, 2 or 3
constexpr int kPhMin = 16;       // pH x 100, written with "T3"
constexpr int kPhMax = 17;       // pH x 100, written with "T4"
constexpr int kFilter = 25;
constexpr int kProbe = 26;
constexpr int kCheck = 27; // tested by the initialisation check only
constexpr int kNtcBeta = 28;
} // namespace words

// One parameter button: what it writes where, and how the read-back shows.
struct ParameterStep {
    const char* button;
    const char* caption;
    const char* box;
    int word;
    int scale;    // the entry x scale is sent
    double low;   // read-backs under low show `below`
    double below; // (over 16384 they show 16384)
    int divisor;  // the read-back is shown divided by it
};

// The eleven buttons of the parameter write step, in the window's order.
const QList<ParameterStep>& parameter_steps();

// The two pH range buttons: "T3" / "T4" with the entry x 100, then the word.
struct RangeStep : StepControls {
    int word;
};
const QList<RangeStep>& range_steps();

// The value sent for an entry: the number (a "," taken as well as ".") times
// `scale`, rounded halves to even; nothing for a text that is no number or a
// value beyond the signed 16-bit word.
std::optional<qint32> parameter_value(const QString& entry, int scale);
// The box of a refused entry: the values that fit, in the entry's unit.
QString parameter_refusal(int scale);

// A read-back value as the entry box shows it: under `low` it is `below`,
// over 16384 it is 16384, then divided by `divisor` in plain decimal text.
QString readback_text(qint32 value, double low, double below, int divisor);

// The checks of the entry boxes that have one, when the box is left.
enum class EntryCheck { SetGain1, SetGain2, SetZero, Filter, NtcBeta };
struct EntryAdjustment {
    QString text;    // the box's new text
    QString message; // shown under "Wertanpassen"
};
// Nothing when the text stands as typed (a text that is no number too: the
// step refuses it).
std::optional<EntryAdjustment> adjust_entry(EntryCheck check, const QString& text);

// The output: nominal codes for 4 and 20 mA.
constexpr OutputSetPoints kNominal{600, 6800};

// "Messen" from the two readings (0 where none was taken): refused, nothing
// sent; StoreOnly, only "A5"; Codes, "A2", "A3", then "A5".
using OutputStore = output_tolerance::CurrentCodes;
OutputStore output_store(double reading4, double reading20);

// One capture step: its controls and command, the text while it runs, the
// pause before the word is read, and which step comes next.
struct CaptureStep : StepControls {
    const char* sent; // "Sende A0"
    int pauseMs;
    int word;
    const char* next; // nullptr for the last
};
const QList<CaptureStep>& capture_steps();

// A captured word as its box shows it: 0 to 16384, -1 below, 16384 above.
QString captured_text(qint32 value);

// The measurements: "T7" with the value, then word 15.
struct Measurement {
    const char* button;
    const char* caption;
    int value;
    const char* box;
};
const QList<Measurement>& measurements();

// "Set PWM": 0 to 8192.
constexpr qint32 kPwmHigh = 8192;

// The words of "check init" and how many of them hold an initialised value.
const QList<int>& check_words();
// A read that failed counts as not initialised.
bool initialised(const QList<std::optional<qint32>>& reads);

// One row of the read-out column.
struct ReadoutRow {
    int word;
    bool hundredths; // shown divided by 100
    const char* caption;
};
const QList<ReadoutRow>& readout_rows();
QString readout_text(const ReadoutRow& row, qint32 value);

} // namespace v6459
