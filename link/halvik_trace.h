#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QString>

// Where the bus writes its trace: the trace box (and, for the application
// board, the lamp) of the bus window selected by g_form_context. A window
// registers itself for its context; the sink unregisters itself when it is
// destroyed, so the bus never writes into a window that has closed.
class HalvikTraceSink {
public:
    HalvikTraceSink() = default;
    HalvikTraceSink(const HalvikTraceSink&) = delete;
    HalvikTraceSink& operator=(const HalvikTraceSink&) = delete;
    virtual ~HalvikTraceSink();

    virtual void setTraceText(const QString& text) = 0;
    virtual void appendTrace(const QString& text) = 0;
    virtual void setLampColour(const QColor& colour) { Q_UNUSED(colour); }
};

// Trace contexts of the bus windows.
inline constexpr int kTraceSensorModule = 10;     // RS485 sensor-module window
inline constexpr int kTraceApplicationBoard = 11; // the only one with a lamp
inline constexpr int kTraceBootloader = 12;

inline const QColor kLampRed{255, 0, 0};
inline const QColor kLampGreen{0, 0xC0, 0};

// One sink per context; registering again replaces the earlier one.
void register_halvik_trace_sink(int context, HalvikTraceSink* sink);
void unregister_halvik_trace_sink(HalvikTraceSink* sink);

// Write to the sink of the current g_form_context, if it selects an open window.
void halvik_trace_set(const QString& text);
void halvik_trace_append(const QString& text);
void halvik_lamp(const QColor& colour); // context 11 only

// Bytes as the trace shows them: one character per byte.
QString halvik_trace_chars(QByteArrayView bytes);
inline const QString kTraceNewLine = QStringLiteral("\r\n");
