#pragma once

#include "common/qt_forward.h"
#include "common/texts.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class Controls;
class FilePlace;

// What the curve table and report dialogs share: the name field `Txt_Filename`
// above the file list, the folder list and drive box beside it, an action
// button above a leaving button, and the file place kept in the settings
// section "Previous Filename". A double-click on a listed file runs the
// action; a click puts its name into the name field; choosing another drive
// or folder empties the name field, as no file is selected there.
class FilePlaceDialog : public QDialog {
    Q_OBJECT
protected:
    struct Design {
        QString window = {};
        TextPair title = {};
        QString nameText = {}; // the name field's text before the stored name is put in
        QStringList patterns = {};
        QString action = {};
        TextPair actionText = {};
        QString leave = {};
        TextPair leaveText = {};
        // The design captions of the window and its action button, kept for a
        // language without texts (empty: the German ones).
        QString designTitle = {};
        QString designActionText = {};
        bool patternField = false; // `Txt_Pattern` below the file list
    };

    FilePlaceDialog(QWidget* owner, const Design& design);

    // What the two save dialogs share: "Speichern unter ...", `But_Sichern`
    // and `But_Abbrechen`.
    static Design save_design(const QString& window, const QString& nameText,
                              const QString& pattern, bool patternField = false);

    // Reads the stored place and selects it; when it cannot be selected, the
    // fallback place is taken and the stored name goes into the name field
    // only when `nameOnFallback`.
    void load_place(bool nameOnFallback);
    // Keeps the place and the name field's text, in the shared values and in
    // the settings.
    void store_place();
    // The name field's text in the chosen folder.
    QString chosen_path() const;

    // The title of the boxes about a file that cannot be used.
    static QString file_error_title();
    // Builds the save dialogs' box for a file that could not be written.
    static void build_file_error_texts();
    // A save dialog's action: stores the place, asks before replacing an
    // existing file, writes with `write` and closes, whatever happened. True
    // when the file was written.
    bool save_with(const std::function<bool(const QString& path, QString* error)>& write);

    // The action button's work (also run by a double-click on a listed file).
    virtual void act() = 0;

    Controls* ui;
    FilePlace* m_place;
    QLineEdit* Txt_Filename;
    QLineEdit* Txt_Pattern = nullptr;
    QPushButton* m_action;
    QPushButton* m_leave;
};
