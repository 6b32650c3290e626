/*
 * Checks how stored texts are turned into folders, drives and file names of this system, and how
 * the folder tree behaves while its listings arrive late. The text tests call free functions with
 * tables of good and bad input. The folder tests share a fixture that puts the chosen folder
 * behind sixty others, select it through select_stored, and wait for the sorted listing before
 * they look at the tree. Without that wait they would judge a half-loaded list, in which the
 * chosen row has yet to move.
 */
#include "dialogs/file_place.h"

#include "common/controls.h"
#include "support/file_dialog_fixture.h"
#include "support/wait_until.h"

#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(FilePlaceTexts, StoredPathsMapOntoThisSystem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Cleaned so that it can be compared as text with the folder returned; the case with a
    // trailing slash expects this same form.
    const QString sub = QDir::cleanPath(dir.filePath(QStringLiteral("sub")));
    const struct {
        QString text;
        // No value means that the text names no usable folder. A bare drive c: gives the home
        // folder, but a folder below it gives nothing rather than the home folder.
        std::optional<QString> folder;
    } cases[] = {
        {QStringLiteral("c:"), QDir::homePath()},
        {QStringLiteral("c:\\"), QDir::homePath()},
        {QStringLiteral("C:\\"), QDir::homePath()},
        {sub, sub},
        {sub + QStringLiteral("/"), sub},
        {QStringLiteral(" ") + sub, sub},
        {QString(), std::nullopt},
        {QStringLiteral("d:\\tabellen"), std::nullopt},
        {QStringLiteral("c:\\tabellen"), std::nullopt},
        {QStringLiteral("sub"), std::nullopt}, // relative: nothing to rely on
        {dir.filePath(QStringLiteral("gone")), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folder_of_stored_path(c.text), c.folder) << c.text.toStdString();
}

TEST(FilePlaceTexts, FirstDriveWithOrWithoutLabel) {
    for (const char* yes : {"c:", "C:", "c: [SYSTEM]", " c:"})
        EXPECT_TRUE(is_first_drive_text(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", "d:", "c:\\", "c", "/", "cd:"})
        EXPECT_FALSE(is_first_drive_text(QString::fromLatin1(no))) << no;
}

TEST(FilePlaceTexts, FileNamesWithoutFolderPartsOrWildcards) {
    for (const char* good : {"a.tab", ".tab", "Kurve 1.tab", "V6195_01234.TXT", "ä°.txt"})
        EXPECT_TRUE(is_valid_file_name(QString::fromUtf8(good))) << good;
    // Blanks alone, the two dot names, both kinds of slash, a colon, wildcards and a tab are
    // refused; a leading dot as in .tab is fine.
    for (const char* bad :
         {"", "   ", ".", "..", "*.tab", "a/b.tab", "a\\b.tab", "c:x.tab", "a?.tab", "a\tb"})
        EXPECT_FALSE(is_valid_file_name(QString::fromUtf8(bad))) << bad;
}

// The folder list loads in the background and sorts each folder's entries
// when they arrive; the chosen folder moves down as its parents' listings
// come in, and must still be the one shown.
class FilePlaceFolders : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        // Enough folders before it that a sorted listing puts the chosen one
        // well below the first screenful.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
        // The name zz sorts behind a00 to a59, so its row is 60, counted from 0, once the listing
        // is complete.
        chosen = QDir(folder).filePath(QStringLiteral("zz/inner"));
        ASSERT_TRUE(QDir().mkpath(chosen));
    }

    // Waits until the folders above the chosen one are listed and sorted,
    // then lets the list settle.
    static void wait_settled(QTreeView* tree, const QString& parent, const QString& below) {
        // The cast holds as long as the tree shows the file system model directly, with no proxy
        // model in between.
        const auto* model = static_cast<QFileSystemModel*>(tree->model());
        ASSERT_TRUE(wait_until([&] { return model->index(below).row() == 60; }, 5000))
            << "the folders were not listed";
        // The condition never holds, so this uses up the whole 300 ms and its result is of no
        // interest.
        wait_until([] { return false; }, 300);
        ASSERT_EQ(model->rowCount(model->index(parent)), 61);
    }

    static void expect_shown(QTreeView* tree, const QString& path) {
        const auto* model = static_cast<QFileSystemModel*>(tree->model());
        const QModelIndex here = model->index(path);
        ASSERT_TRUE(here.isValid());
        EXPECT_EQ(tree->currentIndex(), here);
        EXPECT_TRUE(tree->selectionModel()->isSelected(here));
        EXPECT_TRUE(tree->isExpanded(here));
        for (QModelIndex up = here.parent(); up.isValid() && up != tree->rootIndex();
             up = up.parent())
            EXPECT_TRUE(tree->isExpanded(up)) << model->filePath(up).toStdString();
        // The rectangle is in viewport coordinates and can be compared with the viewport directly.
        // It is empty for a row under a collapsed parent.
        const QRect row = tree->visualRect(here);
        EXPECT_FALSE(row.isEmpty());
        EXPECT_TRUE(tree->viewport()->rect().contains(row))
            << "row at " << row.y() << ", list " << tree->viewport()->height() << " high";
    }

    QString chosen;
};

TEST_F(FilePlaceFolders, ChosenFolderStaysInViewWhileTheFoldersLoad) {
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "chosen after showing" : "chosen before showing");
        QDialog window;
        auto* ui = new Controls(&window);
        auto* place = new FilePlace(ui, {QStringLiteral("*.tab")}, &window);
        ui->layout()->addWidget(place);
        window.resize(420, 260);
        if (shownFirst)
            window.show();
        ASSERT_TRUE(place->select_stored(volume(), QDir::toNativeSeparators(chosen)));
        if (!shownFirst)
            window.show();
        // A failed ASSERT inside the helper leaves just the helper, so the wrapper is needed to
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(wait_settled(place->folder_list(), folder,
                                             QDir(folder).filePath(QStringLiteral("zz"))));
        expect_shown(place->folder_list(), chosen);
    }
}

TEST_F(FilePlaceFolders, LoadingDoesNotScrollAwayFromWhereTheUserScrolled) {
    QDialog window;
    auto* ui = new Controls(&window);
    auto* place = new FilePlace(ui, {QStringLiteral("*.tab")}, &window);
    ui->layout()->addWidget(place);
    window.resize(420, 260);
    window.show();
    ASSERT_TRUE(place->select_stored(volume(), QDir::toNativeSeparators(chosen)));
    QTreeView* tree = place->folder_list();
    ASSERT_NO_FATAL_FAILURE(
        wait_settled(tree, folder, QDir(folder).filePath(QStringLiteral("zz"))));

    // The user scrolls to the top and opens another folder there.
    QScrollBar* bar = tree->verticalScrollBar();
    // A mouse event on the bar itself, as a user causes it, because setValue alone is something
    // the program could do too.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
    bar->setValue(0);
    const QString other = QDir(folder).filePath(QStringLiteral("a00"));
    // Created now, so that expanding a00 brings in a listing after the user has scrolled, which is
    // the moment the view could jump.
    ASSERT_TRUE(QDir(other).mkdir(QStringLiteral("b")));
    const auto* model = static_cast<QFileSystemModel*>(tree->model());
    tree->expand(model->index(other));
    wait_until([&] { return model->rowCount(model->index(other)) == 1; }, 5000);
    wait_until([] { return false; }, 300);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
