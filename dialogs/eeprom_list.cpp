/*
 * Formats the EEPROM tool's rows and its parameter-list file, and reads the numbers typed into its
 * fields. Rows hold finished text, so the file shows times and dates exactly as the list does.
 */
#include "dialogs/eeprom_list.h"

#include "common/entry_rules.h"
#include "common/numbers.h"

#include <QLocale>

namespace {

// The user's time of day with seconds, without the time zone the long format
// may carry.
QString time_text(const QTime& time) {
    // A long format such as "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

EepromRow eeprom_row(int address, qint32 value, const QDateTime& when) {
    return {QString::number(address), QString::number(value), time_text(when.time()),
            eeprom_date_text(when.date())};
}

QString eeprom_date_text(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QStringList eeprom_csv_lines(const QList<EepromRow>& rows, const QDate& created) {
    QStringList lines{QStringLiteral("Ausgelesene EEPROM-Werte"), QString(),
                      QStringLiteral("Adresse;Wert;Zeit;Datum")};
    for (const EepromRow& r : rows)
        lines << QStringList{r.address, r.value, r.time, r.date}.join(QLatin1Char(';'));
    // The + binds tighter than <<, so text and date form one line.
    lines << QString() << QStringLiteral("File erstellt am ") + eeprom_date_text(created);
    return lines;
}

std::optional<qint64> eeprom_field_number(const QString& text) {
    const std::optional<double> n = parse_number(text);
    if (!n)
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4.
    return round_half_even(*n);
}
