/*
 * Converts the shared curve tables to the lines of a table file and back. Writing goes from
 * table_content() through table_file_lines() to the text writer. Reading splits the lines into
 * fields, checks them all and returns a TableFileRead without changing the shared tables;
 * apply_table_file() is the separate second step that takes the result over. A caller can
 * therefore show the error or ask the user before anything is replaced.
 */
#include "dialogs/table_file.h"

#include "common/text_file.h"
#include "common/texts.h"
#include "link/table_transfer.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// An input and an output number for each of the 33 points, 66 in all.
constexpr int kPointNumbers = 2 * TableState::kPoints;

QString number_field(qint32 value) {
    return list_print(value) + QLatin1Char(' ');
}

bool is_separator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t');
}

// The line number travels with the text so that a refusal can name the place.
struct Field {
    QString text;
    int line = 0; // 1-based
};

// The fields of the lines in order, as far as `wanted` of them.
QList<Field> fields_of(const QStringList& lines, int wanted) {
    QList<Field> fields;
    // Both loops stop at `wanted` fields, so text after the last parameter element is neither
    // split nor checked.
    for (int l = 0; l < lines.size() && fields.size() < wanted; ++l) {
        const QString& line = lines.at(l);
        qsizetype i = 0;
        while (i < line.size() && fields.size() < wanted) {
            // A run of separators counts as one: "1, ,2" yields two fields and no empty one
            // between them.
            while (i < line.size() && is_separator(line.at(i)))
                ++i;
            const qsizetype start = i;
            while (i < line.size() && !is_separator(line.at(i)))
                ++i;
            // Separators at the end of a line leave nothing to cut out, and an empty line adds no
            // field.
            if (i > start)
                fields.append({line.mid(start, i - start), l + 1});
        }
    }
    return fields;
}

// A whole number with an optional sign, within 32 bits.
std::optional<qint32> whole_number(const QString& text) {
    // At most 18 digits fit a 64-bit integer without overflow, so toLongLong() cannot fail here
    // and the range check below decides. 2147483647 passes, 2147483648 does not.
    static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!kWhole.match(text).hasMatch())
        return std::nullopt;
    const qint64 v = text.toLongLong();
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

// A refusal quotes the field only as text a person could have typed into a
// table of numbers: printable ASCII, and short. The bytes of a binary file
// read as text are no such text, and would fill the box with signs.
constexpr int kQuotedAtMost = 24;

bool quotable(const QString& field) {
    return field.size() <= kQuotedAtMost && std::all_of(field.begin(), field.end(), [](QChar c) {
               return c.unicode() > 0x20 && c.unicode() < 0x7F;
           });
}

// The arguments are filled in by one arg() call, not a chain: a "%2" inside a file name or a
// quoted field is then left as it is instead of being replaced in turn.
QString no_number_text(const QString& name, const Field& field) {
    const QString line = QString::number(field.line);
    if (!quotable(field.text))
        return caption(QStringLiteral("Die Datei %1 ist keine Tabellendatei: in Zeile %2 steht "
                                      "keine ganze Zahl."),
                       QStringLiteral("The file %1 is no table file: line %2 holds no whole "
                                      "number."))
            .arg(name, line);
    return caption(QStringLiteral("Die Datei %1 ist keine Tabellendatei: in Zeile %2 steht "
                                  "\"%3\", keine ganze Zahl."),
                   QStringLiteral("The file %1 is no table file: line %2 holds \"%3\", not a "
                                  "whole number."))
        .arg(name, line, field.text);
}

} // namespace

TableFileContent table_content(const TableState& tables) {
    return {tables.g_table_in, tables.g_table_out, tables.g_table_params};
}

QStringList table_file_lines(const TableFileContent& content) {
    QStringList lines;
    lines.reserve(TableState::kPoints + TableState::kParams);
    // Order is the format: parse_table_file() tells points from parameters by their position
    // alone.
    for (int i = 0; i < TableState::kPoints; ++i)
        lines << number_field(content.in[i]) + number_field(content.out[i]);
    for (const qint32 p : content.params)
        lines << number_field(p);
    return lines;
}

TableFileRead parse_table_file(const QStringList& lines, const QString& name) {
    TableFileRead r;
    const QList<Field> fields = fields_of(lines, kPointNumbers + TableState::kParams);
    // The count is checked before the fields are, so a short file is reported as incomplete even
    // when it also holds words.
    if (fields.size() < kPointNumbers) {
        r.error = caption(QStringLiteral("Die Datei %1 enthält keine vollständige Tabelle: %2 "
                                         "von 66 Zahlen der 33 Punkte."),
                          QStringLiteral("The file %1 holds no complete table: %2 of the 66 "
                                         "numbers of the 33 points."))
                      .arg(name, QString::number(fields.size()));
        return r;
    }
    // Numbers are gathered here first, which leaves r.content at its zeros if a later field is
    // refused. A bad parameter element refuses the file just as a bad point does.
    std::array<qint32, kPointNumbers + TableState::kParams> numbers{};
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const std::optional<qint32> n = whole_number(fields.at(f).text);
        if (!n) {
            r.error = no_number_text(name, fields.at(f));
            return r;
        }
        numbers[f] = *n;
    }
    // Inputs stand at even places, outputs at odd ones: point 2 is numbers[4] and numbers[5].
    for (int i = 0; i < TableState::kPoints; ++i) {
        r.content.in[i] = numbers[2 * i];
        r.content.out[i] = numbers[2 * i + 1];
    }
    // 66 fields give 0 parameters, 167 give 101. It cannot exceed the array, since fields_of() was
    // asked for no more.
    r.paramCount = static_cast<int>(fields.size()) - kPointNumbers;
    std::copy_n(numbers.begin() + kPointNumbers, r.paramCount, r.content.params.begin());
    r.ok = true;
    return r;
}

bool write_table_file(const QString& path, const TableState& tables, QString* error) {
    return write_text_lines(path, table_file_lines(table_content(tables)), error);
}

TableFileRead read_table_file(const QString& path) {
    const TextFileRead text = read_text_lines(path);
    if (!text.ok) {
        TableFileRead r;
        r.error = text.error;
        return r;
    }
    return parse_table_file(text.lines, QDir::toNativeSeparators(path));
}

// A refused file changes nothing, so this may be called without testing `ok` first.
void apply_table_file(const TableFileRead& file, TableState& tables) {
    if (!file.ok)
        return;
    tables.g_table_in = file.content.in;
    tables.g_table_out = file.content.out;
    // Copying all of the parameters would overwrite the missing ones with zeros from the empty
    // content.
    std::copy_n(file.content.params.begin(), file.paramCount, tables.g_table_params.begin());
}
