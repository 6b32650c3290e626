/*
 * Holds the load-cell module's arithmetic as free functions without shared state: each result
 * depends on the arguments and fixed constants alone. The target selects output codes, converter
 * bounds and available tools. Two measured currents go through correct_dac_two_point, whose
 * outcome correction_refusal then turns into a box or into nothing. Other functions extrapolate a
 * converter maximum, spread it over two words and place range points. Where no usable value
 * exists, the result is an empty optional or an outcome other than Codes, so callers must test it
 * first.
 */
#include "instruments/loadcell/loadcell_model.h"

#include "common/numbers.h"
#include "instruments/calibration/output_row.h"

#include <cmath>
#include <limits>

namespace loadcell {

OutputSetPoints nominal_dac_codes(const LoadCellTarget& target) {
    switch (target.hardware) {
    case Hardware::V03:
        // Software matters on V03 alone: V100 and V101 both take the narrow pair below.
        if (target.software == Software::V200)
            return {200, 3800};
        return {50, 900};
    case Hardware::V05:
        return {200, 3800};
    case Hardware::V08_12Bit:
    case Hardware::V08_22Bit:
        return {200, 15200};
    }
    return {50, 900};
}

bool offers_middle_capture(Hardware hardware) {
    return hardware != Hardware::V03;
}

bool offers_raw_data(Software software) {
    return software != Software::V100;
}

bool is_22bit(Hardware hardware) {
    return hardware == Hardware::V08_22Bit;
}

qint32 adc_max(Hardware hardware) {
    switch (hardware) {
    case Hardware::V03:
        return 32767;
    case Hardware::V05:
    case Hardware::V08_12Bit:
        return 4095;
    case Hardware::V08_22Bit:
        return kAdc22Max;
    }
    return 32767;
}

qint32 configuration_word(qint32 stored, bool bit22, bool externalSupply, bool offsetPoti) {
    using namespace config_bits;
    // All three bits are cleared first, so that a flag given as false also switches off a stored
    // bit. Stored 13 with only the external supply wanted becomes 8, then 10.
    qint32 word = stored & ~(k22Bit | kExternalSupply | kOffsetPoti);
    if (bit22)
        word |= k22Bit;
    if (externalSupply)
        word |= kExternalSupply;
    if (offsetPoti)
        word |= kOffsetPoti;
    return word;
}

DacCorrection correct_dac_two_point(const OutputSetPoints& nominal, double i4, double i20) {
    DacCorrection out;
    // A current never entered is 0 and fails its tolerance like any other.
    if (!kLoadCell4mATolerance.accepts(i4)) {
        out.outcome = DacCorrection::Outcome::Refused4mA;
        return out;
    }
    // Checked second, so when both currents are off only the 4 mA one is reported. A refusal
    // leaves both codes at 0, which are not codes to write.
    if (!kLoadCell20mATolerance.accepts(i20)) {
        out.outcome = DacCorrection::Outcome::Refused20mA;
        return out;
    }
    // The tolerances keep the two readings 12.5 mA apart, so there is a slope;
    // a code outside 0 to 65535 would reach the module wrapped to 16 bits.
    const OutputCorrection c = output_correction(nominal, i4, i20, 4.0, 20.0);
    if (c.outcome != OutputCorrection::Outcome::Codes) {
        out.outcome = DacCorrection::Outcome::OutOfRange;
        return out;
    }
    out.low = c.lowCode;
    out.high = c.highCode;
    return out;
}

std::optional<Refusal> correction_refusal(DacCorrection::Outcome outcome) {
    switch (outcome) {
    case DacCorrection::Outcome::Codes:
        return std::nullopt;
    case DacCorrection::Outcome::Refused4mA:
        return kLoadCell4mATolerance.refusal();
    case DacCorrection::Outcome::Refused20mA:
        return kLoadCell20mATolerance.refusal();
    case DacCorrection::Outcome::OutOfRange:
        // The OutputCorrection outcome and the second argument select another overload, so this
        // does not recurse.
        return correction_refusal(OutputCorrection::Outcome::OutOfRange,
                                  calibration_texts::kOutputCodeTitle);
    }
    return std::nullopt;
}

std::optional<qint32> extrapolate_adc_max(double adcMin, double raw, double referenceWeight,
                                          double endWeight) {
    // Zero counts as not entered, even for a real reading of 0; this also keeps the division below
    // defined.
    if (adcMin == 0 || raw == 0 || referenceWeight == 0 || endWeight == 0)
        return std::nullopt;
    // A straight line through the unloaded point: minimum 200, raw 1200 at weight 5 and end weight
    // 20 give 200 + 1000 / 5 * 20 = 4200.
    const double value = adcMin + ((raw - adcMin) / referenceWeight) * endWeight;
    // The limit comes before the rounding so that the value surely fits 64 bits; the exact 32-bit
    // check follows.
    if (!std::isfinite(value) || std::fabs(value) > 1e12)
        return std::nullopt;
    const qint64 rounded = round_half_even(value);
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// The masks remove the sign extension of words read as signed: low -31072 and high 1 give 34464 +
// 65536 = 100000.
qint32 join_adc22(qint32 lowWord, qint32 highWord) {
    const quint32 value =
        (static_cast<quint32>(highWord & 0xFFFF) << 16) | static_cast<quint32>(lowWord & 0xFFFF);
    return static_cast<qint32>(value);
}

Adc22Words split_adc22(qint32 value) {
    const auto bits = static_cast<quint32>(value);
    // The low half stays unsigned while the high half carries the sign: -1 splits into 65535 and
    // -1, which join_adc22 turns back into -1.
    return {static_cast<qint32>(bits & 0xFFFF), static_cast<qint16>(bits >> 16)};
}

QString firmware_text(qint32 versionTimes100) {
    if (versionTimes100 == 0)
        return QStringLiteral("----");
    return format_plain(versionTimes100 / 100.0);
}

namespace range {

std::optional<qint32> gap_point(qint32 point, qint32 other) {
    // Subtracting in 64 bits avoids overflow for distant points. A distance of exactly kGap is
    // enough.
    if (std::abs(static_cast<qint64>(point) - other) >= kGap)
        return std::nullopt;
    // The point moves a full gap from its own place, not from the other: 950 beside 1000 becomes
    // 850. Equal points move up.
    return point >= other ? point + kGap : point - kGap;
}

std::optional<double> tare_percent(qint32 reading, qint32 adcMin, qint32 adcMax) {
    const double span = static_cast<double>(adcMax) - adcMin;
    if (span == 0)
        return std::nullopt;
    // Not clamped: with 200 to 3800, a reading of 2000 gives 50, and one below 200 a negative
    // percentage.
    const double percent = 100.0 * (static_cast<double>(reading) - adcMin) / span;
    if (!std::isfinite(percent))
        return std::nullopt;
    return percent;
}

bool fits_word(qint64 point) {
    return point >= -32768 && point <= 32767;
}

} // namespace range

} // namespace loadcell
