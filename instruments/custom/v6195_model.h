#pragma once

#include "common/entry_rules.h"
#include "link/modbus_master.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The V6195 conductivity module as its set-up and calibration window sees it
// over Modbus: registers, command words, the calibration steps and the
// communication log. Plain values and functions, no widgets.
namespace v6195 {

// Registers of the module.
inline constexpr int kRegMeasured = 0; // 0..3: conductivity and temperature floats
inline constexpr int kRegLock = 115;   // EEPROM protection word
inline constexpr int kRegCellConstant = 114;
inline constexpr int kRegRange = 200;      // 200..203: the register group
inline constexpr int kRegUnlock = 300;     // takes the write-unlock word
inline constexpr int kRegCommand = 301;    // two ASCII characters, the first in the high byte
inline constexpr int kRegReference = 302;  // reference count of the next command
inline constexpr int kRegFirstStart = 399; // 1 enables the first start
inline constexpr int kRegManual20mS = 112; // full scale of 20 mS, written by the manual step

// The request tasks the window keeps on the master.
inline constexpr int kTaskOneShot = 0;
inline constexpr int kTaskGroup = 1;    // registers 200..203
inline constexpr int kTaskMeasured = 2; // registers 0..3
inline constexpr int kTaskRegisters = 4;

// The word of a two-character command ("A6" is 0x4136).
quint16 command_word(const char* command);

// A float held in two registers, the upper half first.
float register_float(quint16 upper, quint16 lower);

// A register written from a field: a whole number from -32768 to 65535 (a
// value shown unsigned goes back as its 16-bit pattern); nothing otherwise.
std::optional<quint16> register_entry(const QString& text);
inline const QString kRegisterEntryText =
    QStringLiteral("Es sind nur ganze Zahlen zwischen -32768 und 65535 möglich!");
inline const QString kRegisterEntryTitle = QStringLiteral("Falscheingabe");

// The communication log: an error line is appended as "Error: " + text after
// CR LF, and the log keeps its last kLogLimit characters; a protocol line is
// appended after CR LF as it is.
inline constexpr int kLogLimit = 32768;
QString with_error_line(const QString& log, const QString& text);
QString with_protocol_line(const QString& log, const QString& line);

// The log text of a failed request of a task (without "Error: ").
QString failure_text(int task, int code);

// A one-shot request as a failure box names it.
struct Request {
    bool write = false;
    int reg = 0;
    quint16 value = 0; // written
};
// "Register 110 lesen", "Register 301 schreiben (Befehl "A6")"; the word
// written to the unlock register is never shown.
QString request_text(const Request& request);
// Why a request failed ("keine Antwort innerhalb von 1000 ms", "Ausnahme 2
// (unzulässige Registeradresse)"); `detail` says why a request did not go out
// ("Anfrage nicht gesendet (Verbindung nicht aufgebaut)"). The window is
// German: the master's own texts, which Qt gives in English, are not shown.
QString failure_reason(const ModbusMaster::Failure& failure, int timeoutMs,
                       const QString& detail = {});

// The reference solutions, in the order of their fields.
enum class Reference { Ist20uS, Ist200uS, Ist2mS, Ist20mS, Ist200mS };
struct ReferenceField {
    Reference which;
    const char* field; // object name
    const char* key;   // settings key in section "V6195"
    double low;
    double high;
    double fallback; // stored value when there is none
    const char* pattern;
};
inline constexpr int kReferenceCount = 5;
const ReferenceField& reference_field(Reference which);
inline const QString kSection = QStringLiteral("V6195");

// The check of a reference field: a number beyond the field's limits becomes
// the limit, a text that is no number its minimum, each told in its box. The
// field shows the value in the plain number form.
NumberRule reference_rule(Reference which);

// The check of the manual 20 mS full-scale value: a whole number from 0 to
// 32767 (a fraction rounded, halves to even), told as the reference fields'.
NumberRule manual_20ms_rule();

// The 10 % point of the 200 uS range is calibrated with the 20 uS solution;
// the module gets a corrected value in its place (uS).
double corrected_10_percent(double reference20uS);

// value x factor rounded to the nearest whole number, halves to even, as the
// module's signed 16-bit reference register takes it; nothing when it does not
// fit (a stored reference beyond its field's limits) or is no number.
std::optional<qint16> reference_count(double value, double factor);

// Whether measured lies within expected +- tolerance, both limits included.
bool within_tolerance(double expected, double measured, double tolerance);

// One calibration step of the window.
struct CalibrationStep {
    const char* button;
    const char* command;
    int resultRegister;
    const char* resultField;
    // The reference handed over in register 302, if any: the solution and the
    // factor from its value to counts. Corrected: the 10 % value of the 20 uS
    // solution.
    std::optional<Reference> countReference;
    double countFactor;
    bool corrected;
    // The check after the step, if any: the range switched to, the solution
    // compared with (times expectedFactor, in uS), the tolerance in uS and the
    // protocol line.
    int rangeCode;
    std::optional<Reference> expectedReference;
    double expectedFactor;
    double tolerance;
    int line;

    bool checked() const { return expectedReference.has_value(); }
};
inline constexpr int kStepCount = 14;
const CalibrationStep* steps(); // kStepCount of them, in the order of their buttons
const CalibrationStep& step_by_command(const char* command);

} // namespace v6195
