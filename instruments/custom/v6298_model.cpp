/*
 * Turns calibration readings into output codes: two readings for the current output, three for the
 * voltage output, where the outcome tells the caller whether the codes may be used.
 */
#include "instruments/custom/v6298_model.h"

#include "common/two_point.h"
#include "instruments/custom/output_tolerance.h"

namespace v6298 {

CurrentCodes current_codes(double reading4, double reading20) {
    return output_tolerance::current_codes(kNominal, reading4, reading20,
                                           output_tolerance::MissingReading::Refused);
}

VoltageCodes voltage_codes(const std::array<std::optional<double>, 3>& readings) {
    using Outcome = VoltageCodes::Outcome;
    VoltageCodes out;
    ThreePoints taken{};
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // A reading of 0 mV counts as taken; only an empty optional ends here.
        if (!readings[i]) {
            out.outcome = Outcome::MissingReading;
            return out;
        }
        taken[i] = *readings[i];
    }
    // Each point is corrected from its own nominal code, on its own segment.
    const std::optional<ThreePoints> codes =
        correct_pwm_three_point(kVoltageNominal, kVoltageSpan, taken);
    if (!codes) {
        out.outcome = Outcome::NoSlope;
        return out;
    }
    for (std::size_t i = 0; i < codes->size(); ++i) {
        const std::optional<qint32> code = dac_code((*codes)[i]);
        if (!code) {
            out.outcome = Outcome::OutOfRange;
            return out;
        }
        // Codes before a point that is out of range are already filled in, so check `outcome`
        // first.
        out.codes[i] = *code;
    }
    return out;
}

QString hex_text(qint32 code) {
    // The mask keeps the low 16 bits: 32000 gives 7D00, -1 gives FFFF.
    return QString::number(static_cast<quint32>(code) & 0xFFFFu, 16).toUpper();
}

} // namespace v6298
