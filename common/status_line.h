#pragma once

#include "common/qt_forward.h"

#include <QRect>
#include <QString>
#include <QStringList>

// Shows a text in a one-line status field from its start: the value a step
// read, a run's progress, or why a read or a command failed. A text wider
// than the field is painted elided ("…") while the field does not hold the
// focus, and its tooltip shows it whole; the field keeps the whole text (to
// copy, or to read it in the field with the focus).
void show_line(QLineEdit* line, const QString& text);

// Gives a one-line field room for each of `texts` whole: the run texts a
// status field shows, the widest value a field can hold. A status field
// shows longer texts elided.
void make_room(QLineEdit* line, const QStringList& texts);

// The room a field paints its text in, in the field's coordinates.
QRect text_room(const QLineEdit* line);

// Whether the field shows its text elided now.
bool shows_elided(const QLineEdit* line);
