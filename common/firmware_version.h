#pragma once

#include <QString>
#include <QtGlobal>

// A firmware word as its version, as the instruments encode it in the low 16
// bits: the high byte is the number before the point, the two hexadecimal
// digits of the low byte follow it one after the other, each written in
// decimal: 0x210 gives "2.10", 0xA00 "10.00", 0x21A "2.110".
QString firmware_version_text(qint32 firmware);

// A firmware word as a window's label shows it: `words` and "V" with its
// version ("Firmware: " and 0x210 give "Firmware: V2.10"). While the link
// works offline the word is a demo value (or 0 without a port), no
// instrument's firmware: `words` then stand before "Demo" ("Firmware: Demo").
QString firmware_label_text(const QString& words, qint32 firmware);
