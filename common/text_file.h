#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's text files (curve tables, reports, parameter lists) are
// Windows-1252: "°" is the one byte 0xB0, "ä" 0xE4. A character the code page
// lacks is written as "?".
QByteArray encode_cp1252(const QString& text);
QString decode_cp1252(const QByteArray& bytes);

struct TextFileRead {
    bool ok = false;
    QStringList lines; // without their line ends; empty when not ok
    QString error;     // why the file could not be read, for the user
};

// Reads every line; CR LF and LF both end a line, and a last line needs no
// end. A missing, unreadable or oversized file gives its error and no lines.
TextFileRead read_text_lines(const QString& path);

// Writes the lines, each ended by CR LF. All or nothing: the file is replaced
// only when everything was written; otherwise the old file stays and `error`
// says why.
bool write_text_lines(const QString& path, const QStringList& lines, QString* error = nullptr);

// The largest file read_text_lines accepts; the program's files are a few
// kilobytes, so anything this big was picked by mistake.
constexpr qint64 kMaxTextFileBytes = 8 * 1024 * 1024;
