#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

// Qt's own texts (standard buttons, the input box, file dialogs, the context
// menus of entry fields) in the program's language. They follow the captions:
// English for language 2, German for every other value (whose windows keep
// their German design captions). Every language change announced through
// language_signal() loads them again. Without Qt's German translation
// installed they stay English, silently.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    QtTranslations();
    ~QtTranslations() override;

    // Loads Qt's texts for the language; true when they are in that language
    // (English always is).
    bool apply(int language);

    // The file of Qt's German texts, or "" when it is not installed.
    static QString german_file();

private:
    std::unique_ptr<QTranslator> m_german;
    bool m_installed = false;
};
