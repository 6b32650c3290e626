/*
 * Checks the include rules between source folders, first on small made-up trees and then on the
 * project's own sources. A temporary directory is filled with a few headers, and its root goes to
 * the functions that list the family folders and the includes that break a rule. The layers run
 * common, link, dialogs, instruments, app, and an include may not point to a later one; below
 * instruments, a family folder may not include another family's, nor a shared folder a family's.
 * Each made-up tree is built anew from a base that breaks no rule, so a test finds just the
 * violations it adds.
 */
#include "support/include_layers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A source tree of a few files, for the rules on their own.
class FakeTree {
public:
    // The base files must stay free of violations: the tests below expect none, or exactly one,
    // after adding files of their own. A constructor cannot hold a fatal assertion, so an invalid
    // directory is reported with EXPECT and the writes still run.
    FakeTree() {
        EXPECT_TRUE(m_dir.isValid());
        // Two families (each holding a family main window) and the shared folders.
        write("instruments/main_window/family_main_window.h",
              "class FamilyMainWindow : public QDialog {};\n");
        write("instruments/display/display_main_window.h",
              "#include \"instruments/main_window/family_main_window.h\"\n"
              "class DisplayMainWindow : public FamilyMainWindow {};\n");
        write("instruments/conductivity/conductivity_main_window.h",
              "#include \"instruments/main_window/family_main_window.h\"\n"
              "class ConductivityMainWindow\n    : public FamilyMainWindow {\n};\n");
        write("instruments/calibration/calibration_window.h", "#include <QDialog>\n");
        write("instruments/settings/settings_rows.h", "#include \"common/controls.h\"\n");
        write("common/controls.h", "#include <QWidget>\n");
        write("link/link.h", "#include \"common/controls.h\"\n");
        write("dialogs/limit_dialog.h", "#include \"link/link.h\"\n");
        write("app/frm_haupt.h", "#include \"instruments/display/display_main_window.h\"\n");
    }

    // Takes a path relative to the root, creates the missing folders and replaces a file already
    // there. It returns void because ASSERT_TRUE needs that; a failed open marks the test as
    // failed but leaves only this call, and the test goes on. The file is closed when `f` goes out
    // of scope, so its text is on disk before the tree is read.
    void write(const QString& path, const QByteArray& text) {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString root() const { return m_dir.path(); }

private:
    // Deletes the directory with its files on destruction, so root() is of use only while the tree
    // lives.
    QTemporaryDir m_dir;
};

} // namespace

TEST(Layering, FindsTheFamiliesByTheirMainWindows) {
    FakeTree tree;
    // The list comes sorted by name, not in the order the files were written: display is written
    // first and stands second. The shared folders calibration, main_window and settings are left
    // out.
    EXPECT_EQ(instrument_family_folders(tree.root()),
              QStringList({"instruments/conductivity", "instruments/display"}));
}

TEST(Layering, AllowsIncludesOfTheFoldersBeforeAndTheSharedFolders) {
    FakeTree tree;
    tree.write("instruments/display/frm_5173.cpp",
               "#include \"instruments/display/display_main_window.h\"\n"
               "#include \"display_main_window.h\"\n"
               "#include \"instruments/calibration/calibration_window.h\"\n"
               "#include \"instruments/settings/settings_rows.h\"\n"
               "#include \"dialogs/limit_dialog.h\"\n"
               "#include \"link/link.h\"\n"
               "#include <QDialog>\n"
               "#include <gtest/gtest.h>\n");
    // One shared folder may include another.
    tree.write("instruments/settings/settings_fields.h",
               "#include \"instruments/calibration/calibration_window.h\"\n");
    // The app layer may include several families at once.
    tree.write("app/production_windows.cpp",
               "#include \"instruments/conductivity/conductivity_main_window.h\"\n"
               "#include \"instruments/display/display_main_window.h\"\n");
    EXPECT_TRUE(layer_violations(tree.root()).isEmpty());
}

TEST(Layering, ReportsEachBreakingIncludeWithFileLineAndRule) {
    struct Case {
        const char* file;
        const char* include;
        const char* rule; // a piece of the rule it names
    };
    // The type is spelled out because the rows are aggregates, and a bare braced list of braced
    // rows gives the loop no type to deduce.
    for (const Case& c : std::initializer_list<Case>{
             {"common/texts.h", "link/link.h", "common/ includes link/"},
             {"common/texts.cpp", "app/frm_haupt.h", "common/ includes app/"},
             {"link/link.cpp", "dialogs/limit_dialog.h", "link/ includes dialogs/"},
             {"dialogs/limit_dialog.cpp", "instruments/calibration/calibration_window.h",
              "dialogs/ includes instruments/"},
             {"instruments/calibration/output_row.cpp", "app/frm_haupt.h",
              "instruments/ includes app/"},
             {"link/port.cpp", "../dialogs/limit_dialog.h", "link/ includes dialogs/"},
             {"instruments/display/frm_tolmo.cpp",
              "instruments/conductivity/conductivity_main_window.h",
              "the family folder instruments/display/ includes another family's folder "
              "instruments/conductivity/"},
             {"instruments/conductivity/frm_5307.cpp", "../display/display_main_window.h",
              "the family folder instruments/conductivity/ includes another family's folder "
              "instruments/display/"},
             {"instruments/settings/option_choice.cpp",
              "instruments/conductivity/conductivity_main_window.h",
              "the shared folder instruments/settings/ includes the family folder "
              "instruments/conductivity/"},
             {"instruments/main_window/family_main_window.cpp",
              "instruments/display/display_main_window.h",
              "the shared folder instruments/main_window/ includes the family folder "
              "instruments/display/"},
         }) {
        SCOPED_TRACE(c.file);
        // A new tree for each row; with a common one the violations of earlier rows would add up
        // and the count of one would fail from the second row on.
        FakeTree tree;
        tree.write(c.file, QByteArray("#include <QString>\n\n#include \"") + c.include + "\"\n");
        const QList<LayerViolation> found = layer_violations(tree.root());
        // Fatal, since the lines below index found[0]; a failure here also ends the test before
        // the remaining rows.
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].file, QString::fromUtf8(c.file));
        EXPECT_EQ(found[0].line, 3);
        // The include is reported as written: for link/port.cpp that is
        // "../dialogs/limit_dialog.h", while the rule names the resolved folder dialogs/.
        EXPECT_EQ(found[0].included, QString::fromUtf8(c.include));
        EXPECT_TRUE(found[0].rule.contains(QString::fromUtf8(c.rule)))
            << found[0].rule.toStdString();
    }
}

// The project itself: every include of every file below the layer folders.
TEST(Layering, TheSourceTreeKeepsItsLayers) {
    const QString root = QStringLiteral(DYRO_SOURCE_DIR);
    ASSERT_TRUE(QFileInfo::exists(root + "/common/window_registry.h"))
        << "no source tree at " << root.toStdString();
    // Guards against a check that reads nothing and so finds nothing.
    EXPECT_GT(layered_file_count(root), 100);
    EXPECT_TRUE(instrument_family_folders(root).contains("instruments/display"));
    EXPECT_TRUE(instrument_family_folders(root).contains("instruments/conductivity"));

    for (const LayerViolation& v : layer_violations(root)) {
        // Kept in a named string so that the pointer passed on stays valid. The failure is placed
        // at the offending include itself, and the loop goes on, so one run lists them all.
        const std::string path = (root + u'/' + v.file).toStdString();
        ADD_FAILURE_AT(path.c_str(), v.line)
            << v.file.toStdString() << ':' << v.line << ": #include \"" << v.included.toStdString()
            << "\": " << v.rule.toStdString();
    }
}

// A folder below instruments/ is a family's whether or not it holds a family
// main window: only the shared folders may serve them all.
TEST(Layering, EveryFolderButTheSharedOnesIsAFamily) {
    FakeTree tree;
    tree.write("instruments/loadcell/loadcell_calibration.h", "#include <QDialog>\n");
    tree.write("instruments/custom/frm_6459.cpp",
               "#include \"instruments/calibration/calibration_window.h\"\n"
               "#include \"instruments/loadcell/loadcell_calibration.h\"\n");
    // Neither custom nor loadcell holds a main window here, yet both are listed.
    EXPECT_EQ(instrument_family_folders(tree.root()),
              QStringList({"instruments/conductivity", "instruments/custom", "instruments/display",
                           "instruments/loadcell"}));
    const QList<LayerViolation> found = layer_violations(tree.root());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].file, QStringLiteral("instruments/custom/frm_6459.cpp"));
    EXPECT_EQ(found[0].line, 2);
    EXPECT_TRUE(found[0].rule.contains(
        QStringLiteral("the family folder instruments/custom/ includes another family's folder "
                       "instruments/loadcell/")))
        << found[0].rule.toStdString();

    // The project's own folders.
    const QStringList families = instrument_family_folders(QStringLiteral(DYRO_SOURCE_DIR));
    // Renaming or removing one of these folders fails here until the list follows; a new folder
    // missing from both lists goes unnoticed.
    for (const char* folder : {"conductivity", "custom", "display", "isolating", "limitswitch",
                               "loadcell", "modules", "ph", "transducer"})
        EXPECT_TRUE(families.contains(QStringLiteral("instruments/") + QLatin1String(folder)))
            << folder;
    for (const char* shared : {"main_window", "calibration", "settings"})
        EXPECT_FALSE(families.contains(QStringLiteral("instruments/") + QLatin1String(shared)))
            << shared;
}
