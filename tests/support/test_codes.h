#pragma once

#include <QString>

class Settings;

// The service password and the access codes of the tests, stored in a test's
// own settings so that no test depends on the configured defaults.
namespace TestCodes {
inline const QString password = QStringLiteral("sesam");
inline const QString v6195 = QStringLiteral("K1111");
inline const QString v5653 = QStringLiteral("W2222");
inline const QString v5653_v8_22 = QStringLiteral("W2222H822");
inline const QString v5653_v8_12 = QStringLiteral("W2222H812");
inline const QString v5653_v5 = QStringLiteral("W2222H5");
inline const QString v6307 = QStringLiteral("L3333");

void store(Settings& settings);
} // namespace TestCodes
