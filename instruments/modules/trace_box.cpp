/*
 * Shows trace text and the link state in a window, and routes the bus trace to that window's box.
 * talk_to_module() sets the addresses and the trace target before it opens the port, so that
 * whatever the opening traces already has its box.
 */
#include "instruments/modules/trace_box.h"

#include "common/shared.h"
#include "common/status_lamp.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

QString shown(QString text) {
    return text.replace(kTraceNewLine, QStringLiteral("\n"));
}

} // namespace

TraceBox::TraceBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TraceBox::setTraceText(const QString& text) {
    setPlainText(shown(text));
}

void TraceBox::appendTrace(const QString& text) {
    // A cursor of its own leaves the user's cursor and selection alone, and insertText() adds no
    // line break, so partial lines join up.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown(text));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TraceBox::setLampColour(const QColor& colour) {
    if (!m_lamp)
        return;
    // Any colour but green becomes the lamp's dark colour before the lamp is switched off.
    const bool lit = colour == kLampGreen;
    if (!lit)
        m_lamp->set_dark_color(colour);
    m_lamp->set_lit(lit);
}

void show_bus_trace(int context, TraceBox* box) {
    register_halvik_trace_sink(context, box);
    shared().bus.g_form_context = context;
}

bool talk_to_module(int context, TraceBox* box) {
    BusState& bus = shared().bus;
    bus.g_halvik_own_address = kHalvikMaster;
    bus.g_halvik_peer_address = kHalvikModule;
    show_bus_trace(context, box);
    return open_halvik_port();
}
