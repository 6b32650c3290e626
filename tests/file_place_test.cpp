#include "dialogs/file_place.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FilePlaceTexts, StoredPathsMapOntoThisSystem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = QDir::cleanPath(dir.filePath(QStringLiteral("sub")));
    const struct {
        QString text;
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
    for (const char* bad :
         {"", "   ", ".", "..", "*.tab", "a/b.tab", "a\\b.tab", "c:x.tab", "a?.tab", "a\tb"})
        EXPECT_FALSE(is_valid_file_name(QString::fromUtf8(bad))) << bad;
}

} // namespace
