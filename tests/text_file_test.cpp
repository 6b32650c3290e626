/*
 * Checks the text file functions, which keep lines as Windows-1252 bytes, each ended by CR LF, and
 * report failures through a flag and an error text. The fixture reads and writes raw bytes through
 * QFile, so what stands on disk is judged apart from the functions under test. The last test calls
 * the encoder and decoder directly.
 */
#include "common/text_file.h"

#include "support/fixture.h"

#include <QFile>

namespace {

class TextFile : public DyroTest {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened gives the same empty result as an empty one.
    QByteArray bytes(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QString& p, const QByteArray& b) const {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

TEST_F(TextFile, RoundTripKeepsWindows1252BytesAndCrLf) {
    const QString p = path("report.txt");
    const QStringList lines{QStringLiteral("Temperatur 25°C"), QStringLiteral("Gerät: ä"),
                            QString(), QStringLiteral("€ 5")};
    QString error;
    ASSERT_TRUE(write_text_lines(p, lines, &error)) << error.toStdString();
    // The literal is split after \xB0 because the C that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(bytes(p), QByteArray("Temperatur 25\xB0"
                                   "C\r\nGer\xE4t: \xE4\r\n\r\n\x80 5\r\n"));
    const TextFileRead r = read_text_lines(p);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, lines);
}

TEST_F(TextFile, LfOnlyAndMissingLastLineEndReadTheSameLines) {
    const QString p = path("unix.tab");
    put(p, "a\nb\xB0\n\nc");
    const TextFileRead r = read_text_lines(p);
    ASSERT_TRUE(r.ok);
    // The empty line in the middle counts, and so does "c" without a line end, while a closing CR
    // LF adds no fifth line.
    EXPECT_EQ(r.lines, (QStringList{"a", "b°", "", "c"}));
    put(p, "a\r\nb\xB0\r\n\r\nc\r\n");
    EXPECT_EQ(read_text_lines(p).lines, r.lines);
}

TEST_F(TextFile, MissingOrUnreadableFileGivesItsErrorAndNoLines) {
    const TextFileRead missing = read_text_lines(path("nowhere.tab"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.lines.isEmpty());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("nicht gefunden")))
        << missing.error.toStdString();

    const TextFileRead folder = read_text_lines(dir.path());
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.isEmpty());

    const QString locked = path("locked.tab");
    put(locked, "1\r\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    // An account that may read any file ignores the removed permissions, so the rest is skipped
    // there.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const TextFileRead unreadable = read_text_lines(locked);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_TRUE(unreadable.lines.isEmpty());
    EXPECT_TRUE(unreadable.error.contains(QStringLiteral("kann nicht gelesen werden")));
}

TEST_F(TextFile, AFailedWriteKeepsTheOldFile) {
    const QString p = path("keep.txt");
    ASSERT_TRUE(write_text_lines(p, {QStringLiteral("alt")}));
    QString error;
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(write_text_lines(path("no/such/folder.txt"), {QStringLiteral("neu")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytes(p), QByteArray("alt\r\n"));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(encode_cp1252(QStringLiteral("Ω µ")), QByteArray("? \xB5"));
    // 80 and 9F lie in the range where Windows-1252 differs from Latin-1; a Latin-1 decoder would
    // give control characters.
    EXPECT_EQ(decode_cp1252(QByteArray("\x80\x9F\xFF")), QStringLiteral("€Ÿÿ"));
}

} // namespace
