#pragma once

#include <QFont>
#include <QLabel>

// Where a control's type differs from its window's: the windows' headings are
// 12 pt, a few read-outs and marks are drawn two or three times as large, some
// captions are bold, and long captions break into lines. Each returns the
// control, so that it is made, styled and placed in one statement.

constexpr int kHeadingPointSize = 12;

template <class W> W* with_point_size(W* control, int points) {
    QFont f = control->font();
    f.setPointSize(points);
    control->setFont(f);
    return control;
}

template <class W> W* as_heading(W* control) {
    return with_point_size(control, kHeadingPointSize);
}

// A font given in pixels (no point size) is scaled in pixels.
template <class W> W* scaled_type(W* control, qreal factor) {
    QFont f = control->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else
        f.setPixelSize(qRound(f.pixelSize() * factor));
    control->setFont(f);
    return control;
}

template <class W> W* in_bold(W* control) {
    QFont f = control->font();
    f.setBold(true);
    control->setFont(f);
    return control;
}

inline QLabel* wrapped(QLabel* label) {
    label->setWordWrap(true);
    return label;
}
