#include "instruments/isolating/calibration_7537.h"

const std::array<OutputPoint7537, 6> kOutputPoints7537{{
    {"A0V1", "B0", 1900, 0.1, -0.1, 1.1, "0.00", "0.50", 10, 335, 342},
    {"A1V1", "B4", 6000, 0.9, -0.1, 1.1, "0.50", "1.10", 13, 3970, 15634},
    {"A0V10", "B1", 1900, 1.0, -1.0, 11.0, "0.00", "5.00", 11, 333, 321},
    {"A10V10", "B5", 6000, 9.1, -1.0, 11.0, "5.00", "11.00", 14, 3950, 15432},
    {"A0mA20", "B2", 1900, 2.0, -2.0, 22.0, "0.00", "10.00", 12, 321, 342},
    {"A20mA20", "B6", 6100, 17.0, -0.5, 21.0, "15.00", "21.00", 15, 3932, 15422},
}};

const std::array<double, 3> kPairFullScale7537{1.0, 10.0, 20.0};

OutputCorrection pair_codes_7537(int pair, double zeroReading, double fullReading) {
    const OutputSetPoints points{kOutputPoints7537[2 * pair].nominal,
                                 kOutputPoints7537[2 * pair + 1].nominal};
    return output_correction(points, zeroReading, fullReading, 0.0, kPairFullScale7537[pair]);
}
