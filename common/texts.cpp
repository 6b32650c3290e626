#include "common/texts.h"

#include "common/shared.h"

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

QString caption(const QString& de, const QString& en) {
    return shared().options.g_language == 2 ? en : de;
}

void assign_shared_texts(int language) {
    if (language != 1 && language != 2)
        return;
    const bool de = language == 1;
    SharedTexts& t = shared().texts;
    t.g_invalid_title = de ? QStringLiteral("Ungültige Eingabe") : QStringLiteral("Invalid entry");
    t.g_adjust_title =
        de ? QStringLiteral("Wert wird angepasst") : QStringLiteral("Adjusting value");
    t.g_txt_no_serial_port = de ? QStringLiteral("Kein aktiver Serialport verfügbar!")
                                : QStringLiteral("No active serial port available!");
    t.g_txt_serial_port_error =
        de ? QStringLiteral("Fehler Serialport") : QStringLiteral("Error serialport");
    t.g_txt_comm_error =
        de ? QStringLiteral("Fehler Kommunikation") : QStringLiteral("Communication error");
    t.g_txt_values_programmed =
        de ? QStringLiteral("Werte programmiert!") : QStringLiteral("Values programmed!");
    t.g_txt_save = de ? QStringLiteral("Speichern") : QStringLiteral("Save");
    t.g_txt_file_exists = de ? QStringLiteral("Datei existiert bereits, überschreiben?")
                             : QStringLiteral("Datei already exists, overwrite?");
}
