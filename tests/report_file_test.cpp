/*
 * Checks how an array of report lines becomes a text file: lines are taken up to the "EOF" marker
 * or the limit of 1000, and each ends in CR LF. Tables of marker positions cover the limits, and a
 * second test compares exact bytes.
 */
#include "dialogs/report_file.h"
#include "support/fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReportFile : public DyroTest {};

TEST_F(ReportFile, LinesUpToEofAtMostAThousand) {
    const struct {
        const char* what;
        // The array has 1001 elements, but at most 1000 lines are written. A marker in element
        // 1000 therefore gives the same count as none.
        int eofAt; // -1: none
        int texts; // elements 0 .. texts-1 hold text, the rest are empty
        int expected;
    } cases[] = {
        {"15 texts, 15 empty, EOF at 30", 30, 15, 30},
        {"no EOF", -1, 1001, 1000},
        {"EOF at 0", 0, 0, 0},
        {"EOF at 999", 999, 999, 999},
        {"EOF only in element 1000", 1000, 1000, 1000},
    };
    for (const auto& c : cases) {
        // A new array for each case starts with empty strings, so no text or marker is carried
        // over.
        auto lines = std::make_unique<ProtocolLines>();
        for (int i = 0; i < c.texts && i < 1001; ++i)
            (*lines)[i] = QStringLiteral("Zeile %1").arg(i);
        if (c.eofAt >= 0)
            (*lines)[c.eofAt] = QStringLiteral("EOF");
        // The path is the same for each case, so writing must replace the file: 1000 lines are
        // followed by a case that expects none.
        const QString path = dir.filePath(QStringLiteral("r.TXT"));
        ASSERT_TRUE(write_text_file(path, *lines)) << c.what;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.count("\r\n"), c.expected) << c.what;
        // Equal counts of CR LF and LF show that no line ends in a bare LF.
        EXPECT_EQ(bytes.count('\n'), c.expected) << c.what;
        if (c.expected > 0) {
            EXPECT_TRUE(bytes.startsWith("Zeile 0\r\n")) << c.what;
            EXPECT_TRUE(bytes.endsWith("\r\n")) << c.what;
        } else {
            EXPECT_TRUE(bytes.isEmpty()) << c.what;
        }
        EXPECT_FALSE(bytes.contains("EOF")) << c.what;
    }
}

TEST_F(ReportFile, EmptyLinesBeforeEofAreWrittenAndTextsAreOneBytePerCharacter) {
    auto lines = std::make_unique<ProtocolLines>();
    (*lines)[0] = QStringLiteral("Temperatur 25.0 °C");
    (*lines)[2] = QStringLiteral("Ende");
    (*lines)[3] = QStringLiteral("EOF");
    (*lines)[4] = QStringLiteral("nach dem Ende");
    EXPECT_EQ(report_lines(*lines), (QStringList{QStringLiteral("Temperatur 25.0 °C"), QString(),
                                                 QStringLiteral("Ende")}));
    const QString path = dir.filePath(QStringLiteral("r.TXT"));
    ASSERT_TRUE(write_text_file(path, *lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The degree sign is the single byte B0, where UTF-8 would take two. The literal is split
    // because "\xB0C" would read the C as another hex digit.
    EXPECT_EQ(f.readAll(), QByteArray("Temperatur 25.0 \xB0"
                                      "C\r\n\r\nEnde\r\n"));
}

} // namespace
