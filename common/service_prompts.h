#pragma once

#include <QString>

// The input box guarding factory calibration and the service menu. True only
// when the service password was typed; a wrong entry is told once, an empty one
// cancels silently. The typed text is not kept.
bool ask_service_password();

// The same box; returns the typed access code unchecked ("" when cancelled).
QString ask_service_code();
