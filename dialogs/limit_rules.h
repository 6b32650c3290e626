#pragma once

#include "common/entry_rules.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The rules of the limit-contact dialogs apart from their widgets: decimals,
// display bounds, the checks of the limit and hysteresis fields, the
// response-time bar and the inversion bits of the flags word.

// Frm_Grenzwerte knows its instruments by decimal model number, Frm_Grenzwerte32
// by identity word.
enum class LimitWords { Bits16, Bits32 };

// Decimals of the display values: the pH meters' mV mode shows whole numbers
// and pH two decimals (the mode as `millivolts` says, else bit 0 of the flags
// word); the V6307 takes them from its conductivity range (bits 4-6 of the
// option word); every other instrument from bits 0-1 of the flags word.
int limit_decimals(LimitWords words, qint32 deviceType, qint32 configWord, qint32 optionWord,
                   std::optional<bool> millivolts = std::nullopt);
int conductivity_range_decimals(int rangeCode);

// The contact response time exists on the display instruments with firmware
// V1.07 to V9.00.
bool firmware_has_response_time(qint32 firmware);
bool shows_response_time(LimitWords words, qint32 deviceType, qint32 firmware);

// Position of the response-time bar (0 to 6) for a time: a time outside 1..64
// counts as 4, any other becomes the nearest power of two on the logarithmic
// scale (3 -> 4, 6 -> 8, 48 -> 64).
int response_time_position(qint32 time);
inline qint32 response_time_at(int position) {
    return qint32{1} << position;
}

// Bits 8-11 of the flags word: LED 1, LED 2, relay 1, relay 2 inverted.
struct ContactInversion {
    bool led1 = false;
    bool led2 = false;
    bool relay1 = false;
    bool relay2 = false;
    bool operator==(const ContactInversion&) const = default;
};
ContactInversion contact_inversion(qint32 configWord);
// The flags word with bits 8-11 set from `inversion`; every other bit kept.
qint32 with_contact_inversion(qint32 configWord, const ContactInversion& inversion);

// The range of a dialog: its ends in display parts and the decimals that
// place the point. Display values are parts / 10^decimals.
struct LimitScale {
    int decimals = 0;
    qint32 lower = 0; // may be the larger end
    qint32 upper = 0;

    double scale() const;
    double lower_bound() const; // lower / scale
    double upper_bound() const;
    double smallest_hysteresis() const; // one display part
    double largest_hysteresis() const;  // half the span
    QString shown(qint64 parts) const;  // parts with the dialog's decimals
};

// The texts of one field's boxes; the numbers of the interval are put between
// invalid + joiner + end.
struct LimitFieldTexts {
    QString invalid;
    QString joiner;
    QString end;
    QString below;
    QString above;
    QString invalidTitle;
    QString adjustTitle;
};

// A limit stays within the range (in either order); a text that is no number
// becomes the lower end. A hysteresis lies from one display part to half the
// span, both ends tested on the typed number; a text that is no number becomes
// one display part. Both store the value as parts rounded half to even and
// show those parts, so the field shows exactly what is written.
NumberRule limit_rule(const LimitScale& scale, const LimitFieldTexts& texts);
NumberRule hysteresis_rule(const LimitScale& scale, const LimitFieldTexts& texts);

// A checked value as the context keeps it.
qint32 stored_parts(const NumberCheck& check);
