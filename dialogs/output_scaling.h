#pragma once

#include "common/entry_rules.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The analog output of a display instrument spans from the output minimum at
// the start display value to the output maximum at the end display value. These
// are the rules of the dialog that sets the four values, apart from widgets.
// Display values are whole display parts; bits 0-1 of the flags word place the
// decimal point.

int display_decimals(qint32 flags);

// The display range of the instrument's table, from the smaller to the larger
// end: a falling table (first point above the last) covers the same values.
struct DisplaySpan {
    qint64 low = 0;
    qint64 high = 0;
};
DisplaySpan display_span(qint64 firstPoint, qint64 lastPoint);

// The start and end display values as the dialog opens with them: one outside
// the span becomes its low end (start) or its high end (end).
struct DisplayEnds {
    qint64 start = 0;
    qint64 end = 0;
};
DisplayEnds display_ends_within(const DisplaySpan& span, qint64 start, qint64 end);

// An output value as the dialog opens with it (mA): one below 0 or above 20
// becomes `substitute`.
double output_within(double value, double substitute);

// The check of one end of a span whose two ends must differ (the display values,
// the output values): a text that is no number becomes `fallback` silently; the
// range rules then run in turn, each on what the one before left and each with
// its box; a value that comes out equal to the other end goes back to
// `previous`, and only the equality box is told. So the two ends never meet,
// not even through a correction.
struct SpanEndRule {
    QList<NumberRule> ranges; // all with the same decimals
    int decimals = 0;
    double fallback = 0;
    qint64 other = 0;    // the other end, in parts of `decimals`
    qint64 previous = 0; // what the field held before the edit
};

struct SpanEndCheck {
    qint64 parts = 0; // the value that stands, in parts of `decimals`
    QString text;     // what the field shows
    bool equal = false;
    QList<NumberCheck> steps; // the outcome of each range rule in turn
};

SpanEndCheck check_span_end(const QString& text, const SpanEndRule& rule);

// Shows the boxes of a check: the equality box, or each range rule's box.
void tell_span_end(const SpanEndCheck& check, const SpanEndRule& rule, const QString& equalText);
