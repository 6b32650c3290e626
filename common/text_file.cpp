/*
 * Converts between QString and Windows-1252 bytes, and reads and writes whole text files in that
 * encoding. Reading checks the path and size before it opens the file, then splits the bytes into
 * lines and decodes each. Writing encodes everything in memory before it touches the disk.
 * Failures come back as a message for the user, with the system's reason added once a file
 * operation itself has failed.
 */
#include "common/text_file.h"

#include "common/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace {

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a byte and its character have the same number. The rest are found by their
// place in kHigh: the dash U+2013 is entry 22 and becomes 0x96.
char encode_char(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Uses caption() and not lang(), so a language without texts still gets the German message instead
// of an empty one.
QString said(const char* de, const char* en, const QString& path) {
    return caption(QString::fromUtf8(de), QString::fromUtf8(en)).arg(path);
}

// The message with the system's own reason appended ("... (Permission denied)").
QString with_cause(const QString& text, const QFileDevice& file) {
    return text + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
}

QString cannot_read(const QString& path, const QFileDevice& file) {
    return with_cause(
        said("Die Datei %1 kann nicht gelesen werden.", "The file %1 cannot be read.", path), file);
}

} // namespace

QByteArray encode_cp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the low half makes the pair one "?" and not two; the high half still in c is
        // not in the table.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page
        out.append(encode_char(c.unicode()));
    }
    return out;
}

QString decode_cp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // char may be signed, and a byte such as 0x80 would then be negative and fail the range
        // test and the index below.
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0)
            out.append(QChar(kHigh[u - 0x80]));
        else
            out.append(QChar(u)); // undefined bytes keep their value, as Windows does
    }
    return out;
}

TextFileRead read_text_lines(const QString& path) {
    TextFileRead r;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        r.error = said("Die Datei %1 wurde nicht gefunden.", "The file %1 was not found.", path);
        return r;
    }
    if (!info.isFile()) {
        r.error = said("%1 ist keine Datei.", "%1 is not a file.", path);
        return r;
    }
    // Tested before the file is opened, so an oversized file is not loaded into memory. A file of
    // exactly the limit is accepted.
    if (info.size() > kMaxTextFileBytes) {
        r.error = said("Die Datei %1 ist zu gross für diese Anwendung.",
                       "The file %1 is too large for this purpose.", path);
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = cannot_read(path, file);
        return r;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own and returns what it got, so a read that broke off
    // shows only here.
    if (file.error() != QFileDevice::NoError) {
        r.error = cannot_read(path, file);
        return r;
    }
    // The bytes "a\r\nb\n" split into "a\r", "b" and an empty piece; the empty piece is dropped
    // and the CR cut, which leaves "a" and "b". An empty file gives no lines and still counts as
    // read.
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the end of the last line, not a line
    for (QByteArray& line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        r.lines << decode_cp1252(line);
    }
    r.ok = true;
    return r;
}

bool write_text_lines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode_cp1252(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // The reason has to be taken before cancelWriting(), which sets an error of its own.
    const auto failed = [&] {
        if (error)
            *error = with_cause(said("Die Datei %1 kann nicht geschrieben werden.",
                                     "The file %1 cannot be written.", path),
                                file);
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(bytes) != bytes.size())
        return failed();
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the old one.
    // This step can still fail after each write went well.
    if (!file.commit())
        return failed();
    if (error)
        error->clear();
    return true;
}
