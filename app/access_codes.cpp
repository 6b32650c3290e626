/*
 * Turns a typed access code into the window it opens. One table ties each code to its spelling
 * rule, window name and modality; matching walks the table from the top and returns the first hit,
 * and both window queries look up the same table with the code found. The spellings come from the
 * configuration, so a code left empty there cannot be matched.
 */
#include "app/access_codes.h"

using Config::AccessCode;

namespace {

struct CodeEntry {
    AccessCode code;
    bool withSuffix;
    const char* window;
    bool modeless;
};

// The order in which the code box compares the codes.
constexpr CodeEntry kCodes[] = {
    {AccessCode::V6195, false, "Frm_6195_initialisieren", false},
    {AccessCode::V5653, false, "Frm_5653Waegezelle", true},
    {AccessCode::V5653_V8_22Bit, true, "Frm_5653Init_V8_22Bit", false},
    {AccessCode::V5653_V8_12Bit, true, "Frm_5653Init_V8_12Bit", false},
    {AccessCode::V5653_V5, true, "Frm_5653Init_V5", false},
    {AccessCode::V6307, false, "Frm_6307Initialisieren", false},
};

const CodeEntry& entry(AccessCode code) {
    for (const CodeEntry& e : kCodes)
        if (e.code == code)
            return e;
    // A code without a row gets the first row's window, so a new enumerator needs its own row in
    // kCodes.
    return kCodes[0];
}

} // namespace

// "aBc" with the suffix gives ABC, abc and Abc; "123" gives one entry, as its spellings coincide.
QStringList access_code_variants(const QString& code, bool withSuffix) {
    QStringList variants{code.toUpper(), code.toLower()};
    if (withSuffix && !code.isEmpty())
        variants << code.left(1).toUpper() + code.mid(1).toLower();
    variants.removeDuplicates();
    return variants;
}

std::optional<AccessCode> match_access_code(const QString& typed) {
    if (typed.isEmpty())
        return std::nullopt;
    for (const CodeEntry& e : kCodes) {
        const QString code = Config::access_code(e.code);
        if (code.isEmpty())
            continue;
        if (access_code_variants(code, e.withSuffix).contains(typed, Qt::CaseSensitive))
            return e.code;
    }
    return std::nullopt;
}

QString access_code_window(AccessCode code) {
    return QString::fromLatin1(entry(code).window);
}

bool access_code_modeless(AccessCode code) {
    return entry(code).modeless;
}
