/*
 * Drives the save and open dialogs for table files on a real folder and checks what reaches the
 * disk, the shared tables, the stored place and the message boxes. TableDialogs supplies known
 * table values and the bytes a file of them must have. OpenTable writes those values to k.tab and
 * then overwrites the tables, so that a load can be told from no load. The stored place is set
 * before a dialog is built, and the answer to a box is given before the click that raises it.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "dialogs/file_place.h"
#include "dialogs/frm_opentabelle.h"
#include "dialogs/frm_savetabelle.h"
#include "dialogs/table_file.h"
#include "support/app_fixture.h"
#include "support/file_dialog_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kExists = QStringLiteral("Datei existiert bereits, überschreiben?");
// Just the start of the message; the test compares it with startsWith and leaves the rest open.
const QString kFileError = QStringLiteral("Datei konnte nicht korrekt geöffnet werden.");

class TableDialogs : public FileDialogTest {
protected:
    TableState& tables() { return shared().tables; }

    // Point i is (10 i, -20 i), parameter j is 7 j.
    void fill_tables() {
        // Each value tells its place: point 32 is (320, -640) and parameter 100 is 700, so a
        // shifted index or swapped columns would show.
        for (int i = 0; i < 33; ++i) {
            tables().g_table_in[i] = 10 * i;
            tables().g_table_out[i] = -20 * i;
        }
        for (int j = 0; j < 101; ++j)
            tables().g_table_params[j] = 7 * j;
    }
    // Reads the tables at the moment of the call, so they must be filled first and not changed
    // between the save and the comparison. The join puts a line end between lines only, hence the
    // one added for the last line.
    QByteArray file_of_tables() const {
        return table_file_lines(table_content(shared().tables))
                   .join(QStringLiteral("\r\n"))
                   .toLatin1() +
               "\r\n";
    }
    static QString name_field(QWidget* w) {
        return find_child<QLineEdit>(w, "Txt_Filename")->text();
    }
};

TEST_F(TableDialogs, SavingWritesTheTablesAndKeepsThePlace) {
    fill_tables();
    // Stored before the dialog is built, since its folder and first file name are expected to come
    // from here.
    store_place(volume(), native_folder(), QStringLiteral("alt.tab"));
    Frm_SaveTabelle w(nullptr);
    activate(&w);
    EXPECT_EQ(w.objectName(), QStringLiteral("Frm_SaveTabelle"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Speichern unter ..."));
    EXPECT_EQ(find_child<QPushButton>(&w, "But_Sichern")->text(), QStringLiteral("&Speichern"));
    EXPECT_EQ(find_child<QPushButton>(&w, "But_Abbrechen")->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(name_field(&w), QStringLiteral("alt.tab"));
    EXPECT_EQ(place_of(&w)->folder(), folder);

    enter_text(&w, "Txt_Filename", "kurve.tab");
    click(&w, "But_Sichern");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(contents(in_folder(QStringLiteral("kurve.tab"))), file_of_tables());
    EXPECT_EQ(stored("Filename"), QStringLiteral("kurve.tab"));
    EXPECT_EQ(stored("Path"), native_folder());
    EXPECT_EQ(stored("Drive"), volume());
    EXPECT_EQ(shared().files.g_last_filename, QStringLiteral("kurve.tab"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TableDialogs, AnExistingFileIsReplacedOnlyAfterYes) {
    // The notes.txt cases are typed only, because the save dialog lists nothing but *.tab files
    // and so offers no such entry to click.
    const struct {
        const char* name;
        bool picked; // clicked in the list rather than typed
        PromptAnswer answer;
    } cases[] = {
        {"kurve.tab", false, PromptAnswer::Yes}, {"kurve.tab", false, PromptAnswer::No},
        {"kurve.tab", true, PromptAnswer::Yes},  {"kurve.tab", true, PromptAnswer::No},
        {"notes.txt", false, PromptAnswer::No},  {"notes.txt", false, PromptAnswer::Yes},
    };
    fill_tables();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Puts the old bytes back for each case, as a Yes in the case before has replaced them.
        put(in_folder(name), "old\r\n");
        // None of the cases uses x.tab, so the stored name checked at the end must come from this
        // run and not from here.
        store_place(volume(), native_folder(), QStringLiteral("x.tab"));
        // Drops the box of the case before; otherwise the count of one and the box at index 0
        // would not belong to this case.
        boxes.clear();
        Frm_SaveTabelle w(nullptr);
        activate(&w);
        if (c.picked)
            click_file(place_of(&w), name);
        else
            enter_text(&w, "Txt_Filename", name);
        EXPECT_EQ(name_field(&w), name);
        boxes.answer(c.answer);
        click(&w, "But_Sichern");
        ASSERT_EQ(boxes.shown().size(), 1) << c.name;
        const ShownBox& b = boxes.shown().at(0);
        EXPECT_EQ(b.text, kExists);
        EXPECT_EQ(b.title, QStringLiteral("Speichern"));
        EXPECT_EQ(b.icon, PromptIcon::Question);
        EXPECT_EQ(b.buttons, PromptButtons::YesNo);
        EXPECT_EQ(contents(in_folder(name)),
                  c.answer == PromptAnswer::Yes ? file_of_tables() : QByteArray("old\r\n"))
            << c.name;
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored("Filename"), name) << "the place is kept whatever the answer";
    }
}

TEST_F(TableDialogs, ANameThatCannotBeAFileGivesTheFileErrorAndWritesNothing) {
    // Makes "sub" the name of a folder, so that the case of that name meets something that exists
    // but cannot be written as a file.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    // Nothing, a name with a folder part, a wildcard, an existing folder and mere blanks: each
    // must give exactly one box, and the save dialog closes after it, whereas the open dialog
    // stays.
    for (const char* name : {"", "a/b.tab", "*.tab", "sub", "   "}) {
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        Frm_SaveTabelle w(nullptr);
        activate(&w);
        enter_text(&w, "Txt_Filename", QString::fromLatin1(name));
        click(&w, "But_Sichern");
        ASSERT_EQ(boxes.shown().size(), 1) << name;
        EXPECT_TRUE(boxes.shown().at(0).text.startsWith(kFileError)) << name;
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Dateifehler ..."));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
        EXPECT_FALSE(w.isVisible());
        // QDir::Files leaves the folder sub out of the list, so an empty list means that neither
        // this name nor one before it has left a file.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << name;
    }
}

TEST_F(TableDialogs, EnglishTexts) {
    shared().options.g_language = 2;
    assign_shared_texts(2);
    // The file has to exist, or the overwrite question would not come up.
    put(in_folder(QStringLiteral("k.tab")), "x");
    {
        Frm_SaveTabelle w(nullptr);
        activate(&w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Save as ..."));
        EXPECT_EQ(find_child<QPushButton>(&w, "But_Sichern")->text(), QStringLiteral("&Save"));
        EXPECT_EQ(find_child<QPushButton>(&w, "But_Abbrechen")->text(), QStringLiteral("&Cancel"));
        enter_text(&w, "Txt_Filename", "k.tab");
        boxes.answer(PromptAnswer::Yes);
        click(&w, "But_Sichern");
        EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Datei already exists, overwrite?"));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Save"));
    }
    Frm_SaveTabelle w(nullptr);
    activate(&w);
    // A question mark is refused in a file name just as the star is in the German test.
    enter_text(&w, "Txt_Filename", "a?.tab");
    boxes.answer(PromptAnswer::Ok);
    click(&w, "But_Sichern");
    // The boxes were not cleared after the overwrite question at index 0, so the file error is at
    // index 1.
    EXPECT_TRUE(boxes.shown().at(1).text.startsWith(
        QStringLiteral("Could not open the file correctly. Please verify, if:")));
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("File error ..."));
}

TEST_F(TableDialogs, AClickedFileNamesItselfAndAnotherFolderEmptiesTheName) {
    put(in_folder(QStringLiteral("a.tab")), "x");
    put(in_folder(QStringLiteral("b.txt")), "x");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    Frm_SaveTabelle w(nullptr);
    activate(&w);
    FilePlace* place = place_of(&w);
    // Without this wait the list compared next might not be filled yet.
    ASSERT_TRUE(wait_listed(place, QStringLiteral("a.tab")));
    EXPECT_EQ(place->listed_names(), QStringList{QStringLiteral("a.tab")}) << "only *.tab";

    click_file(place, QStringLiteral("a.tab"));
    EXPECT_EQ(name_field(&w), QStringLiteral("a.tab"));
    // The click alone sets the shared name, before anything is saved.
    EXPECT_EQ(shared().files.g_last_filename, QStringLiteral("a.tab"));
    EXPECT_EQ(place->selected_name(), QStringLiteral("a.tab"));

    // The name picked in the first folder must not carry over to another one, so both the field
    // and the selection become empty. The list is empty too, because sub was just made.
    click_folder(place, in_folder(QStringLiteral("sub")));
    EXPECT_EQ(place->folder(), in_folder(QStringLiteral("sub")));
    EXPECT_EQ(name_field(&w), QString());
    EXPECT_EQ(place->selected_name(), QString());
    EXPECT_TRUE(place->listed_names().isEmpty());

    enter_text(&w, "Txt_Filename", "neu.tab");
    click(&w, "But_Sichern");
    // The tables were not filled in this test, so it checks that something was written to the new
    // folder, not what.
    EXPECT_FALSE(contents(in_folder(QStringLiteral("sub/neu.tab"))).isEmpty());
    EXPECT_EQ(stored("Path"), QDir::toNativeSeparators(in_folder(QStringLiteral("sub"))));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TableDialogs, APlaceThatCannotBeSelectedFallsBackToTheHomeFolder) {
    // Nothing stored, a place on another drive, a missing folder on a good drive, and a good
    // folder on a missing drive. The last two have one good half each, which must not be enough to
    // keep the place.
    const struct {
        QString drive;
        QString path;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("q:"), QStringLiteral("q:\\kurven")},
        {volume(), in_folder(QStringLiteral("gone"))},
        {QStringLiteral("/no/such/drive"), native_folder()},
    };
    for (const auto& c : cases) {
        store_place(c.drive, c.path, QStringLiteral("alt.tab"));
        {
            Frm_SaveTabelle save(nullptr);
            activate(&save);
            EXPECT_EQ(place_of(&save)->folder(), QDir::cleanPath(home.path()));
            // The shared state names the home folder by the texts c: and c:\, so these differ from
            // the folder the dialog really shows.
            EXPECT_EQ(shared().files.g_last_drive, QStringLiteral("c:"));
            EXPECT_EQ(shared().files.g_last_path, QStringLiteral("c:\\"));
            // The save dialog keeps the stored name even though its folder was given up; the open
            // dialog below starts with the pattern *.tab instead.
            EXPECT_EQ(name_field(&save), QStringLiteral("alt.tab"));
            click(&save, "But_Abbrechen");
        }
        Frm_OpenTabelle open(nullptr);
        activate(&open);
        EXPECT_EQ(place_of(&open)->folder(), QDir::cleanPath(home.path()));
        EXPECT_EQ(name_field(&open), QStringLiteral("*.tab"));
        click(&open, "But_Beenden");
        // Leaving stores nothing.
        EXPECT_EQ(stored("Drive"), c.drive);
        EXPECT_EQ(stored("Path"), c.path);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TableDialogs, TheFirstDriveTextsStandForTheHomeFolderAndAreKept) {
    fill_tables();
    store_place(QStringLiteral("c:"), QStringLiteral("c:\\"), QStringLiteral("k.tab"));
    {
        Frm_SaveTabelle w(nullptr);
        activate(&w);
        // No name is typed, so k.tab comes from the stored place.
        click(&w, "But_Sichern");
    }
    EXPECT_EQ(contents(QDir(home.path()).filePath(QStringLiteral("k.tab"))), file_of_tables());
    // The texts go back as they were and not as the real path of the home folder, so the next
    // dialog starts at home again.
    EXPECT_EQ(stored("Drive"), QStringLiteral("c:"));
    EXPECT_EQ(stored("Path"), QStringLiteral("c:\\"));

    // Once the user goes elsewhere, the place is stored as it is here.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("sub")));
    Frm_SaveTabelle w(nullptr);
    activate(&w);
    const QString sub = QDir::cleanPath(QDir(home.path()).filePath(QStringLiteral("sub")));
    click_folder(place_of(&w), sub);
    // The name is still free in sub, so no overwrite question comes, although the home folder
    // already holds a k.tab.
    enter_text(&w, "Txt_Filename", "k.tab");
    click(&w, "But_Sichern");
    EXPECT_EQ(stored("Path"), QDir::toNativeSeparators(sub));
    EXPECT_EQ(stored("Drive"), QStringLiteral("c:")) << "the drive box was not changed";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Starts each test with k.tab on disk and other values in the tables. A test compares with `saved`
// after a load and with `before` when nothing may have changed.
class OpenTable : public TableDialogs {
protected:
    void SetUp() override {
        // Must come first: the lines below need the test folder and the shared tables.
        TableDialogs::SetUp();
        fill_tables();
        ASSERT_TRUE(write_table_file(in_folder(QStringLiteral("k.tab")), tables()));
        // Copied while the tables still hold what was written to k.tab; after the next line it
        // would be too late.
        saved = tables();
        tables() = TableState{};
        // No filled parameter is negative (they run from 0 to 700), so -1 shows a parameter that
        // no load has touched, even parameter 0, whose value in the file is 0.
        tables().g_table_params.fill(-1);
        before = tables();
    }
    void expect_unchanged() {
        EXPECT_EQ(tables().g_table_in, before.g_table_in);
        EXPECT_EQ(tables().g_table_out, before.g_table_out);
        EXPECT_EQ(tables().g_table_params, before.g_table_params);
    }

    TableState saved;
    TableState before;
};

TEST_F(OpenTable, LoadingFillsTheTablesAndReportsALoad) {
    // Set to the opposite of what is expected, so that the false checked below must come from the
    // load.
    shared().exchange.g_open_cancelled = true;
    Frm_OpenTabelle w(nullptr);
    activate(&w);
    EXPECT_EQ(w.objectName(), QStringLiteral("Frm_OpenTabelle"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Auswählen einer Konfigurationsdatei ..."));
    EXPECT_EQ(find_child<QPushButton>(&w, "But_Laden")->text(), QStringLiteral("Datei ö&ffnen"));
    EXPECT_EQ(find_child<QPushButton>(&w, "But_Beenden")->text(), QStringLiteral("&Beenden"));
    enter_text(&w, "Txt_Filename", "k.tab");
    click(&w, "But_Laden");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_EQ(tables().g_table_in, saved.g_table_in);
    EXPECT_EQ(tables().g_table_out, saved.g_table_out);
    EXPECT_EQ(tables().g_table_params, saved.g_table_params);
    // All 101 parameters were in the file; a file without them gives 0, as a later test shows.
    EXPECT_EQ(shared().exchange.g_table_params_read, 101);
    EXPECT_EQ(stored("Filename"), QStringLiteral("k.tab"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OpenTable, ADoubleClickLoadsTheFileAndEveryFileIsListed) {
    put(in_folder(QStringLiteral("notes.txt")), "x");
    Frm_OpenTabelle w(nullptr);
    activate(&w);
    FilePlace* place = place_of(&w);
    // Unlike the save dialog, this one lists files of other endings too.
    ASSERT_TRUE(wait_listed(place, QStringLiteral("notes.txt")));
    ASSERT_TRUE(wait_listed(place, QStringLiteral("k.tab")));
    // The last argument asks for a double click, which loads and closes without But_Laden.
    click_file(place, QStringLiteral("k.tab"), true);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_EQ(tables().g_table_params, saved.g_table_params);
}

TEST_F(OpenTable, LeavingWithoutALoadReportsCancelled) {
    for (const bool closeBox : {false, true}) {
        // Reset for each way of leaving, so that the true checked below is not left over from the
        // first one.
        shared().exchange.g_open_cancelled = false;
        Frm_OpenTabelle w(nullptr);
        activate(&w);
        enter_text(&w, "Txt_Filename", "k.tab");
        if (closeBox)
            w.close();
        else
            click(&w, "But_Beenden");
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(shared().exchange.g_open_cancelled) << closeBox;
        expect_unchanged();
        // A name that was typed but not loaded does not reach the settings.
        EXPECT_EQ(stored("Filename"), QString());
    }
}

TEST_F(OpenTable, AFileThatIsNoTableLoadsNothingSaysWhyAndCountsAsCancelled) {
    QStringList letters = table_file_lines(table_content(saved));
    // Index 3 is point 3, written as 30 and -60. The first number stays good and the second
    // becomes letters, so the message must quote "abc".
    letters[3] = QStringLiteral(" 30 abc ");
    // The 33 points need 66 numbers. Two lines of two numbers give 4 of 66, an empty file gives 0
    // of 66, and the other cases fail for a reason other than the count.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"short.tab", QByteArray(" 1 2 \r\n 3 4 \r\n"), "4 von 66 Zahlen"},
        {"letters.tab", letters.join(QStringLiteral("\r\n")).toLatin1(), "\"abc\""},
        {"empty.tab", QByteArray(), "0 von 66 Zahlen"},
        {"missing.tab", QByteArray(), "nicht gefunden"},
        {"*.tab", QByteArray(), "Bitte wählen Sie eine Datei"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // These two are not created: one must be missing, and the other is the pattern the dialog
        // starts with, not a file.
        if (name != QLatin1String("missing.tab") && name != QLatin1String("*.tab"))
            put(in_folder(name), c.bytes);
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        Frm_OpenTabelle w(nullptr);
        activate(&w);
        enter_text(&w, "Txt_Filename", name);
        click(&w, "But_Laden");
        ASSERT_EQ(boxes.shown().size(), 1) << c.name;
        EXPECT_TRUE(boxes.shown().at(0).text.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << boxes.shown().at(0).text.toStdString();
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Dateifehler ..."));
        expect_unchanged();
        EXPECT_TRUE(w.isVisible()) << "the user may choose another file";
        // The dialog is still open after the error, so it is left by the button before the flag is
        // read.
        click(&w, "But_Beenden");
        EXPECT_TRUE(shared().exchange.g_open_cancelled) << c.name;
    }
}

TEST_F(OpenTable, AFileOfOnlyThePointLinesKeepsTheParameters) {
    shared().exchange.g_table_params_read = 101; // from an earlier file
    // The point lines come first, one for each of the 33 points; the parameters follow and are cut
    // off here.
    const QStringList lines = table_file_lines(table_content(saved)).mid(0, 33);
    // Joined by a bare line feed and with no line end after the last point, so the load must also
    // take a file without carriage returns.
    put(in_folder(QStringLiteral("alt.tab")), lines.join(QStringLiteral("\n")).toLatin1());
    Frm_OpenTabelle w(nullptr);
    activate(&w);
    enter_text(&w, "Txt_Filename", "alt.tab");
    click(&w, "But_Laden");
    EXPECT_FALSE(shared().exchange.g_open_cancelled);
    EXPECT_EQ(tables().g_table_in, saved.g_table_in);
    EXPECT_EQ(tables().g_table_out, saved.g_table_out);
    // Still the -1 of SetUp: missing parameters are neither an error nor set to 0.
    EXPECT_EQ(tables().g_table_params, before.g_table_params);
    // The old 101 must not survive, since this file gave no parameters.
    EXPECT_EQ(shared().exchange.g_table_params_read, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OpenTable, CaptionsByLanguage) {
    // Language 3 is German as well, but its title and load caption differ from those that the
    // first load test expects.
    const struct {
        int language;
        const char *title, *load, *leave;
    } cases[] = {
        {2, "Selection of a configuration file ...", "&Open file", "E&xit"},
        {3, "Laden einer Tabelle ...", "Tabelle &laden", "&Beenden"},
    };
    for (const auto& c : cases) {
        shared().options.g_language = c.language;
        // Never activated: the captions must be right once the window is built, so the language is
        // set before that.
        Frm_OpenTabelle w(nullptr);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(find_child<QPushButton>(&w, "But_Laden")->text(), QString::fromUtf8(c.load));
        EXPECT_EQ(find_child<QPushButton>(&w, "But_Beenden")->text(), QString::fromUtf8(c.leave));
    }
}

} // namespace
