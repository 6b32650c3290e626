#pragma once

#include "link/halvik_trace.h"

#include <QPlainTextEdit>

// A window's multi-line trace box: its own lines and, while the window's
// context is the bus's g_form_context, the bus trace.
class TraceBox : public QPlainTextEdit, public HalvikTraceSink {
    Q_OBJECT
public:
    explicit TraceBox(QWidget* parent = nullptr);

    void setTraceText(const QString& text) override;
    void appendTrace(const QString& text) override; // at the end, CR LF as line ends
};
