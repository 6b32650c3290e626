/*
 * Reads the #include lines of the source tree as text and reports those that cross the folder
 * layering. Both checks, layer against layer and family against family, compare a Place made from
 * the including file's path with one made from the included path. layer_violations drives it: it
 * takes the sorted file list, resolves each include to a path relative to the root and turns that
 * path into a Place. Nothing is kept between calls, so each call walks the folders anew.
 */
#include "support/include_layers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The order is the rule: an index is a rank, and an include breaks the layering when its target's
// index is higher. link (1) may include common (0) but not dialogs (2).
const QStringList kLayers = {QStringLiteral("common"), QStringLiteral("link"),
                             QStringLiteral("dialogs"), QStringLiteral("instruments"),
                             QStringLiteral("app")};
const QString kInstruments = QStringLiteral("instruments");
// The folders below instruments/ that every family builds on; every other
// folder there is a family's.
const QStringList kSharedFolders = {QStringLiteral("main_window"), QStringLiteral("calibration"),
                                    QStringLiteral("settings")};

// Where a file lies: its layer (index into kLayers, -1 outside them) and, below
// instruments/, its folder there ("" for a file directly in instruments/).
struct Place {
    int layer = -1;
    QString folder;
};

// A bare file name has no folder and stays at layer -1. instruments/calibration/a.h gives layer 3
// and folder calibration, while instruments/a.h gives layer 3 and an empty folder, since its
// second part is the file itself.
Place place_of(const QString& relativePath) {
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return {};
    Place p{static_cast<int>(kLayers.indexOf(parts.front())), QString()};
    if (p.layer >= 0 && parts.front() == kInstruments && parts.size() >= 3)
        p.folder = parts[1];
    return p;
}

QStringList layered_files(const QString& root) {
    QStringList files;
    for (const QString& layer : kLayers) {
        QDirIterator it(QDir(root).filePath(layer),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QStringList lines_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// The included file relative to the root: next to the including file when it
// lies there, else as written (the project includes from the source root).
QString resolve(const QString& root, const QString& includer, const QString& included) {
    const QDir dir(root);
    // cleanPath folds the dots: link/a.cpp including ../common/b.h leads to common/b.h below the
    // root, so place_of sees common as the first part.
    const QString beside =
        QDir::cleanPath(QFileInfo(dir.filePath(includer)).absolutePath() + u'/' + included);
    if (QFileInfo::exists(beside))
        return dir.relativeFilePath(beside);
    return QDir::cleanPath(included);
}

// Needs a Place inside the layers, since kLayers is indexed without a check.
QString folder_text(const Place& p) {
    return p.folder.isEmpty() ? kLayers[p.layer] + u'/' : kInstruments + u'/' + p.folder + u'/';
}

} // namespace

QStringList instrument_family_folders(const QString& root) {
    QStringList families;
    const QDir instruments(QDir(root).filePath(kInstruments));
    // Families are read from the disk, so a new folder joins the check without a change here.
    for (const QString& folder : instruments.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!kSharedFolders.contains(folder))
            families << kInstruments + u'/' + folder;
    families.sort();
    return families;
}

QList<LayerViolation> layer_violations(const QString& root) {
    // Only blanks may stand before the directive, so an include behind // does not match. No
    // preprocessor runs: includes in inactive #if branches count too.
    static const QRegularExpression includeLine(
        QStringLiteral(R"(^\s*#\s*include\s*[<"]([^">]+)[">])"));
    const QStringList families = instrument_family_folders(root);
    const auto isFamily = [&families](const Place& p) {
        return !p.folder.isEmpty() && families.contains(kInstruments + u'/' + p.folder);
    };
    QList<LayerViolation> found;
    for (const QString& file : layered_files(root)) {
        const Place from = place_of(file);
        const QStringList lines = lines_of(QDir(root).filePath(file));
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = includeLine.match(lines[i]);
            if (!m.hasMatch())
                continue;
            const QString included = m.captured(1);
            const Place to = place_of(resolve(root, file, included));
            if (to.layer < 0)
                continue; // a library's header
            QString rule;
            if (to.layer > from.layer) {
                rule = QStringLiteral("%1 includes %2: a folder includes only itself and the "
                                      "folders before it (common <- link <- dialogs <- "
                                      "instruments <- app)")
                           .arg(kLayers[from.layer] + u'/', kLayers[to.layer] + u'/');
            } else if (to.layer == from.layer && from.folder != to.folder && isFamily(to)) {
                // Reached only within one layer and for a family target, so includes of shared
                // folders, or of files directly in instruments/, pass. So does an include within
                // the same folder.
                rule = isFamily(from)
                           ? QStringLiteral("the family folder %1 includes another family's "
                                            "folder %2: what both use belongs in a shared folder")
                                 .arg(folder_text(from), folder_text(to))
                           : QStringLiteral("the shared folder %1 includes the family folder %2: "
                                            "shared parts come before the families")
                                 .arg(folder_text(from), folder_text(to));
            }
            if (!rule.isEmpty())
                found.append({file, i + 1, included, rule});
        }
    }
    return found;
}

int layered_file_count(const QString& root) {
    return static_cast<int>(layered_files(root).size());
}
