#pragma once

#include "common/status_lamp.h"
#include "link/halvik_trace.h"

#include <QPlainTextEdit>
#include <QPointer>

// A window's multi-line trace box: its own lines and, while the window's
// context is the bus's g_form_context, the bus trace; with a lamp, also the
// link state the bus shows (green after an intact frame, red otherwise).
class TraceBox : public QPlainTextEdit, public HalvikTraceSink {
    Q_OBJECT
public:
    explicit TraceBox(QWidget* parent = nullptr);

    void set_lamp(StatusLamp* lamp) { m_lamp = lamp; }

    void setTraceText(const QString& text) override;
    void appendTrace(const QString& text) override; // at the end, CR LF as line ends
    void setLampColour(const QColor& colour) override;

private:
    QPointer<StatusLamp> m_lamp;
};

// The window's box shows the bus trace from now on: it is the sink of
// `context`, and the bus writes to that context.
void show_bus_trace(int context, TraceBox* box);

// The program talks as the bus master (address 1) to the module at 3, the
// bus trace going to `box` (show_bus_trace), and the port is opened; false
// when it did not open (its box has told so). The simulator's mode stays as
// it was set.
bool talk_to_module(int context, TraceBox* box);
