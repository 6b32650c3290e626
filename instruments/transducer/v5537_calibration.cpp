/*
 * Holds the two fixed tables that drive the calibration window, linking buttons and boxes to
 * instrument words, and picks out the capture steps of one button.
 */
#include "instruments/transducer/v5537_calibration.h"

#include "instruments/transducer/v5537_words.h"

#include <QByteArrayView>

namespace v5537 {

const QList<CalibrationStep>& calibration_steps() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<CalibrationStep> steps{
        {"But_Zero", "A0", 11, "Txt_0_20mA", kZero20mA},
        {"But_Zero", "A2", 22, "Txt_0_1V", kZero1V},
        {"But_Zero", "A4", 33, "Txt_0_10V", kZero10V},
        {"But_Zero", "A6", 44, "Txt_0_100C", kZero100C},
        {"But_Zero300C", "A8", 55, "Txt_0_300C", kZero300C},
        {"But_Gain20mA", "A1", 66, "Txt_G_20mA", kGain20mA},
        {"But_Gain1V", "A3", 77, "Txt_G_1V", kGain1V},
        {"But_Gain10V", "A5", 88, "Txt_G_10V", kGain10V},
        {"But_Gain300C", "A9", 99, "Txt_G_300C", kGain300C},
        {"But_Gain100C", "A7", 110, "Txt_G_100C", kGain100C},
    };
    return steps;
}

QList<CalibrationStep> steps_of(const char* button) {
    QList<CalibrationStep> out;
    // QByteArrayView compares the characters; == on the bare pointers would compare addresses.
    // "But_Zero" yields A0, A2, A4, A6 in table order, an unknown name an empty list.
    for (const CalibrationStep& s : calibration_steps())
        if (QByteArrayView(s.button) == QByteArrayView(button))
            out << s;
    return out;
}

const QList<FrequencyBox>& frequency_boxes() {
    // The window addresses these rows by number: zero before gain, first output before second.
    static const QList<FrequencyBox> boxes{
        {"Txt_0Hz_Fout1", "But_ZeroFout1", kFrequency1Zero, 0},
        {"Txt_2kHz_Fout1", "But_GainFout1", kFrequency1Gain, kFrequency1Default},
        {"Txt_0Hz_Fout2", "But_ZeroFout2", kFrequency2Zero, 0},
        {"Txt_2kHz_Fout2", "But_GainFout2", kFrequency2Gain, kFrequency2Default},
    };
    return boxes;
}

} // namespace v5537
