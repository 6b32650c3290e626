#include "common/status_line.h"

#include <QLineEdit>

void show_line(QLineEdit* line, const QString& text) {
    line->setText(text);
    line->setCursorPosition(0);
}
