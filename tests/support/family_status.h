#pragma once

#include <QString>

// The status line of an instrument's main window after it asked the
// instrument who it is.
inline const QString kIdentified = QStringLiteral("Kommunikation läuft, Gerät identifiziert");
inline const QString kWrong = QStringLiteral("!!! ACHTUNG !!!, falsches Instrument");
