/*
 * Gives file dialog tests a stored place inside a temporary folder and drives the dialogs with
 * real mouse events. SetUp redirects HOME and stores the place, so a dialog must be opened after
 * it to start there. A test gets the dialog's FilePlace from place_of and passes it to the click
 * helpers, which wait for the views to fill before clicking.
 */
#include "support/file_dialog_fixture.h"

#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/file_place.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QStorageInfo>
#include <QTest>
#include <QTreeView>

void FileDialogTest::SetUp() {
    DyroTest::SetUp();
    assign_shared_texts(1);
    ASSERT_TRUE(home.isValid());
    savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    folder = QDir::cleanPath(dir.filePath(QStringLiteral("tables")));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder has to exist by now, because volume() asks QStorageInfo about it.
    store_place(volume(), native_folder());
}

void FileDialogTest::TearDown() {
    // HOME belongs to the whole process, so later tests would inherit the temporary folder without
    // this.
    qputenv("HOME", savedHome);
    DyroTest::TearDown();
}

void FileDialogTest::store_place(const QString& drive, const QString& path, const QString& name) {
    const QString s = QStringLiteral("Previous Filename");
    store->save(s, QStringLiteral("Drive"), drive);
    store->save(s, QStringLiteral("Path"), path);
    store->save(s, QStringLiteral("Filename"), name);
}

QString FileDialogTest::stored(const char* key) const {
    return store->get(QStringLiteral("Previous Filename"), QString::fromLatin1(key));
}

QString FileDialogTest::volume() const {
    return QDir::toNativeSeparators(QStorageInfo(folder).rootPath());
}

QString FileDialogTest::native_folder() const {
    return QDir::toNativeSeparators(folder);
}

QString FileDialogTest::in_folder(const QString& name) const {
    return QDir(folder).filePath(name);
}

void FileDialogTest::put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray FileDialogTest::contents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

FilePlace* FileDialogTest::place_of(QWidget* dialog) {
    auto* p = dialog->findChild<FilePlace*>();
    EXPECT_TRUE(p) << "no file place in " << dialog->objectName().toStdString();
    return p;
}

bool FileDialogTest::wait_listed(FilePlace* place, const QString& name) {
    return wait_until([&] { return place->listed_names().contains(name); }, 5000);
}

void FileDialogTest::click_file(FilePlace* place, const QString& name, bool twice) {
    ASSERT_TRUE(wait_listed(place, name)) << name.toStdString();
    QListView* list = place->file_list();
    const auto* model = static_cast<QFileSystemModel*>(list->model());
    const QModelIndex index = model->index(place->file_path(name));
    // Scrolling comes before visualRect, whose viewport coordinates would otherwise lie outside
    // the visible area for a file far down the list.
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void FileDialogTest::click_folder(FilePlace* place, const QString& path) {
    QTreeView* tree = place->folder_list();
    const auto* model = static_cast<QFileSystemModel*>(tree->model());
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid()) << path.toStdString();
    ASSERT_TRUE(wait_until(
        [&] {
            // Each try scrolls again, since QFileSystemModel loads folders in the background and
            // rows can still move; the rectangle stays empty while the row is not laid out.
            tree->scrollTo(index);
            return !tree->visualRect(index).isEmpty();
        },
        5000))
        << path.toStdString() << " is not shown";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}
