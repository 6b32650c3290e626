/*
 * Copies the protocol lines ahead of the "EOF" element, capped at kMaxReportLines, and passes them
 * to the text writer.
 */
#include "dialogs/report_file.h"

#include "common/text_file.h"

QStringList report_lines(const ProtocolLines& lines) {
    QStringList out;
    for (int i = 0; i < kMaxReportLines && lines[i] != QLatin1String("EOF"); ++i)
        out << lines[i];
    return out;
}

bool write_text_file(const QString& path, const ProtocolLines& lines, QString* error) {
    return write_text_lines(path, report_lines(lines), error);
}
