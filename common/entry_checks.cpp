#include "common/entry_checks.h"

#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool parse(const QString& text, double* out) {
    // Every character can match in one place only. Were a digit free to fall
    // to either of two runs (\d+\.?\d*), a long refused text would be tried
    // at every split, in a time that grows with the square of its length.
    // German technicians type "12,5": the comma is the decimal separator as
    // the point is, never one between thousands.
    static const QRegularExpression grammar(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!grammar.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

} // namespace

bool is_number(const EntryValue& value) {
    if (const auto* n = std::get_if<double>(&value))
        return std::isfinite(*n);
    if (const auto* t = std::get_if<QString>(&value))
        return parse(*t, nullptr);
    return false;
}

double entry_number(const EntryValue& value) {
    if (const auto* n = std::get_if<double>(&value))
        return *n;
    double v = 0.0;
    if (const auto* t = std::get_if<QString>(&value); t && parse(*t, &v))
        return v;
    return 0.0;
}

bool in_range(EntryValue& value, double low, double high) {
    if (!is_number(value))
        return false;
    value = entry_number(value);
    const double v = std::get<double>(value);
    return low <= v && v <= high;
}

qint16 clamp_value(EntryValue& value, double low, double high, double below, double above) {
    if (!is_number(value))
        return -1;
    value = entry_number(value);
    double v = std::get<double>(value);
    if (v < low)
        v = below;
    else if (v > high)
        v = above;
    const qint64 r = round_half_even(v);
    return static_cast<qint16>(std::clamp<qint64>(r, -32768, 32767));
}
