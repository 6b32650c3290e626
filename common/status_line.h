#pragma once

#include <QString>

class QLineEdit;

// Shows a text in a one-line status field from its start.
void show_line(QLineEdit* line, const QString& text);
