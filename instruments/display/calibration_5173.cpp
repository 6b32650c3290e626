/*
 * Holds the V5173 calibration rules as plain functions that keep no state and do no instrument
 * access: replacing words out of range, showing the firmware version and judging serial numbers.
 * Callers pass values in and act on the result themselves.
 */
#include "instruments/display/calibration_5173.h"

#include <algorithm>

std::optional<qint32> repair_5173(int word, qint32 value) {
    using namespace display_words_5173;
    switch (word) {
    case kLimit1:
    case kLimit2:
        // The bounds themselves are accepted. A value outside is replaced by a fixed default, not
        // moved to the nearer bound, so 12000 becomes 0.
        if (value < -1999 || value > 9999)
            return 0;
        break;
    case kHysteresis1:
    case kHysteresis2:
        if (value < 0 || value > 5000)
            return 5;
        break;
    case kFilter:
        if (value < 1 || value > 64)
            return 8;
        break;
    default:
        break;
    }
    return std::nullopt;
}

QString version_text_5173(qint32 firmware) {
    const QString digits = QString::number(firmware & 0xFFFF, 16).toUpper();
    bool decimal = false;
    const int hundredths = digits.toInt(&decimal, 10);
    // A hexadecimal digit above 9 has no decimal reading: show the word as it is.
    if (!decimal)
        return QStringLiteral("0x") + digits;
    const int whole = hundredths / 100;
    QString fraction = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    // Dropping trailing zeros can empty the fraction: 0x150 gives "1.5", 0x200 just "2".
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString head = whole == 0 ? QString() : QString::number(whole);
    if (fraction.isEmpty())
        return whole == 0 ? QStringLiteral("0") : head;
    return head + QLatin1Char('.') + fraction;
}

bool has_serial_5173(qint32 word) {
    return word >= kFirstSerial5173 && word <= kLastSerial5173;
}

SerialProposal propose_serial(const std::optional<QString>& stored) {
    return propose_serial(stored, kFirstSerial5173, kLastSerial5173);
}
