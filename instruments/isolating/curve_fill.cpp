/*
 * Fills the 33 rows of a curve editor's two columns from the instrument, from the shared tables or
 * with fixed percent texts. The mode decides the source of each column, and column() then binds
 * that side's table, first word and encoding, so that both sides run through the same loops. The
 * type codes in g_table_params have to be set before a fill, because they decide how a stored
 * point becomes a percentage.
 */
#include "instruments/isolating/curve_fill.h"
#include "common/curve_table_words.h"

#include "common/shared.h"
#include "common/status_line.h"
#include "instruments/isolating/curve_editor.h"
#include "instruments/isolating/curve_points.h"
#include "link/load_reads.h"

#include <QLineEdit>

namespace {

struct Column {
    bool input;
    // A reference into the shared state: what read_column assigns here changes g_table_in or
    // g_table_out itself.
    std::array<qint32, TableState::kPoints>& table;
    PointScale scale;
    int firstWord;
};

Column column(bool input) {
    TableState& t = shared().tables;
    if (input)
        return {true, t.g_table_in, input_scale(t.g_table_params[1]), curve_table_words::kTableIn};
    return {false, t.g_table_out, output_scale(t.g_table_params[2]), curve_table_words::kTableOut};
}

QLineEdit* cell(CurveEditor& e, bool input, int row) {
    return input ? e.input_cell(row) : e.output_cell(row);
}

void fixed_column(CurveEditor& e, bool input) {
    for (int row = 0; row < CurveEditor::kRows; ++row)
        cell(e, input, row)->setText(fixed_percent_text(row));
}

bool read_column(CurveEditor& e, bool input, QLineEdit* status, LoadReads& reads) {
    const Column c = column(input);
    for (int row = 0; row < CurveEditor::kRows; ++row) {
        const qint32 v = reads.read(c.firstWord + row, 300 * row);
        // Tested before the value is used: a failure at row 5 leaves rows 0 to 4 filled and row 5
        // onward as they were.
        if (!reads.complete())
            return false;
        c.table[static_cast<size_t>(row)] = v;
        if (status)
            show_line(status, QString::number(v));
        cell(e, input, row)->setText(point_text(v, c.scale));
    }
    return true;
}

void show_column(CurveEditor& e, bool input) {
    const Column c = column(input);
    for (int row = 0; row < CurveEditor::kRows; ++row)
        cell(e, input, row)->setText(point_text(c.table[static_cast<size_t>(row)], c.scale));
}

} // namespace

bool fill_curve_editor(CurveEditor& editor, int mode, QLineEdit* status) {
    LoadReads reads;
    switch (mode) {
    case 0:
        fixed_column(editor, false);
        return read_column(editor, true, status, reads);
    case 1:
        fixed_column(editor, true);
        return read_column(editor, false, status, reads);
    case 2:
        // The && ends the fill after a failed input column, so the output words are then not read
        // and the output cells keep their texts.
        return read_column(editor, true, status, reads) &&
               read_column(editor, false, status, reads);
    case 3:
        show_column(editor, true);
        show_column(editor, false);
        return true;
    default:
        fixed_column(editor, false);
        return true;
    }
}
