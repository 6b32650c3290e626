#pragma once

#include "link/ascii_frame.h"

#include <QByteArray>
#include <QString>

// What the link shows the user when a transaction fails, and the
// instrument's acknowledgement as it arrives on the line.
inline const QString kTimeoutDe = QStringLiteral("Fehler Timeout Kommunikation");
inline const QString kCorruptDe = QStringLiteral("Fehler Daten Kommunikation korrupt");
inline const QByteArray kAck = kAckFrame;
