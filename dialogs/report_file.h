#pragma once

#include "common/file_exchange_state.h"

#include <QString>
#include <QStringList>

// A report is the lines an opener put into ProtocolLines before the element
// "EOF", at most the first 1000 of them; element 1000 is never written.
constexpr int kMaxReportLines = 1000;

QStringList report_lines(const ProtocolLines& lines);

// Writes the report to `path`, every line ended by CR LF; all or nothing.
bool write_text_file(const QString& path, const ProtocolLines& lines, QString* error = nullptr);
