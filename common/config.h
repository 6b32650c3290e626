#pragma once

#include <QString>
#include <QtGlobal>

// Values the program chooses and never shows: the service password, the access
// codes of the hidden windows and the write-unlock words. Each is read from the
// settings section "Service"; its default is defined once, in config.cpp.
namespace Config {

enum class AccessCode { V6195, V5653, V5653_V8_22Bit, V5653_V8_12Bit, V5653_V5, V6307 };

QString service_password();
QString access_code(AccessCode which);
quint16 write_unlock_word();      // "T8" guard word of every family but the V6172
quint16 write_unlock_word_6172(); // the pH controller's own guard word

} // namespace Config
