/*
 * Keeps settings as text in an INI file through QSettings, each under "section/key". getInt() and
 * getBool() parse what get() returns, and the typed writers turn their value into text and end in
 * the string save(), so both directions share one format. settings() hands out the store in use,
 * which set_settings() can replace.
 */
#include "common/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

Settings* g_settings = nullptr;

QString full_key(const QString& section, const QString& key) {
    return section + '/' + key;
}

} // namespace

// The default store is built only by the first call that finds none set. It takes its path from
// the application object, so that has to exist by then.
Settings& settings() {
    if (!g_settings) {
        static Settings fallback(Settings::defaultPath());
        g_settings = &fallback;
    }
    return *g_settings;
}

// The store must outlive its use through settings(). Passing null makes the next settings() call
// go back to the default store.
void set_settings(Settings* s) {
    g_settings = s;
}

Settings::Settings(const QString& iniPath)
    : m_store(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
Settings::~Settings() = default;

// An executable "foo.exe" gives "foo/foo.ini" below the user's configuration folder.
QString Settings::defaultPath() {
    QString app = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (app.isEmpty())
        app = QStringLiteral("dyro");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + '/' + app + '/' + app + QStringLiteral(".ini");
}

bool Settings::contains(const QString& section, const QString& key) const {
    return m_store->contains(full_key(section, key));
}

QString Settings::get(const QString& section, const QString& key, const QString& fallback) const {
    const QVariant v = m_store->value(full_key(section, key));
    if (!v.isValid())
        return fallback;
    // A value written by hand without quotes and holding commas (a line
    // setting "9600,N,8,2") comes from the file as its parts: it reads as the
    // text it was, as the quoted form does.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Reads the text as a double, so a fraction is accepted and cut toward zero: "12.7" gives 12 and
// "-12.7" gives -12. The range is tested before the cast, because converting a double beyond the
// range of int is undefined. A missing key reads as empty text, which is no number and gives the
// fallback.
int Settings::getInt(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const double v = get(section, key).trimmed().toDouble(&ok);
    if (!ok || v < -2147483648.0 || v > 2147483647.0)
        return fallback;
    return static_cast<int>(v);
}

// The words are tried first, in any letter case, then a whole number: "0" is false and "-1" is
// true. Other text, or a missing key, gives the fallback.
bool Settings::getBool(const QString& section, const QString& key, bool fallback) const {
    const QString v = get(section, key).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : fallback;
}

void Settings::save(const QString& section, const QString& key, const QString& value) {
    m_store->setValue(full_key(section, key), value);
}

void Settings::save(const QString& section, const QString& key, int value) {
    save(section, key, QString::number(value));
}

void Settings::saveBool(const QString& section, const QString& key, bool value) {
    save(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Settings::sync() {
    m_store->sync();
}

QString Settings::path() const {
    return m_store->fileName();
}
