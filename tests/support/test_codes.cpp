/*
 * Saves the test codes and the password under "Service" in the settings a test passes in, so
 * store() has to run before the code under test reads them.
 */
#include "support/test_codes.h"

#include "common/settings.h"

void TestCodes::store(Settings& settings) {
    const QString s = QStringLiteral("Service");
    settings.save(s, QStringLiteral("CodeV6195"), v6195);
    settings.save(s, QStringLiteral("CodeV5653"), v5653);
    settings.save(s, QStringLiteral("CodeV5653V8_22"), v5653_v8_22);
    settings.save(s, QStringLiteral("CodeV5653V8_12"), v5653_v8_12);
    settings.save(s, QStringLiteral("CodeV5653V5"), v5653_v5);
    settings.save(s, QStringLiteral("CodeV6307"), v6307);
    settings.save(s, QStringLiteral("Password"), password);
}
