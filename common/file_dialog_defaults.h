#pragma once

#include <QString>

// The place the file dialogs start from. Start-up sets a drive and folder once
// a port has been found; the dialogs replace them from the settings section
// "Previous Filename" ("Drive", "Path", "Filename", "Pattern") when they open.
struct FileDialogDefaults {
    QString g_last_drive;
    QString g_last_path;
    QString g_last_filename;
    QString g_last_pattern;
};
