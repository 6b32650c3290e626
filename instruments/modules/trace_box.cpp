#include "instruments/modules/trace_box.h"

#include "common/status_lamp.h"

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
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown(text));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TraceBox::setLampColour(const QColor& colour) {
    if (!m_lamp)
        return;
    const bool lit = colour == kLampGreen;
    if (!lit)
        m_lamp->set_dark_color(colour);
    m_lamp->set_lit(lit);
}
