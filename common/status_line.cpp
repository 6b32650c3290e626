/*
 * Shows a text too wide for its line edit with an ellipsis, while the line edit keeps the whole
 * text. show_line() marks the field and installs an event filter on it, which takes over painting
 * and tooltips as long as shows_elided() holds. text_room() gives the width for that test, for the
 * painting and for make_room(), so they agree on when a text fits.
 */
#include "common/status_line.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace {

// The room QLineEdit keeps round its text inside its contents.
constexpr int kSideMargin = 2;
constexpr int kTopMargin = 1;
// Dynamic property set on a field once it has its filter; without it shows_elided() is false.
const char* const kElides = "dyro_elides";

// Builds the style option by hand, because QLineEdit's own initStyleOption() is protected.
QStyleOptionFrame frame_option(const QLineEdit* line) {
    QStyleOptionFrame option;
    option.initFrom(line);
    option.rect = line->contentsRect();
    option.lineWidth = line->hasFrame()
                           ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (line->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    return option;
}

// Paints a status field whose text is too wide for it elided, and tells the
// whole text in its tooltip.
class ElidedLine : public QObject {
public:
    using QObject::QObject;

protected:
    // The cast relies on show_line() being the one place that installs this filter, and it does so
    // on a line edit. Returning true ends the event, so QLineEdit does not paint its own text over
    // the elided one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* line = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::Paint && shows_elided(line)) {
            paint(line);
            return true;
        }
        if (event->type() == QEvent::ToolTip && shows_elided(line)) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), line->text(), line);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void paint(QLineEdit* line) {
        QPainter painter(line);
        const QStyleOptionFrame option = frame_option(line);
        line->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, line);
        // The text's line where QLineEdit puts it: centred in the contents.
        const QRect room = text_room(line).adjusted(0, -kTopMargin, 0, kTopMargin);
        const QFontMetrics metrics = line->fontMetrics();
        const int height = std::max(metrics.boundingRect(line->text()).height(), metrics.height());
        // An odd pixel left over goes above the text: a room 20 high with a text 15 high starts it
        // 3 pixels down and leaves 2 below.
        const QRect text(room.x(), room.y() + (room.height() - height + 1) / 2, room.width(),
                         height);
        painter.setClipRect(room);
        painter.setPen(line->palette().color(QPalette::Text));
        painter.setFont(line->font());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(line->text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

void show_line(QLineEdit* line, const QString& text) {
    // The property keeps repeated calls from stacking filters. The filter is a child of the line
    // and is deleted with it.
    if (!line->property(kElides).toBool()) {
        line->setProperty(kElides, true);
        line->installEventFilter(new ElidedLine(line));
    }
    line->setText(text);
    // Setting the text leaves the cursor at its end, which would scroll a long text to its tail
    // when QLineEdit paints it.
    line->setCursorPosition(0);
    line->update();
}

void make_room(QLineEdit* line, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, line->fontMetrics().horizontalAdvance(text));
    // What the style, the text margins and the side margins take from the present width. In a
    // field 100 wide with a text room of 92, a text of 150 pixels needs a minimum width of 158.
    // The minimum is raised here but not lowered.
    const int frame = line->width() - text_room(line).width();
    line->setMinimumWidth(std::max(line->minimumWidth(), widest + frame));
}

QRect text_room(const QLineEdit* line) {
    const QStyleOptionFrame option = frame_option(line);
    QRect room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
    room = room.marginsRemoved(line->textMargins());
    return room.adjusted(kSideMargin, kTopMargin, -kSideMargin, -kTopMargin);
}

// With the focus, QLineEdit paints the field itself, so that the cursor and the selection match
// the text on show.
bool shows_elided(const QLineEdit* line) {
    return line->property(kElides).toBool() && !line->hasFocus() &&
           line->fontMetrics().horizontalAdvance(line->text()) > text_room(line).width();
}
