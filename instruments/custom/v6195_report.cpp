/*
 * Composes the lines of a calibration protocol as plain text. protocol_line gives the line of one
 * step, with the verdict already decided by the caller. fill_report writes the header, the
 * temperature results and the end mark around the elements kept for those step lines. Nothing is
 * kept here between calls.
 */
#include "instruments/custom/v6195_report.h"

#include "common/entry_rules.h"
#include "common/numbers.h"

#include <QLocale>

namespace v6195 {

namespace {

// How one step line looks: `milli` selects mS instead of uS, and only then is `pattern` used, so
// the uS rows leave it empty.
struct LineLook {
    const char* text;
    bool milli;
    const char* pattern; // of the measured value in mS
};

const LineLook kLines[kLastStepLine - kFirstStepLine + 1] = {
    {" Conductivity, range 200uS @ 10%, reference value: ", false, ""},
    {" Conductivity, range 200uS @ 100%, reference value: ", false, ""},
    {" Conductivity, range 2mS @ 10%, reference value: ", false, ""},
    {" Conductivity, range 2mS @ 100%, reference value: ", true, "0.##0"},
    {" Conductivity, range 20mS @ 10%, reference value: ", true, "0.##0"},
    {" Conductivity, range 20mS @ 100%, reference value: ", true, "#0.#0"},
    {" Conductivity, range 200mS @ 10%, reference value: ", true, "#0.#0"},
    {" Conductivity, range 200mS @ 100%, reference value: ", true, "##0.0"},
};

const QString kRule = QString(74, QLatin1Char('-'));

} // namespace

QString protocol_line(int line, const QString& referenceText, const QString& measured,
                      bool passed) {
    // Guards the table index below; a number outside the step lines gives an empty string.
    if (line < kFirstStepLine || line > kLastStepLine)
        return {};
    const LineLook& look = kLines[line - kFirstStepLine];
    const QString unit = look.milli ? QStringLiteral("mS") : QStringLiteral("uS");
    QString value = measured;
    if (look.milli) {
        // The measured text comes in uS, so 2000 becomes 2 before the pattern is applied. A text
        // that is no number goes into the line unchanged.
        if (const std::optional<double> uS = parse_number(measured))
            value = format_pattern(*uS / 1000, QString::fromLatin1(look.pattern));
    }
    return QString::fromLatin1(look.text) + referenceText + unit +
           QStringLiteral(", measured value: ") + value + unit +
           (passed ? QStringLiteral(" OK") : QStringLiteral(" NOT OK"));
}

QString temperature_line(int degrees, const QString& shown, std::optional<bool> passed) {
    QString out = QStringLiteral(" Temperature %1 Deg C: ").arg(degrees) + shown;
    if (passed)
        out += *passed ? QStringLiteral(" OK") : QStringLiteral(" NOT OK");
    return out;
}

void fill_report(ProtocolLines& lines, const ReportHeader& h) {
    const QLocale locale = QLocale::system();
    lines[0] = kRule;
    lines[1] = QStringLiteral(" Measurement Protocol, ZSK Condictivity Transmitter");
    lines[2].clear();
    lines[3] = QStringLiteral(" Date: ") + locale.toString(h.when.date(), QLocale::ShortFormat) +
               QStringLiteral(", Time: ") + locale.toString(h.when.time(), QLocale::ShortFormat);
    lines[4] = QStringLiteral(" Type: ") + h.type;
    lines[5] = QStringLiteral(" Serial No: ") + h.serial;
    lines[6] = QStringLiteral(" Hardware Version: ") + h.hardware;
    lines[7] = QStringLiteral(" Firmware Version: ") + h.firmware;
    lines[8] = QStringLiteral(" Register 201: ") + h.reg201;
    lines[9] = QStringLiteral(" Register 202: ") + h.reg202;
    lines[10] = QStringLiteral(" Register 203: ") + h.reg203;
    lines[11] = kRule;
    const int degrees[3] = {0, 40, 80};
    for (int i = 0; i < 3; ++i)
        lines[12 + i] = temperature_line(degrees[i], h.temperature[i], h.temperaturePassed[i]);
    // Clears 23 to 29, so no earlier text stays between the last step line and the end mark.
    for (int i = kLastStepLine + 1; i < kEofLine; ++i)
        lines[i].clear();
    lines[kEofLine] = QStringLiteral("EOF");
}

QString report_file_name(const QString& serialText) {
    return QStringLiteral("V6195_0") + serialText + QStringLiteral(".TXT");
}

} // namespace v6195
