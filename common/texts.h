#pragma once

#include <QObject>
#include <QString>

// A text in the program's two languages. Windows that speak one language only
// give one text, which then stands for both.
struct TextPair {
    QString de;
    QString en;

    TextPair() = default;
    TextPair(const char* both) : de(QString::fromUtf8(both)), en(de) {}
    TextPair(const QString& both) : de(both), en(both) {}
    TextPair(const char* german, const char* english)
        : de(QString::fromUtf8(german)), en(QString::fromUtf8(english)) {}
    TextPair(const QString& german, const QString& english) : de(german), en(english) {}

    bool isEmpty() const { return de.isEmpty() && en.isEmpty(); }
    bool operator==(const TextPair&) const = default;
};

// Only languages 1 (German) and 2 (English) have texts; 3 and 4 exist as
// disabled choices of the options window.
bool language_has_texts(int language);

// Picks a text by g_language: 1 German, 2 English, anything else empty (as the
// link's messages are).
QString lang(const QString& de, const QString& en);
QString lang(const TextPair& text);

// Window captions keep their German design text for languages other than 1 or 2.
QString caption(const QString& de, const QString& en);
QString caption(const TextPair& text);

// Assigns every SharedTexts value for a language; languages other than 1 or 2
// assign nothing.
void assign_shared_texts(int language);

// Told whenever the user switched the language, so that open windows re-caption
// themselves.
class LanguageSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};
LanguageSignal& language_signal();
void announce_language_change();
