#pragma once

#include "common/qt_forward.h"
#include "support/fixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class FilePlace;
class QAbstractItemView;
class QModelIndex;

// Base of the file dialog tests: a folder of the test's own as the stored
// place, a home folder of its own (where the dialogs fall back to), and the
// shared texts of the language.
class FileDialogTest : public DyroTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a place under "Previous Filename" as an earlier use left it.
    void store_place(const QString& drive, const QString& path, const QString& name = {});
    QString stored(const char* key) const;

    // The drive box text and folder text of the test's folder.
    QString volume() const;
    QString native_folder() const;
    QString in_folder(const QString& name) const;

    static void put(const QString& path, const QByteArray& bytes);
    static QByteArray contents(const QString& path);

    static FilePlace* place_of(QWidget* dialog);
    // Waits until the file list shows `name`.
    static bool wait_listed(FilePlace* place, const QString& name);
    static void click_file(FilePlace* place, const QString& name, bool twice = false);
    static void click_folder(FilePlace* place, const QString& path);

    QTemporaryDir home;
    QString folder; // the stored place's folder
    QByteArray savedHome;
};
