#pragma once

#include "common/file_exchange_state.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The V6195 calibration protocol: the lines its steps record and the report
// the window hands to the report dialog.
namespace v6195 {

// Report lines the calibration steps fill (15 to 22); the report fills 0 to 14
// and ends with "EOF" in element 30.
inline constexpr int kFirstStepLine = 15;
inline constexpr int kLastStepLine = 22;
inline constexpr int kEofLine = 30;

// The line of a checked step: its fixed text, the reference field's text, the
// measured value (the display's text `measured`, in uS; the mS lines show it
// divided by 1000 in their pattern) and the verdict "OK" or "NOT OK".
QString protocol_line(int line, const QString& referenceText, const QString& measured, bool passed);

// The verdict of a temperature point: none while it was not checked since the
// last report.
QString temperature_line(int degrees, const QString& shown, std::optional<bool> passed);

struct ReportHeader {
    QDateTime when;
    QString type;
    QString serial;
    QString hardware;
    QString firmware;
    QString reg201;
    QString reg202;
    QString reg203;
    QString temperature[3]; // at 0, 40 and 80 degrees C
    std::optional<bool> temperaturePassed[3];
};

// Fills elements 0 to 14 and 23 to 30 for a report; 15 to 22 stay as the
// steps left them.
void fill_report(ProtocolLines& lines, const ReportHeader& header);

// "V6195_0" + serial + ".TXT".
QString report_file_name(const QString& serialText);

} // namespace v6195
