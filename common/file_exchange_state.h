#pragma once

#include <QString>
#include <array>

// The report lines an opener hands to the report dialog: filled from element 0
// and ended by an element "EOF"; at most the first 1000 are written.
using ProtocolLines = std::array<QString, 1001>;

// What the table and report dialogs hand back to their openers.
struct FileExchangeState {
    // True when the table open dialog closed without loading a file; the
    // opener tests it after the dialog and sets it back to false.
    bool g_open_cancelled = false;
    // How many parameter elements the table file last loaded held (0 to
    // 101), so that an opener that needs its parameter block can refuse a
    // file without it.
    int g_table_params_read = 0;
    ProtocolLines g_protocol_lines;
    // True when the report dialog last shown wrote its file; an opener that
    // ends something with the report (a calibration) does so only then.
    bool g_report_written = false;
    // The save dialogs' box for a file that could not be written, in the
    // language the dialog was opened in.
    QString g_file_error_text;
    QString g_file_error_title;
};
