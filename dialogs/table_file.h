#pragma once

#include "common/table_state.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// The curve table file (".tab"): 33 lines of an input and an output point,
// then 101 lines of one parameter element each, every line ended by CR LF.
// Each number is written with a blank in front (a minus sign when negative)
// and a blank after it, so " 10000 -500 " is one point line. Nothing in the
// file tells which family or instrument wrote it.

struct TableFileContent {
    std::array<qint32, TableState::kPoints> in{};
    std::array<qint32, TableState::kPoints> out{};
    std::array<qint32, TableState::kParams> params{};
};

// The content as the shared tables hold it, and back.
TableFileContent table_content(const TableState& tables);

// The 134 lines of a file, without their line ends.
QStringList table_file_lines(const TableFileContent& content);

struct TableFileRead {
    bool ok = false;
    TableFileContent content;
    // How many parameter elements the file held (0 to 101). Older files of
    // only the 33 point lines load; the elements they lack keep their values.
    int paramCount = 0;
    QString error; // why nothing can be loaded, for the user
};

// Reads the numbers of a file's lines as one stream of fields separated by
// blanks, commas or line ends: 66 point numbers, then up to 101 parameter
// elements; what follows is ignored. A file with fewer than 66 numbers, or
// with a field among them that is no whole 32-bit number, is refused whole.
// `name` names the file in the error text.
TableFileRead parse_table_file(const QStringList& lines, const QString& name);

// Writes the shared tables to `path`; all or nothing.
bool write_table_file(const QString& path, const TableState& tables, QString* error = nullptr);

// Reads `path` without touching the shared tables.
TableFileRead read_table_file(const QString& path);

// Takes a read file over: both point tables and the parameter elements the
// file held; the others keep their values.
void apply_table_file(const TableFileRead& file, TableState& tables);
