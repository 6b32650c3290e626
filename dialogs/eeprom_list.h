#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// One row of the EEPROM tool's list, as the list shows it.
struct EepromRow {
    QString address; // decimal
    QString value;   // decimal, signed 16-bit
    QString time;    // the user's time format
    QString date;    // the user's short date format
};

EepromRow eeprom_row(int address, qint32 value, const QDateTime& when);
QString eeprom_date_text(const QDate& date);

// The parameter-list file: a title line, an empty line, the header line, one
// ";"-separated line per row, an empty line and the line that dates the file.
QStringList eeprom_csv_lines(const QList<EepromRow>& rows, const QDate& created);

// The whole number a field of the tool holds (a fraction goes to the nearest
// whole number, a half to the even one), or nothing when the text is no number.
std::optional<qint64> eeprom_field_number(const QString& text);
