/*
 * Reads each value from the settings at every call, with the built-in default as fallback. Texts
 * pass through as they are, while guard words are parsed and range-checked first.
 */
#include "common/config.h"

#include "common/settings.h"

namespace Config {

namespace {

const QString kSection = QStringLiteral("Service");

QString value(const char* key, const char* fallback) {
    return settings().get(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

quint16 word(const char* key, quint16 fallback) {
    bool ok = false;
    const QString text = settings().get(kSection, QString::fromLatin1(key)).trimmed();
    // Takes hex with a 0x prefix, otherwise decimal: "0x10" gives 16, "10" gives 10. Hex digits
    // without the prefix fail to parse.
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                       ? text.mid(2).toUInt(&ok, 16)
                       : text.toUInt(&ok, 10);
    // Empty, malformed or too large text yields the fallback. A plain cast would turn 65536 into
    // 0.
    return ok && v <= 0xFFFF ? static_cast<quint16>(v) : fallback;
}

} // namespace

QString service_password() {
    return value("Password", "7");
}

QString access_code(AccessCode which) {
    switch (which) {
    case AccessCode::V6195:
        return value("CodeV6195", "K6195");
    case AccessCode::V5653:
        return value("CodeV5653", "W5653");
    case AccessCode::V5653_V8_22Bit:
        return value("CodeV5653V8_22", "W5653H822");
    case AccessCode::V5653_V8_12Bit:
        return value("CodeV5653V8_12", "W5653H812");
    case AccessCode::V5653_V5:
        return value("CodeV5653V5", "W5653H5");
    case AccessCode::V6307:
        return value("CodeV6307", "L6307");
    }
    // Reached only by a value outside the enumerators; the caller then gets a null string.
    return {};
}

quint16 write_unlock_word() {
    return word("UnlockWord", 0xA55A);
}

quint16 write_unlock_word_6172() {
    return word("UnlockWord6172", 0x6172);
}

} // namespace Config
