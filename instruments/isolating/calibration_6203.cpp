/*
 * Holds the capture steps, option codes and serial number checks for calibrating the V6203/V7203.
 * The capture list joins this instrument's own zero and temperature steps with the full-scale
 * steps taken from the V7537 tables. The lists are built once, on first use, and handed out by
 * reference.
 */
#include "instruments/isolating/calibration_6203.h"

#include "instruments/isolating/calibration_7537.h"

namespace calibration_6203 {

const QList<Capture>& captures() {
    static const QList<Capture> list = [] {
        QList<Capture> c{
            {{"But_1V0", "&1  0V (0...1V)", "Txt_0V1", "A0", 2, 334, 352}, "", "AD-Wert", 1},
            {{"But_10V0", "&2  0V (0...10V)", "Txt_0V10", "A1", 3, 325, 363}, "", "AD-Wert", 1},
            {{"But_100V0", "&3  0V (0...100V)", "Txt_0V100", "A2", 4, 311, 323}, "", "AD-Wert", 1},
            {{"But_20mA0", "&4  0mA (0...20mA)", "Txt_0mA20", "A3", 5, 345, 397}, "", "AD-Wert", 1},
        };
        // The 10 V full scale takes a third send.
        const int sends[] = {2, 3, 2, 2};
        // The three arrays run in parallel: index 1 joins the 10 V step, its tip and its 3 sends.
        // Four zeros and these four put the first temperature capture at index 8, which
        // kFirstTemperatureCapture relies on.
        for (size_t i = 0; i < kFullScaleCaptures7537.size(); ++i)
            c << Capture{kFullScaleCaptures7537[i], kFullScaleTips7537[i], "AD-Wert Max.",
                         sends[i]};
        c << Capture{{"But_m100grad", "&9    Min °C", "Txt_m100grad", "A4", 21, 15412, 3000},
                     "",
                     "Text1",
                     2};
        c << Capture{{"But_p400grad", "&10     Max °C", "Txt_p400grad", "A9", 22, 15412, 15543},
                     "",
                     "Text2",
                     2};
        return c;
    }();
    return list;
}

// Factor times code is 128 in each row, for instance 16 x 8 or 4 x 32.
const QList<Choice>& increments() {
    static const QList<Choice> list{
        {"Opt_128x", "128x", 1}, {"Opt_64x", "64x", 2}, {"Opt_32x", "32x", 4},
        {"Opt_16x", "16x", 8},   {"Opt_8x", "8x", 16},  {"Opt_4x", "4x", 32},
    };
    return list;
}

const QList<Choice>& sensors() {
    static const QList<Choice> list{
        {"Opt_Pt100", "Pt100", 0},
        {"Opt_Pt1000", "Pt1000", 1},
        {"Opt_Ni1000", "Ni1000", 2},
        {"Opt_Ni1000LG", "Ni1000LG", 3},
    };
    return list;
}

bool serial_accepted(qint32 number) {
    return number >= kFirstSerial && number <= kLastSerial;
}

// Wider than serial_accepted: a stored 4000 is usable here but not accepted there. The text is
// rebuilt from the number, so " 0150 " comes back as "150".
std::optional<QString> usable_stored_serial(const std::optional<QString>& stored) {
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const int n = stored->trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= kHighestPosition)
        return std::nullopt;
    return QString::number(n);
}

} // namespace calibration_6203
