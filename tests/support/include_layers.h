#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The layering of the source folders, checked on the includes as written:
// common <- link <- dialogs <- instruments <- app, a folder including only
// itself and the folders before it. Below instruments/ the shared folders
// (main_window, calibration, settings) include no family folder, and a family
// folder (every other one, whether or not it holds a family main window)
// includes no other family's folder.
// The rules name folders only, so files may move between folders freely.

// One include that breaks a rule.
struct LayerViolation {
    QString file; // relative to the source root
    int line = 0; // 1-based
    QString included;
    QString rule; // which rule, in words
};

// The family folders below instruments/, as "instruments/<name>", sorted.
QStringList instrument_family_folders(const QString& root);

// Every breaking include in the .h and .cpp files of the layer folders below
// `root`, by file and line.
QList<LayerViolation> layer_violations(const QString& root);

// How many .h and .cpp files of the layer folders the check read.
int layered_file_count(const QString& root);
