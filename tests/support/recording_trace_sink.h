#pragma once

#include "link/halvik_trace.h"

#include <QList>

// A bus window's trace box and lamp, as the bus wrote them.
class RecordingTraceSink : public HalvikTraceSink {
public:
    void setTraceText(const QString& text) override { trace = text; }
    void appendTrace(const QString& text) override { trace += text; }
    void setLampColour(const QColor& colour) override { lamps.append(colour); }

    QString trace;
    QList<QColor> lamps;
};
