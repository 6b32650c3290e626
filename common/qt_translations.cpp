/*
 * Switches Qt's own texts by installing or removing one German QTranslator in the application. The
 * constructor only subscribes to language changes, so the language already in force needs a direct
 * call of apply().
 */
#include "common/qt_translations.h"

#include "common/shared.h"
#include "common/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations() : m_german(std::make_unique<QTranslator>()) {
    connect(&language_signal(), &LanguageSignal::changed, this,
            [this] { apply(shared().options.g_language); });
}

QtTranslations::~QtTranslations() {
    if (m_installed)
        QCoreApplication::removeTranslator(m_german.get());
}

QString QtTranslations::german_file() {
    // The widgets' texts are all in Qt's base module.
    const QFileInfo file(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                         QStringLiteral("qtbase_de.qm"));
    return file.isReadable() ? file.absoluteFilePath() : QString();
}

bool QtTranslations::apply(int language) {
    const bool german = language != 2;
    // m_installed doubles as "German is active". A failed load leaves it false, so the next call
    // for German tries again.
    if (german == m_installed)
        return true;
    if (!german) {
        QCoreApplication::removeTranslator(m_german.get());
        m_installed = false;
        return true;
    }
    // Loading comes before installing, so a failure here leaves the application's translators as
    // they were.
    const QString file = german_file();
    if (file.isEmpty() || !m_german->load(file))
        return false; // Qt's English texts stay
    m_installed = QCoreApplication::installTranslator(m_german.get());
    return m_installed;
}
