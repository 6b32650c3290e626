/*
 * Converts meter words into the values the windows show and typed text into values for words, and
 * prepares the shared limit dialog. read_meter_limits reads words itself and leaves its result in
 * shared().limits; the other functions return theirs. range_entry_as_typed compares against
 * range_entry, so the two cannot disagree about what is kept.
 */
#include "instruments/ph/meter_values.h"

#include "common/entry_checks.h"
#include "common/entry_rules.h"
#include "common/firmware_version.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "instruments/ph/meter_words.h"
#include "instruments/settings/settings_fields.h"
#include "link/word_read.h"

#include <QRegularExpression>
#include <algorithm>

QString meter_firmware_text(qint32 firmware) {
    return firmware_label_text(QStringLiteral("Firmware: "), firmware);
}

SettingsField::Rule meter_temperature_rule() {
    SettingsField::Rule r = temperature_rule();
    r.low = -10.0;
    r.high = 150.0;
    r.lowText = QStringLiteral("-10.0");
    r.highText = QStringLiteral("150.0");
    return r;
}

double loaded_meter_temperature(qint32 word) {
    // The bounds are in word units and match meter_temperature_rule x 10: a word of 1600 is cut to
    // 1500 and shown as 150.0.
    return loaded_value(word, -100, 1500, 10.0);
}

bool meter_reports_measured_value(qint32 firmware) {
    return firmware >= 0x102 && firmware <= 0x999;
}

qint32 range_entry(const QString& text, int low, int high) {
    // Only the number the text starts with counts ("12 mV" is 12, "12,5" is
    // 12.5 as every number field reads it); a text that starts with none is 0.
    static const QRegularExpression start(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = start.match(text);
    EntryValue value = m.hasMatch() ? EntryValue(m.captured(0)) : EntryValue(0.0);
    if (!is_number(value)) // an exponent beyond any number
        value = 0.0;
    return clamp_value(value, low, high, low, high);
}

bool range_entry_as_typed(const QString& text, int low, int high) {
    const std::optional<double> typed = parse_number(text.trimmed());
    // "12.5" gives false because range_entry keeps 12, and 2000 with a `high` of 1000 gives false
    // because 1000 is kept.
    return typed && *typed == range_entry(text, low, high);
}

qint32 whole_ph(qint32 word) {
    // Dividing by 100.0 keeps the half for the rounding: 750 is 7.5 and becomes 8, 650 is 6.5 and
    // becomes 6.
    return static_cast<qint32>(round_half_even(word / 100.0));
}

QList<SetupWord> setup_reset_5294() {
    using namespace meter_words_5294;
    // 0x60 sets bits 5 and 6, manual temperature and 4...20 mA; bits 0 and 7 stay clear for pH and
    // 0...14 pH.
    return {{kFlags, 0x60},   {kManualTemperature, 250}, {kLimitPh1, 800},
            {kLimitPh2, 600}, {kLimitMv1, 143},          {kLimitMv2, -143},
            {kPh7, 0},        {kMvPerPh, 1000},          {kIsotherm, 700}};
}

void read_meter_limits(const MeterLimits& limits) {
    LimitDialogContext& c = shared().limits;
    c.g_device_type = 5294;
    c.g_limit_millivolts = limits.millivolts;
    c.g_limit_lower = limits.lower();
    c.g_limit_upper = limits.upper();
    c.g_limit_hyst1 = 5;
    c.g_limit_hyst2 = 5;
    c.g_hysteresis_locked = true;
    // The flags word is word 1 of both generations.
    c.set_word_numbers(1, limits.limit1Word, limits.limit2Word);
    c.g_contact_response_time_addr = 0;
    // Clamps to the bounds in the context, so those must be set before the first read: in pH mode
    // the demo value 2345 becomes 1400.
    const auto read = [&c](int word, qint32 demo, qint32& into) {
        if (const auto v = read_word_value(word, demo, ReadFailure::box(PromptIcon::None)))
            into = std::clamp(*v, c.g_limit_lower, c.g_limit_upper);
    };
    read(limits.limit1Word, 1234, c.g_limit1);
    read(limits.limit2Word, 2345, c.g_limit2);
}
