#pragma once

#include <QString>

// Picks a text by g_language: 1 German, 2 English, anything else empty (as the
// link's messages are).
QString lang(const QString& de, const QString& en);

// Window captions keep their German design text for languages other than 1 or 2.
QString caption(const QString& de, const QString& en);

// Assigns every SharedTexts value for a language; languages other than 1 or 2
// assign nothing.
void assign_shared_texts(int language);
