/*
 * Lets the user pick a drive, a folder and a file from linked lists, and translates stored drive
 * and path texts to folders and back. Every folder change goes through show_folder, which sets
 * drive box, folder tree and file list together; the handlers for user input call it and then
 * signal the choice. While m_quiet is above zero those handlers ignore changes the code makes
 * itself. The folder model loads in the background, so the chosen folder is scrolled back into
 * view until the user takes over the tree.
 */
#include "dialogs/file_place.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/texts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>
#include <algorithm>

namespace {

// Gives a folder one absolute spelling, without ".." or a trailing slash, so that paths can be
// compared as strings: /home/a/../b/ becomes /home/b.
QString clean_folder(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString volume_of(const QString& folder) {
    const QString root = QStorageInfo(folder).rootPath();
    return root.isEmpty() ? QDir::rootPath() : root;
}

// What the drive box shows for a volume: the drive letter where there is one.
QString drive_display(const QString& volume) {
#ifdef Q_OS_WIN
    if (volume.size() >= 2 && volume.at(1) == QLatin1Char(':'))
        return volume.left(2).toLower();
#endif
    return QDir::toNativeSeparators(volume);
}

// The volume a stored "Drive" text names, or empty.
QString volume_of_drive_text(const QString& text) {
#ifdef Q_OS_WIN
    // Only the letter counts, and any label behind it is dropped: "c: [DATA]" gives "C:/".
    static const QRegularExpression kLetter(QStringLiteral("^\\s*([A-Za-z]):"));
    const QRegularExpressionMatch m = kLetter.match(text);
    return m.hasMatch() ? m.captured(1).toUpper() + QStringLiteral(":/") : QString();
#else
    if (is_first_drive_text(text))
        return volume_of(QDir::homePath());
    const QFileInfo info(text);
    if (text.isEmpty() || info.isRelative() || !info.isDir())
        return {};
    const QString folder = clean_folder(text);
    // Only the root of a volume counts as a drive; a folder inside one gives an empty text.
    return volume_of(folder) == folder ? folder : QString();
#endif
}

} // namespace

std::optional<QString> folder_of_stored_path(const QString& text) {
    QString t = text.trimmed();
#ifdef Q_OS_WIN
    // On Windows "D:" alone means the current folder of that drive and would count as relative, so
    // the slash makes it the root.
    static const QRegularExpression kBareDrive(QStringLiteral("^[A-Za-z]:$"));
    if (kBareDrive.match(t).hasMatch())
        t += QLatin1Char('/');
#else
    // Elsewhere the bare first drive stands for the home folder. "C:\Data" does not match, is a
    // relative name there and gives nothing.
    static const QRegularExpression kFirstDrive(QStringLiteral("^[cC]:[\\\\/]?$"));
    if (kFirstDrive.match(t).hasMatch())
        return QDir::homePath();
#endif
    const QFileInfo info(t);
    if (t.isEmpty() || info.isRelative() || !info.isDir())
        return std::nullopt;
    return clean_folder(t);
}

bool is_first_drive_text(const QString& text) {
    // After the colon only the end or white space may follow: "C:" and "c: [SYSTEM]" match,
    // "C:\Data" does not.
    static const QRegularExpression kFirst(QStringLiteral("^\\s*[cC]:(\\s.*)?$"));
    return kFirst.match(text).hasMatch();
}

bool is_valid_file_name(const QString& name) {
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || kRefused.contains(c); });
}

FilePlace::FilePlace(Controls* ui, const QStringList& patterns, QWidget* parent)
    : QWidget(parent), m_driveBox(ui->combo(QStringLiteral("Dri_Drivebox"))),
      m_folderList(ui->make<QTreeView>(QStringLiteral("Dir_Directorybox"))),
      m_fileList(ui->make<QListView>(QStringLiteral("Fle_Filebox"))), m_grid(new QGridLayout(this)),
      m_folders(new QFileSystemModel(this)), m_files(new QFileSystemModel(this)) {
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folderList->setModel(m_folders);
    m_folderList->setHeaderHidden(true);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_folderList->hideColumn(column);

    m_files->setFilter(QDir::Files);
    m_files->setNameFilters(patterns);
    m_files->setNameFilterDisables(false); // a file that does not match is not listed
    m_fileList->setModel(m_files);
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);

    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(m_fileList, 1, 0);
    // The tree spans rows 0 and 1 of the right column. Rows 0 and 2 of the left one stay free for
    // put_above_files and put_below_files.
    m_grid->addWidget(m_folderList, 0, 1, 2, 1);
    m_grid->addWidget(m_driveBox, 2, 1);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    m_grid->setRowStretch(1, 1);

    fill_drives();

    // The folders load in the background and each listing is sorted after
    // it arrived, which moves the chosen folder down the list: until the user
    // takes the list in hand, every change brings it back into view.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, &FilePlace::keep_revealed);
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, &FilePlace::keep_revealed);
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, &FilePlace::keep_revealed);
    for (QWidget* w : {static_cast<QWidget*>(m_folderList), m_folderList->viewport(),
                       static_cast<QWidget*>(m_folderList->verticalScrollBar()),
                       static_cast<QWidget*>(m_folderList->horizontalScrollBar())})
        w->installEventFilter(this);

    connect(m_driveBox, &QComboBox::activated, this, &FilePlace::drive_activated);
    connect(m_folderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folder_current_changed(current); });
    // A click on the row that is already current changes no current index, so clicked is connected
    // as well. A click on another row can therefore reach the handler twice; the second pass finds
    // the folder already shown.
    connect(m_folderList, &QTreeView::clicked, this, &FilePlace::folder_current_changed);
    const auto clicked = [this](const QModelIndex& index) {
        if (!m_quiet && index.isValid())
            emit file_clicked(m_files->fileName(index));
    };
    // Keyboard moves arrive through currentChanged and repeated clicks through clicked, so one
    // click on a new file may signal the same name twice.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::currentChanged, this, clicked);
    connect(m_fileList, &QListView::clicked, this, clicked);
    connect(m_fileList, &QListView::activated, this, [this](const QModelIndex& index) {
        if (!m_quiet && index.isValid())
            emit file_activated(m_files->fileName(index));
    });
}

void FilePlace::put_above_files(QWidget* widget) {
    m_grid->addWidget(widget, 0, 0);
}

void FilePlace::put_below_files(QWidget* widget) {
    m_grid->addWidget(widget, 2, 0);
}

void FilePlace::fill_drives() {
    QStringList volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && QFileInfo(v.rootPath()).isDir())
            volumes << v.rootPath();
    volumes.removeDuplicates();
    volumes.sort();
    for (const QString& v : volumes)
        m_driveBox->addItem(drive_display(v), v);
}

int FilePlace::drive_index(const QString& volume) {
    int index = m_driveBox->findData(volume);
    if (index < 0) {
        m_driveBox->addItem(drive_display(volume), volume);
        index = m_driveBox->count() - 1;
    }
    return index;
}

QString FilePlace::current_volume() const {
    return m_driveBox->currentData().toString();
}

// Returns false before anything is changed when the folder is missing or unreadable, so callers
// can try another one and the old view stays.
bool FilePlace::show_folder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !QDir(folder).isReadable())
        return false;
    const QString path = clean_folder(folder);
    const QString volume = volume_of(path);

    // A counter and not a flag, because reveal_folder raises it again inside this call; the scope
    // guard lowers it on every way out.
    ++m_quiet;
    const auto loud = qScopeGuard([this] { --m_quiet; });
    m_driveBox->setCurrentIndex(drive_index(volume));

    // Setting the root anew only for another volume keeps the folders the user opened in the tree.
    if (m_folders->rootPath() != volume) {
        m_folders->setRootPath(volume);
        m_folderList->setRootIndex(m_folders->index(volume));
    }
    m_folder = path;
    m_lastFolderOfVolume.insert(volume, path);
    m_revealing = true;
    reveal_folder();

    // setRootPath returns the index of the new folder. The selection is cleared afterwards, so
    // that selected_name does not report a file of the former folder.
    m_fileList->setRootIndex(m_files->setRootPath(path));
    m_fileList->selectionModel()->clear();
    return true;
}

void FilePlace::reveal_folder() {
    if (m_folder.isEmpty())
        return;
    ++m_quiet;
    const auto loud = qScopeGuard([this] { --m_quiet; });
    const QModelIndex here = m_folders->index(m_folder);
    // A row inside a closed parent has no place to scroll to, so all ancestors are opened first.
    for (QModelIndex up = here.parent(); up.isValid(); up = up.parent())
        m_folderList->expand(up);
    m_folderList->expand(here);
    m_folderList->setCurrentIndex(here);
    m_folderList->scrollTo(here, QAbstractItemView::EnsureVisible);
    // A folder that had to be scrolled to stands in the middle, with the
    // folders around it in view.
    if (!m_folderList->viewport()->rect().contains(m_folderList->visualRect(here)))
        m_folderList->scrollTo(here, QAbstractItemView::PositionAtCenter);
}

void FilePlace::keep_revealed() {
    // m_revealing is tested here and again in the queued call, because the user may touch the list
    // in between.
    if (!m_revealing || m_revealQueued)
        return;
    // After the model's own handling of the change, once for a burst of them.
    m_revealQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_revealQueued = false;
            if (m_revealing)
                reveal_folder();
        },
        Qt::QueuedConnection);
}

bool FilePlace::eventFilter(QObject* watched, QEvent* event) {
    // The user's own scrolling, opening or choosing in the folder list ends
    // the bringing back; choosing a folder starts it for that one.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_revealing = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Before the first show the tree may not have its final size, so a scroll done by then can miss;
// it is repeated here.
void FilePlace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_folder();
}

// Both texts must resolve, but the folder alone decides what is shown; the drive text is only
// checked. m_stored is set only on success and keeps the texts with what they resolved to.
bool FilePlace::select_stored(const QString& driveText, const QString& pathText) {
    const QString volume = volume_of_drive_text(driveText);
    if (volume.isEmpty() || !QStorageInfo(volume).isReady())
        return false;
    const std::optional<QString> folder = folder_of_stored_path(pathText);
    if (!folder || !show_folder(*folder))
        return false;
    m_stored = Stored{driveText, pathText, m_folder, volume};
    return true;
}

void FilePlace::select_fallback() {
    if (!select_stored(kFallbackDrive, kFallbackPath))
        show_folder(QDir::homePath());
}

// While the resolved volume is still chosen, the stored text comes back letter for letter: "c:
// [SYSTEM]" is not shortened to "c:".
QString FilePlace::drive_text() const {
    if (m_stored && current_volume() == m_stored->volume)
        return m_stored->driveText;
    return m_driveBox->currentText();
}

QString FilePlace::path_text() const {
    if (m_stored && m_folder == m_stored->folder)
        return m_stored->pathText;
    return QDir::toNativeSeparators(m_folder);
}

QString FilePlace::selected_name() const {
    const QModelIndexList selected = m_fileList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_files->fileName(selected.first());
}

QString FilePlace::file_path(const QString& name) const {
    return QDir(m_folder).filePath(name);
}

// Gives the rows the model has loaded so far; right after a change of folder the list may still be
// short or empty.
QStringList FilePlace::listed_names() const {
    QStringList names;
    const QModelIndex root = m_fileList->rootIndex();
    for (int row = 0; row < m_files->rowCount(root); ++row)
        names << m_files->fileName(m_files->index(row, 0, root));
    return names;
}

void FilePlace::tell_not_ready(const QString& place) {
    prompts().message(caption(QStringLiteral("%1 ist nicht bereit oder kann nicht gelesen werden."),
                              QStringLiteral("%1 is not ready or cannot be read."))
                          .arg(QDir::toNativeSeparators(place)),
                      caption(QStringLiteral("Laufwerk"), QStringLiteral("Drive")),
                      PromptIcon::Exclamation);
}

void FilePlace::drive_activated(int index) {
    if (m_quiet)
        return;
    const QString volume = m_driveBox->itemData(index).toString();
    const QString home = QDir::homePath();
    QString start = m_lastFolderOfVolume.value(volume);
    if (start.isEmpty())
        start = volume_of(home) == volume ? home : volume;
    const QString before = m_folder;
    // The root is tried only when the start folder cannot be shown, for example because it was
    // deleted since.
    if (!QStorageInfo(volume).isReady() || (!show_folder(start) && !show_folder(volume))) {
        tell_not_ready(volume);
        show_folder(before); // the box goes back to the drive the user was on
        return;
    }
    emit folder_chosen();
}

void FilePlace::folder_current_changed(const QModelIndex& index) {
    if (m_quiet || !index.isValid())
        return;
    const QString folder = m_folders->filePath(index);
    // A folder already shown is not loaded again. When a new one cannot be read, m_folder still
    // names the old one, and showing that moves the tree back to it.
    if (clean_folder(folder) != m_folder && !show_folder(folder)) {
        tell_not_ready(folder);
        show_folder(m_folder);
        return;
    }
    // A click on the chosen folder lists it afresh all the same.
    ++m_quiet;
    m_fileList->selectionModel()->clear();
    --m_quiet;
    emit folder_chosen();
}
