/*
 * Drives the save dialog as its opener does and checks what it leaves behind. The report lines go
 * into shared state and the proposed name and pattern into the settings store, both before the
 * dialog is created. A button click then saves or cancels, with the answer to an expected prompt
 * set beforehand. The results are read from the file's bytes, the stored entries, the prompts
 * shown and the shared flag that tells the opener whether a file was written.
 */
#include "common/shared.h"
#include "dialogs/file_place.h"
#include "dialogs/frm_savefile.h"
#include "support/app_fixture.h"
#include "support/file_dialog_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ReportDialog : public FileDialogTest {
protected:
    // What the calibration window does before it shows the dialog: 15 lines
    // of text, 15 empty ones, "EOF"; the proposed name and pattern stored.
    void prepare_report(const QString& name) {
        // Elements 15 to 29 are not set and count as empty lines; "EOF" in element 30 ends the
        // report.
        ProtocolLines& lines = shared().exchange.g_protocol_lines;
        for (int i = 0; i < 15; ++i)
            lines[i] = QStringLiteral("Messpunkt %1: 4.000 mA").arg(i);
        lines[30] = QStringLiteral("EOF");
        store->save(QStringLiteral("Previous Filename"), QStringLiteral("Filename"), name);
        store->save(QStringLiteral("Previous Filename"), QStringLiteral("Pattern"),
                    QStringLiteral("*.TXT"));
    }
    // The expected file: 15 texts and 15 empty lines, each ended by CR LF, which makes 30 line
    // ends. The "EOF" marker itself is not written.
    QByteArray report_bytes() const {
        QByteArray b;
        for (int i = 0; i < 15; ++i)
            b += "Messpunkt " + QByteArray::number(i) + ": 4.000 mA\r\n";
        for (int i = 0; i < 15; ++i)
            b += "\r\n";
        return b;
    }
    static QString field(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromLatin1(name))->text();
    }
};

TEST_F(ReportDialog, SavesTheLinesUpToEofUnderTheProposedName) {
    prepare_report(QStringLiteral("V6195_01234.TXT"));
    Frm_SaveFile w(nullptr);
    activate(&w);
    EXPECT_EQ(w.objectName(), QStringLiteral("Frm_SaveFile"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Speichern unter ..."));
    EXPECT_EQ(field(&w, "Txt_Filename"), QStringLiteral("V6195_01234.TXT"));
    EXPECT_EQ(field(&w, "Txt_Pattern"), QStringLiteral("*.TXT"));
    click(&w, "But_Sichern");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(contents(in_folder(QStringLiteral("V6195_01234.TXT"))), report_bytes());
    EXPECT_EQ(stored("Filename"), QStringLiteral("V6195_01234.TXT"));
    EXPECT_EQ(stored("Pattern"), QStringLiteral("*.TXT"));
    EXPECT_EQ(stored("Path"), native_folder());
    // The target did not exist before, so saving asks nothing.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ReportDialog, ThePatternIsKeptButDoesNotFilterTheList) {
    prepare_report(QStringLiteral("r.TXT"));
    put(in_folder(QStringLiteral("a.TXT")), "x");
    put(in_folder(QStringLiteral("b.txt")), "x");
    put(in_folder(QStringLiteral("c.log")), "x");
    {
        // The inner scope destroys the first dialog before the second is built, so the second can
        // know the pattern only from the store.
        Frm_SaveFile w(nullptr);
        activate(&w);
        enter_text(&w, "Txt_Pattern", "*.log");
        click(&w, "But_Sichern");
    }
    EXPECT_EQ(stored("Pattern"), QStringLiteral("*.log"));
    Frm_SaveFile w(nullptr);
    activate(&w);
    EXPECT_EQ(field(&w, "Txt_Pattern"), QStringLiteral("*.log"));
    FilePlace* place = place_of(&w);
    // The list fills with a delay, so the test waits for known names before it compares the whole.
    // r.TXT is there because the first dialog saved it.
    ASSERT_TRUE(wait_listed(place, QStringLiteral("r.TXT")));
    ASSERT_TRUE(wait_listed(place, QStringLiteral("b.txt")));
    QStringList listed = place->listed_names();
    listed.sort();
    // With "*.log" as the pattern the list still shows the text files, whatever the case of their
    // extension, and leaves c.log out.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.TXT"), QStringLiteral("b.txt"),
                                   QStringLiteral("r.TXT")}));
}

TEST_F(ReportDialog, AnyExistingFileIsReplacedOnlyAfterYes) {
    const struct {
        const char* name;
        PromptAnswer answer;
    } cases[] = {
        {"r.TXT", PromptAnswer::No},
        {"r.TXT", PromptAnswer::Yes},
        {"c.log", PromptAnswer::No}, // not listed, asked all the same
        {"c.log", PromptAnswer::Yes},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Written anew for each case, since a Yes in the case before has replaced the old content.
        put(in_folder(name), "alt\r\n");
        prepare_report(name);
        // Earlier prompts are cleared so that the size of 1 counts this case alone. The answer
        // must be set before the click, because the prompt comes up while the click is handled.
        boxes.clear();
        boxes.answer(c.answer);
        Frm_SaveFile w(nullptr);
        activate(&w);
        click(&w, "But_Sichern");
        ASSERT_EQ(boxes.shown().size(), 1) << c.name;
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Datei existiert bereits, überschreiben?"));
        EXPECT_EQ(boxes.shown().at(0).buttons, PromptButtons::YesNo);
        EXPECT_EQ(contents(in_folder(name)),
                  c.answer == PromptAnswer::Yes ? report_bytes() : QByteArray("alt\r\n"))
            << c.name;
    }
}

// Depends on a file system that tells upper from lower case. The two names are then separate
// files, so no prompt appears and the old file keeps its content.
TEST_F(ReportDialog, ANameDifferingOnlyInLetterCaseIsAnotherFileHere) {
    put(in_folder(QStringLiteral("report.txt")), "alt\r\n");
    prepare_report(QStringLiteral("REPORT.txt"));
    Frm_SaveFile w(nullptr);
    activate(&w);
    click(&w, "But_Sichern");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(contents(in_folder(QStringLiteral("report.txt"))), QByteArray("alt\r\n"));
    EXPECT_EQ(contents(in_folder(QStringLiteral("REPORT.txt"))), report_bytes());
}

TEST_F(ReportDialog, OnTheFallbackPlaceThePatternKeepsItsDesignText) {
    prepare_report(QStringLiteral("V6195_7.TXT"));
    // Must follow prepare_report, which stores "*.TXT" itself and would overwrite this value.
    store->save(QStringLiteral("Previous Filename"), QStringLiteral("Pattern"),
                QStringLiteral("*.log"));
    // This folder does not exist, so the dialog falls back to the home folder. The pattern field
    // then shows "*.TXT" instead of the stored "*.log", while the file name still comes from the
    // store.
    store->save(QStringLiteral("Previous Filename"), QStringLiteral("Path"),
                in_folder(QStringLiteral("gone")));
    Frm_SaveFile w(nullptr);
    activate(&w);
    EXPECT_EQ(field(&w, "Txt_Pattern"), QStringLiteral("*.TXT"));
    EXPECT_EQ(field(&w, "Txt_Filename"), QStringLiteral("V6195_7.TXT"));
    EXPECT_EQ(place_of(&w)->folder(), QDir::cleanPath(home.path()));
    click(&w, "But_Abbrechen");
    EXPECT_EQ(stored("Pattern"), QStringLiteral("*.log")) << "leaving stores nothing";
    EXPECT_TRUE(contents(QDir(home.path()).filePath(QStringLiteral("V6195_7.TXT"))).isEmpty());
}

} // namespace

TEST_F(ReportDialog, TellsItsOpenerWhetherItWroteTheFile) {
    const struct {
        const char* button;
        bool existing;
        // The Ok in the first two rows is a filler: with no existing file there is no prompt, and
        // the answer is not set.
        PromptAnswer replace;
        bool written;
    } cases[] = {
        {"But_Sichern", false, PromptAnswer::Ok, true},
        {"But_Abbrechen", false, PromptAnswer::Ok, false},
        {"But_Sichern", true, PromptAnswer::No, false},
        {"But_Sichern", true, PromptAnswer::Yes, true},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("told.TXT");
        // The first row really writes this file, so it is removed before a row that expects none.
        QFile::remove(in_folder(name));
        if (c.existing) {
            put(in_folder(name), "alt\r\n");
            boxes.answer(c.replace);
        }
        prepare_report(name);
        // Starts at the opposite of the expected value, so the dialog has to set the flag in both
        // directions. For the cancelled case it begins as true and must end as false.
        shared().exchange.g_report_written = !c.written;
        Frm_SaveFile w(nullptr);
        activate(&w);
        click(&w, QString::fromLatin1(c.button));
        EXPECT_EQ(shared().exchange.g_report_written, c.written) << c.button << c.existing;
    }
}
