#pragma once

#include "common/qt_forward.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class Controls;
class QFileSystemModel;
class QModelIndex;

// The local folder a stored "Path" text stands for, or nothing when it names
// no folder here. Settings written on a system with drive letters keep "c:"
// and "c:\" as the place to start from; on a system without drive letters
// these stand for the user's home folder.
std::optional<QString> folder_of_stored_path(const QString& text);

// True when the stored "Drive" text stands for the first drive, "c:" (with
// or without the volume label a drive box shows after it).
bool is_first_drive_text(const QString& text);

// The place a file dialog starts from when the stored one cannot be selected.
inline const QString kFallbackDrive = QStringLiteral("c:");
inline const QString kFallbackPath = QStringLiteral("c:\\");

// A name the user may give a file in the chosen folder: not empty, no folder
// part, no character that a file system of the program's users refuses.
bool is_valid_file_name(const QString& name);

// The drive box, folder list and file list of the program's own file dialogs
// (`Dri_Drivebox`, `Dir_Directorybox`, `Fle_Filebox`). The drive box lists the
// mounted volumes; the folder list shows the chosen volume's folders with the
// chosen folder selected; the file list shows the files of that folder that
// match the patterns. The place is stored as the texts of the settings
// section "Previous Filename"; a stored place that still stands is stored
// again with the same texts, so settings written elsewhere survive a use.
//
// Changes the program makes are quiet; only the user's choices are signalled.
class FilePlace : public QWidget {
    Q_OBJECT
public:
    // `patterns` filter the file list ("*.tab"); none lists every file.
    FilePlace(Controls* ui, const QStringList& patterns, QWidget* parent = nullptr);

    QComboBox* drive_box() const { return m_driveBox; }
    QTreeView* folder_list() const { return m_folderList; }
    QListView* file_list() const { return m_fileList; }

    // Puts a widget of the dialog above or below the file list.
    void put_above_files(QWidget* widget);
    void put_below_files(QWidget* widget);

    // Selects a stored drive and folder. False when either cannot be
    // selected; the place is then unchanged.
    bool select_stored(const QString& driveText, const QString& pathText);
    // Selects "c:" and "c:\" (on a system without drives the home folder).
    void select_fallback();

    // The place as it is to be stored.
    QString drive_text() const;
    QString path_text() const;

    QString folder() const { return m_folder; }
    // The file selected in the file list, empty when none is.
    QString selected_name() const;
    // `name` in the chosen folder.
    QString file_path(const QString& name) const;

    // The names the file list shows now (it fills in the background).
    QStringList listed_names() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user chose another drive or folder; no file is selected then.
    void folder_chosen();
    void file_clicked(const QString& name);
    void file_activated(const QString& name);

private:
    struct Stored {
        QString driveText;
        QString pathText;
        QString folder;
        QString volume;
    };

    void fill_drives();
    int drive_index(const QString& volume);
    // Shows `folder`; false when it is no readable folder.
    bool show_folder(const QString& folder);
    // Expands the folder list down to the chosen folder, selects it and
    // scrolls it into view.
    void reveal_folder();
    // Reveals the chosen folder again after the folder list changed, while
    // the user has not taken the list in hand since it was chosen.
    void keep_revealed();
    void drive_activated(int index);
    void folder_current_changed(const QModelIndex& index);
    QString current_volume() const;
    void tell_not_ready(const QString& place);

    QComboBox* m_driveBox;
    QTreeView* m_folderList;
    QListView* m_fileList;
    QGridLayout* m_grid;
    QFileSystemModel* m_folders;
    QFileSystemModel* m_files;
    QString m_folder;
    std::optional<Stored> m_stored;
    QHash<QString, QString> m_lastFolderOfVolume;
    int m_quiet = 0;
    bool m_revealing = false;
    bool m_revealQueued = false;
};
