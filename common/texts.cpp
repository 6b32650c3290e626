/*
 * Chooses between German (language 1) and English (language 2) texts. lang() and caption() look at
 * the shared option on each call, while assign_shared_texts() stores its picks in the shared state
 * until it is called again. For another language number lang() gives an empty string, whereas
 * caption() falls back to German.
 */
#include "common/texts.h"

#include "common/shared.h"

bool language_has_texts(int language) {
    return language == 1 || language == 2;
}

QString lang(const QString& de, const QString& en) {
    switch (shared().options.g_language) {
    case 1:
        return de;
    case 2:
        return en;
    default:
        return {};
    }
}

QString lang(const TextPair& text) {
    return lang(text.de, text.en);
}

QString caption(const QString& de, const QString& en) {
    return shared().options.g_language == 2 ? en : de;
}

QString caption(const TextPair& text) {
    return caption(text.de, text.en);
}

// A language without texts leaves the earlier picks in place. The function neither sets g_language
// nor announces the change; both are up to the caller.
void assign_shared_texts(int language) {
    if (!language_has_texts(language))
        return;
    const auto pick = [language](const char* de, const char* en) {
        return QString::fromUtf8(language == 1 ? de : en);
    };
    SharedTexts& t = shared().texts;
    t.g_invalid_title = pick("Ungültige Eingabe", "Invalid entry");
    t.g_adjust_title = pick("Wert wird angepasst", "Adjusting value");
    t.g_txt_no_serial_port =
        pick("Kein aktiver Serialport verfügbar!", "No active serial port available!");
    t.g_txt_serial_port_error = pick("Fehler Serialport", "Error serialport");
    t.g_txt_comm_error = pick("Fehler Kommunikation", "Communication error");
    t.g_txt_values_programmed = pick("Werte programmiert!", "Values programmed!");
    t.g_txt_save = pick("Speichern", "Save");
    t.g_txt_file_exists =
        pick("Datei existiert bereits, überschreiben?", "Datei already exists, overwrite?");
}

// Built on first use, so a receiver can connect however early it is created.
LanguageSignal& language_signal() {
    static LanguageSignal instance;
    return instance;
}

// The signal is emitted without the new language, so g_language and the shared texts must be set
// before this call for receivers that read them.
void announce_language_change() {
    emit language_signal().changed();
}
