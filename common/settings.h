#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store: values addressed by section and key, every value
// held as text. Booleans are written "True" / "False". A value that holds
// commas (a line setting "9600,N,8,2") reads the same whether the file has it
// quoted or not; every key is read through get().
class Settings {
public:
    explicit Settings(const QString& iniPath);
    ~Settings();

    // The store of this user for the running executable.
    static QString defaultPath();

    bool contains(const QString& section, const QString& key) const;
    QString get(const QString& section, const QString& key, const QString& fallback = {}) const;
    int getInt(const QString& section, const QString& key, int fallback) const;
    bool getBool(const QString& section, const QString& key, bool fallback) const;
    void save(const QString& section, const QString& key, const QString& value);
    void save(const QString& section, const QString& key, int value);
    void saveBool(const QString& section, const QString& key, bool value);
    void sync();

    QString path() const;

private:
    std::unique_ptr<QSettings> m_store;
};

Settings& settings();
void set_settings(Settings* s); // not owned
