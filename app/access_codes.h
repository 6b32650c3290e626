#pragma once

#include "common/config.h"

#include <QString>
#include <QStringList>
#include <optional>

// The code box of the main window: which hidden window a typed access code opens.

// The spellings accepted for a configured code: upper and lower case, and for
// the codes with a suffix also the first letter alone in upper case.
QStringList access_code_variants(const QString& code, bool withSuffix);

// The code the typed text matches exactly (case-sensitive, no trimming), in the
// order the code box compares them.
std::optional<Config::AccessCode> match_access_code(const QString& typed);

// The window an access code opens, and whether the code box shows it modeless.
QString access_code_window(Config::AccessCode code);
bool access_code_modeless(Config::AccessCode code);
