#pragma once

#include "common/qt_forward.h"

#include <QFont>
#include <QList>
#include <QString>
#include <array>
#include <utility>

class Controls;

// The controls the special-range windows of both generations share, made in
// their tab order: the input and output headings, the four value fields with
// their "bis" labels, the input kinds and output options, the range line, the
// program and exit buttons and the limit tick box (which keeps
// g_limit_output). The windows connect the options and buttons, set their own
// starting texts and place what follows row 4.
struct SpecialRangeControls {
    // An input kind: its option's name and caption, by SignalKind - 1.
    struct Kind {
        const char* option;
        const char* caption;
    };

    SpecialRangeControls(Controls* ui, const QList<Kind>& kinds);

    // Each value field with the shared text its accepted entry goes to.
    std::array<std::pair<QLineEdit*, QString*>, 4> values() const;
    // Rows 0 to 4: headings, value fields beside their option frames, the
    // range line and the program button.
    void place_rows(QGridLayout* grid) const;

    QLabel* input;
    QLabel* output;
    QLineEdit* Txt_WertUE;
    QLineEdit* Txt_WertOE;
    QLineEdit* Txt_WertUA;
    QLineEdit* Txt_WertOA;
    QLabel* to0;
    QLabel* to1;
    QGroupBox* kindFrame;
    QList<QRadioButton*> kinds; // by SignalKind - 1
    QGroupBox* outputFrame;
    QRadioButton* Opt_VA;
    QRadioButton* Opt_mAA;
    QLabel* rangeLabel;
    QLineEdit* Txt_Bereichsanzeige;
    QPushButton* But_Programmieren;
    QPushButton* exit;
    QCheckBox* Chk_Limit;
};
