/*
 * Gives the capture boxes, range steps and output set points of this calibration as fixed tables;
 * steps refer to capture points by box name, which capture_point_6307() resolves.
 */
#include "instruments/conductivity/calibration_6307.h"

const QList<CapturePoint6307>& capture_points_6307() {
    static const QList<CapturePoint6307> points{
        {"Txt_20uS", 41, 0},      {"Txt_200uS", 43, 1},   {"Txt_2mS", 45, 2},
        {"Txt_20mS", 47, 3},      {"Txt_20uS100", 49, 4}, {"Txt_200uS100", 51, 5},
        {"Txt_2mS100", 53, 6},    {"Txt_20mS100", 55, 7}, {"Txt_2mS_LF", 57, 8},
        {"Txt_2mS100_HF", 59, 9},
    };
    return points;
}

// Compares the text of the names, not their addresses, so any string with the same characters
// finds its point.
const CapturePoint6307* capture_point_6307(const char* box) {
    for (const CapturePoint6307& p : capture_points_6307())
        if (qstrcmp(p.box, box) == 0)
            return &p;
    return nullptr;
}

const QList<CaptureStep6307>& range_steps_6307() {
    static const QList<CaptureStep6307> steps{
        {"But_20uS", "20uS", "AB", {"Txt_20uS", "Txt_20uS100"}, true},
        {"But_200uS", "200uS", "AC", {"Txt_200uS", "Txt_200uS100"}, false},
        {"But_2mS", "2mS", "AD", {"Txt_2mS", "Txt_2mS100", "Txt_2mS_LF", "Txt_2mS100_HF"}, false},
        {"But_20mS", "20mS", "AE", {"Txt_20mS", "Txt_20mS100"}, false},
    };
    return steps;
}

// Firmware 0x220 itself still gets the coarse set points, 0x221 the fine ones. Any row but 0
// counts as the half range.
OutputSetPoints output_set_points_6307(qint32 firmware, int row) {
    const bool fine = firmware > 0x220;
    if (row == 0)
        return fine ? OutputSetPoints{27000, 58000} : OutputSetPoints{8300, 17500};
    return fine ? OutputSetPoints{25000, 38000} : OutputSetPoints{7700, 11750};
}
