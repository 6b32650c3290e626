#pragma once

#include "support/widgets.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <functional>

// The cells and range options of a curve editor (or chooser) as a user sees
// them: column "Txt_E" or "Txt_A", rows 0 to 32.

inline QLineEdit* cell(QWidget* w, const char* column, int row) {
    return find_child<QLineEdit>(w,
                                 QStringLiteral("%1_%2").arg(QString::fromLatin1(column)).arg(row));
}

inline QStringList column_texts(QWidget* w, const char* column) {
    QStringList t;
    for (int row = 0; row < 33; ++row)
        t << cell(w, column, row)->text();
    return t;
}

// The range options are radio buttons: a control of that name of another
// kind fails the test.
inline bool option_checked(QWidget* w, const char* name) {
    return find_child<QRadioButton>(w, QString::fromUtf8(name))->isChecked();
}

inline void choose_option(QWidget* w, const char* name) {
    find_child<QRadioButton>(w, QString::fromUtf8(name))->click();
}

// The cells of a column as a user leaves them: every text typed, then the
// column checked as one of its cells loses the focus.
inline void type_column(QWidget* w, const char* column, const std::function<QString(int)>& text) {
    for (int row = 1; row < 33; ++row)
        cell(w, column, row)->setText(text(row));
    enter_text(cell(w, column, 0), text(0));
}
