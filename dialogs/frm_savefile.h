#pragma once

#include "dialogs/file_place_dialog.h"

// Saves the report an opener prepared in g_protocol_lines (up to "EOF") as a
// text file. The opener stores the proposed name and pattern under "Previous
// Filename" first; g_report_written tells it afterwards whether the file was
// written (false after Cancel, a refused replacement or a file error). The pattern field is kept
// for the next use; the file list always shows "*.TXT".
class Frm_SaveFile : public FilePlaceDialog {
    Q_OBJECT
public:
    explicit Frm_SaveFile(QWidget* owner);

private:
    void act() override;
};
