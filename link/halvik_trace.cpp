/*
 * Routes trace text and lamp colours to the sink registered for the form context that is current
 * at the moment of the call. The registry holds plain pointers it does not own, and a write that
 * finds no sink is dropped.
 */
#include "link/halvik_trace.h"

#include "common/shared.h"

#include <map>

namespace {

std::map<int, HalvikTraceSink*>& sinks() {
    static std::map<int, HalvikTraceSink*> registry;
    return registry;
}

HalvikTraceSink* current_sink() {
    const int context = shared().bus.g_form_context;
    if (context != kTraceSensorModule && context != kTraceApplicationBoard &&
        context != kTraceBootloader)
        return nullptr;
    const auto it = sinks().find(context);
    return it == sinks().end() ? nullptr : it->second;
}

} // namespace

HalvikTraceSink::~HalvikTraceSink() {
    unregister_halvik_trace_sink(this);
}

void register_halvik_trace_sink(int context, HalvikTraceSink* sink) {
    // A null sink clears the context, so the map never holds a null pointer.
    if (sink)
        sinks()[context] = sink;
    else
        sinks().erase(context);
}

void unregister_halvik_trace_sink(HalvikTraceSink* sink) {
    // Matches by pointer, not context: a sink loses every context it holds, while one already
    // replaced leaves its successor registered.
    std::erase_if(sinks(), [sink](const auto& entry) { return entry.second == sink; });
}

void halvik_trace_set(const QString& text) {
    if (HalvikTraceSink* sink = current_sink())
        sink->setTraceText(text);
}

void halvik_trace_append(const QString& text) {
    if (HalvikTraceSink* sink = current_sink())
        sink->appendTrace(text);
}

void halvik_lamp(const QColor& colour) {
    if (shared().bus.g_form_context != kTraceApplicationBoard)
        return;
    if (HalvikTraceSink* sink = current_sink())
        sink->setLampColour(colour);
}

QString halvik_trace_chars(QByteArrayView bytes) {
    return QString::fromLatin1(bytes);
}
