/*
 * Checks reading and writing of the table file, which holds 33 lines with an input and an output
 * number, then up to 101 parameters. Some tests go through real files in the fixture's directory
 * with write_table_file and read_table_file, others hand lines straight to parse_table_file. Both
 * ways end in a TableFileRead, whose ok flag must be looked at before its content counts.
 * apply_table_file then carries the numbers into a TableState, and the tests compare that state
 * with what went in. Refusals are judged by their message, in German or English according to
 * shared().options.g_language.
 */
#include "common/shared.h"
#include "dialogs/table_file.h"
#include "support/bytes.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Cuts the bytes at LF and puts the LF back, so a caller can compare whole lines including their
// ends. "a\r\nb\r\n" splits into three pieces, the last one empty; that piece is checked and
// dropped, which leaves two lines.
QList<QByteArray> crlf_lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with CR LF, nothing follows";
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.append('\n');
    }
    return lines;
}

// A file of the format with recognisable values: point i is (100 i, -i),
// parameter j is 1000 + j.
QStringList numbered_lines(int pointLines, int paramLines) {
    QStringList lines;
    // Point 3 becomes " 300 -3 ". Point 0 becomes " 0 -0 ", so files built here also need a reader
    // that takes a minus before zero.
    for (int i = 0; i < pointLines; ++i)
        lines << QStringLiteral(" %1 -%2 ").arg(100 * i).arg(i);
    for (int j = 0; j < paramLines; ++j)
        lines << QStringLiteral(" %1 ").arg(1000 + j);
    return lines;
}

class TableFile : public DyroTest {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Pins the layout byte by byte. A non-negative number has a blank where the minus would stand, and
// a blank follows each number, so 10000 and -500 give " 10000 -500 ", and two zeros have two
// blanks between them.
TEST_F(TableFile, LinesAreByteExact) {
    TableState t;
    t.g_table_in[0] = 10000;
    t.g_table_out[0] = -500;
    t.g_table_in[2] = -500;
    t.g_table_out[2] = -10;
    t.g_table_params[0] = 7;
    t.g_table_params[1] = -3;
    ASSERT_TRUE(write_table_file(path("a.tab"), t));
    const QList<QByteArray> lines = crlf_lines(file_bytes(path("a.tab")));
    // 33 point lines and 101 parameter lines make 134, so index 33 is the first parameter and
    // index 133 the last.
    ASSERT_EQ(lines.size(), 134);
    EXPECT_EQ(lines[0], hex("20 31 30 30 30 30 20 2D 35 30 30 20 0D 0A"));
    // Point 1 was not set above, so this line also rests on a new TableState starting with zeros.
    EXPECT_EQ(lines[1], hex("20 30 20 20 30 20 0D 0A"));
    EXPECT_EQ(lines[2], hex("2D 35 30 30 20 2D 31 30 20 0D 0A"));
    EXPECT_EQ(lines[33], hex("20 37 20 0D 0A"));
    EXPECT_EQ(lines[34], hex("2D 33 20 0D 0A"));
    EXPECT_EQ(lines[133], hex("20 30 20 0D 0A"));
}

TEST_F(TableFile, RandomTablesSurviveWriteAndRead) {
    // The fixed seed repeats the same engine sequence on each run, so a failing round can be run
    // again.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qint32> any(std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max());
    for (int round = 0; round < 20; ++round) {
        TableState t;
        for (auto* a : {&t.g_table_in, &t.g_table_out})
            for (qint32& v : *a)
                v = any(random);
        for (qint32& v : t.g_table_params)
            v = any(random);
        // The random draw will hardly hit the limits, so they are set by hand in the last entry of
        // two blocks. The minimum is the harder one: its digits without the sign, 2147483648, do
        // not fit a qint32.
        t.g_table_params[100] = std::numeric_limits<qint32>::min();
        t.g_table_in[32] = std::numeric_limits<qint32>::max();
        ASSERT_TRUE(write_table_file(path("r.tab"), t));
        const TableFileRead r = read_table_file(path("r.tab"));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.paramCount, 101);
        // A new state, so equal tables can only come from what apply_table_file copied.
        TableState back;
        apply_table_file(r, back);
        EXPECT_EQ(back.g_table_in, t.g_table_in);
        EXPECT_EQ(back.g_table_out, t.g_table_out);
        EXPECT_EQ(back.g_table_params, t.g_table_params);
    }
}

// The same 167 numbers, 66 for the points and 101 parameters, come in five layouts. The reader has
// to count numbers, not lines.
TEST_F(TableFile, ReadsTheFieldsWhateverTheLineEndsAndSeparators) {
    const QByteArray crlf =
        numbered_lines(33, 101).join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray commas; // one number per field, separated by commas, one line per point
    for (int i = 0; i < 33; ++i)
        commas += QByteArray::number(100 * i) + ",-" + QByteArray::number(i) + "\n";
    // Parameters stand two to a line, "1000,1001". The last index, 100, is even, so the file ends
    // in a comma, and that must not count as one more field.
    for (int j = 0; j < 101; ++j)
        commas += QByteArray::number(1000 + j) + (j % 2 ? "\n" : ",");
    QByteArray oneLine = crlf;
    oneLine.replace("\r\n", " ");
    // Reading has to stop after the 167th number; "this" taken as a field would refuse the file.
    const QByteArray trailing = crlf + "this and more is ignored\r\n";
    for (const QByteArray& bytes : {crlf, lf, commas, oneLine, trailing}) {
        put_file(path("f.tab"), bytes);
        const TableFileRead r = read_table_file(path("f.tab"));
        ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << bytes.left(40).toStdString();
        EXPECT_EQ(r.paramCount, 101);
        EXPECT_EQ(r.content.in[32], 3200);
        EXPECT_EQ(r.content.out[32], -32);
        EXPECT_EQ(r.content.params[0], 1000);
        EXPECT_EQ(r.content.params[100], 1100);
    }
}

// The points are required, the parameters are not. paramCount says how many leading parameters
// were read, and only those are applied: with 15 lines, entries 0 to 14 change and 15 to 100 keep
// their value.
TEST_F(TableFile, AFileWithoutAFullParameterBlockLeavesTheRestAsItWas) {
    const struct { int paramLines; } cases[] = {{0}, {1}, {15}, {100}};
    for (const auto& c : cases) {
        const TableFileRead r = parse_table_file(numbered_lines(33, c.paramLines), "x");
        ASSERT_TRUE(r.ok) << c.paramLines;
        EXPECT_EQ(r.paramCount, c.paramLines);
        TableState t;
        // The file's parameters start at 1000, so -7 marks an entry that was not touched.
        t.g_table_params.fill(-7);
        apply_table_file(r, t);
        EXPECT_EQ(t.g_table_in[5], 500);
        EXPECT_EQ(t.g_table_out[5], -5);
        for (int j = 0; j < 101; ++j)
            EXPECT_EQ(t.g_table_params[j], j < c.paramLines ? 1000 + j : -7)
                << c.paramLines << " " << j;
    }
}

TEST_F(TableFile, AFileThatIsNoTableIsRefusedWithItsReason) {
    QStringList badPoint = numbered_lines(33, 101);
    badPoint[12] = QStringLiteral(" 1200 x12 ");
    QStringList badParam = numbered_lines(33, 101);
    // Line index 40 is parameter 7. Parameters may be left out, but one that is there has to be a
    // whole number.
    badParam[40] = QStringLiteral(" 1.5 ");
    QStringList tooBig = numbered_lines(33, 101);
    // One more than the largest qint32; it has to be refused, not wrapped to a negative value.
    tooBig[0] = QStringLiteral(" 2147483648  0 ");
    const struct {
        const char* what;
        QStringList lines;
        const char* reason;
    } cases[] = {
        {"empty", {}, "0 von 66 Zahlen"},
        {"short", numbered_lines(10, 0), "20 von 66 Zahlen"},
        {"one number short", numbered_lines(33, 0).mid(0, 32) << QStringLiteral(" 3200 "),
         "65 von 66 Zahlen"},
        {"letters in a point", badPoint, "in Zeile 13 steht \"x12\""},
        {"fraction in a parameter", badParam, "in Zeile 41 steht \"1.5\""},
        {"beyond 32 bits", tooBig, "in Zeile 1 steht \"2147483648\""},
    };
    for (const auto& c : cases) {
        const TableFileRead r = parse_table_file(c.lines, QStringLiteral("f.tab"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QStringLiteral("f.tab"))) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << r.error.toStdString();
        // Applying a refused read must change nothing, so the state is filled with marks first and
        // looked at afterwards.
        TableState t;
        t.g_table_in.fill(4);
        t.g_table_params.fill(5);
        apply_table_file(r, t);
        EXPECT_EQ(t.g_table_in[0], 4) << c.what;
        EXPECT_EQ(t.g_table_params[0], 5) << c.what;
    }
}

TEST_F(TableFile, ARefusalShowsTheFileNameAndTheFieldAsTheyAre) {
    // Both the field "%2x" and the file name below look like place markers of QString::arg. With
    // chained arg calls, a marker inside inserted text would be replaced by the next argument and
    // the message would be garbled.
    QStringList badField = numbered_lines(33, 0);
    badField[4] = QStringLiteral(" 400 %2x ");
    const struct {
        int language;
        QStringList lines;
        const char* reason;
    } cases[] = {
        {1, numbered_lines(3, 0), "enthält keine vollständige Tabelle: 6 von 66 Zahlen"},
        {2, numbered_lines(3, 0), "holds no complete table: 6 of the 66 numbers"},
        {1, badField, "ist keine Tabellendatei: in Zeile 5 steht \"%2x\", keine ganze Zahl."},
        {2, badField, "is no table file: line 5 holds \"%2x\", not a whole number."},
    };
    const QString file = path("tab%1.tab");
    for (const auto& c : cases) {
        // The language has to be set before the read, because the message text is made there.
        shared().options.g_language = c.language;
        put_file(file, c.lines.join(QStringLiteral("\r\n")).toLatin1());
        const TableFileRead r = read_table_file(file);
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(file) + QLatin1Char(' ') +
                                     QString::fromUtf8(c.reason)))
            << r.error.toStdString();
    }
}

// A file of another kind read as text: its bytes are not quoted in the box,
// whatever they read as; a short text a person typed is.
TEST_F(TableFile, ARefusalQuotesOnlyPrintableText) {
    QByteArray binary("\x89PNG\r\n\x1a\n", 8);
    // 7 and 256 have no common factor, so i * 7 runs through all 256 byte values in each block,
    // control characters and separators included.
    for (int block = 0; block < 40; ++block)
        for (int i = 0; i < 256; ++i)
            binary.append(static_cast<char>((i * 7 + block) % 256));
    QStringList longText = numbered_lines(33, 0);
    // The second field has 36 characters, all printable, so here it is the length that keeps it
    // out of the message.
    longText[2] = QStringLiteral("7 abcdefghijklmnopqrstuvwxyz0123456789");
    QStringList typed = numbered_lines(33, 0);
    typed[2] = QStringLiteral("7 12a");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"an image", binary, "in Zeile 1 steht keine ganze Zahl."},
        {"a long text", longText.join(QStringLiteral("\r\n")).toLatin1(),
         "in Zeile 3 steht keine ganze Zahl."},
        {"a typed text", typed.join(QStringLiteral("\r\n")).toLatin1(),
         "in Zeile 3 steht \"12a\", keine ganze Zahl."},
    };
    shared().options.g_language = 1;
    const QString file = path("bild.tab");
    for (const auto& c : cases) {
        put_file(file, c.bytes);
        const TableFileRead r = read_table_file(file);
        ASSERT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.endsWith(QString::fromUtf8(c.reason))) << r.error.toStdString();
        // The check starts behind the file name, since the path of the temporary folder may hold
        // other characters. From there on only printable ASCII may follow.
        for (const QChar ch : r.error.sliced(r.error.indexOf(QStringLiteral(" ist keine"))))
            EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
                << c.what << ": " << r.error.toStdString();
    }
    shared().options.g_language = 2;
    put_file(file, binary);
    EXPECT_TRUE(read_table_file(file).error.endsWith(
        QStringLiteral("is no table file: line 1 holds no whole number.")));
}

// A plus sign is accepted and "-0" reads as 0. Line index 33 is the first parameter, and it takes
// the smallest qint32.
TEST_F(TableFile, SignsAreRead) {
    QStringList lines = numbered_lines(33, 2);
    lines[0] = QStringLiteral("+15 -0");
    lines[33] = QStringLiteral("-2147483648");
    const TableFileRead r = parse_table_file(lines, "x");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.content.in[0], 15);
    EXPECT_EQ(r.content.out[0], 0);
    EXPECT_EQ(r.content.params[0], std::numeric_limits<qint32>::min());
}

TEST_F(TableFile, AMissingFileSaysSoAndAWriteIntoAMissingFolderFails) {
    const TableFileRead r = read_table_file(path("missing.tab"));
    EXPECT_FALSE(r.ok);
    // No language is set in this test, so the German text depends on the one the fixture starts
    // with.
    EXPECT_TRUE(r.error.contains(QStringLiteral("nicht gefunden"))) << r.error.toStdString();
    QString error;
    EXPECT_FALSE(write_table_file(path("no/such/folder.tab"), TableState{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
