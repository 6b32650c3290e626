#include "common/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace {

// Share of the screen's width that a box may take to keep its lines whole.
constexpr int kScreenSharePercent = 95;
// Room between a button's name and the explanation after its TABs.
constexpr int kColumnGapPx = 12;

QString title_or_program(const QString& title) {
    return title.isEmpty() ? QtPrompts::program_title() : title;
}

QString html_cell(const QString& text) {
    return text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped();
}

QString html_paragraph(const QStringList& lines, qsizetype from, qsizetype to) {
    if (from > to)
        return {};
    QStringList cells;
    for (qsizetype i = from; i <= to; ++i)
        cells << html_cell(lines.at(i));
    return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") +
           cells.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// The lines as rich text in which the lines from the first to the last that
// holds a TAB form a table: a button's name in the first column, what follows
// the TABs in the second, so that it lines up whatever the font.
QString as_columns(const QStringList& lines) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QLatin1Char('\t')))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    const QString cellStyle = QStringLiteral(" style=\"white-space:pre-wrap\"");
    QString html = html_paragraph(lines, 0, first - 1);
    html += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    for (qsizetype i = first; i <= last; ++i) {
        const QString& line = lines.at(i);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            html += QStringLiteral("<tr><td colspan=\"2\"") + cellStyle + QLatin1Char('>') +
                    html_cell(line) + QStringLiteral("</td></tr>");
            continue;
        }
        qsizetype rest = tab;
        while (rest < line.size() && line.at(rest) == QLatin1Char('\t'))
            ++rest;
        QString after = line.mid(rest);
        after.replace(QLatin1Char('\t'), QLatin1Char(' '));
        html += QStringLiteral("<tr><td style=\"white-space:pre-wrap; padding-right:%1px\">")
                    .arg(kColumnGapPx) +
                html_cell(line.left(tab)) + QStringLiteral("</td><td") + cellStyle +
                QLatin1Char('>') + html_cell(after) + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table>");
    html += html_paragraph(lines, last + 1, lines.size() - 1);
    return html;
}

// A message box that shows a text of several lines with each line whole. Qt
// wraps every text wider than its own fixed limit whenever it lays the box
// out; this box widens itself to its lines after each such layout instead, up
// to a share of the screen, and only a text wider than that wraps there.
class LinedBox : public QMessageBox {
public:
    LinedBox(QWidget* parent, bool keepLines) : QMessageBox(parent), m_keepLines(keepLines) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // Qt sizes the box here
        keep_lines_whole();
        keep_on_screen();
    }

    bool event(QEvent* event) override {
        const bool done = QMessageBox::event(event); // and here again
        if (event->type() == QEvent::LayoutRequest && isVisible()) {
            keep_lines_whole();
            keep_on_screen();
        }
        return done;
    }

private:
    void keep_lines_whole() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QLayout* grid = layout();
        if (!m_keepLines || !label || !grid)
            return;
        const QScreen* where = screen();
        const int room =
            where ? where->availableGeometry().width() * kScreenSharePercent / 100 : width();
        label->setWordWrap(false);
        grid->activate();
        int w = std::max(width(), grid->totalMinimumSize().width());
        if (w > room) {
            label->setWordWrap(true);
            w = std::max(room, width());
            grid->activate();
        }
        const int h = grid->hasHeightForWidth() ? grid->totalHeightForWidth(w)
                                                : grid->totalMinimumSize().height();
        if (size() != QSize(w, h)) {
            const QPoint centre = geometry().center();
            setFixedSize(w, h);
            move(centre - QPoint(w / 2, h / 2));
        }
        // The label's changes asked for another layout, which would wrap the
        // lines again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    // Centred on a window near the screen's edge, and widened about its
    // centre, a box would reach past that edge.
    void keep_on_screen() {
        const QScreen* where = screen();
        if (!where)
            return;
        const QRect frame = frameGeometry();
        const QRect placed = QtPrompts::kept_on_screen(frame, where->availableGeometry());
        if (placed.topLeft() != frame.topLeft())
            move(placed.topLeft());
    }

    bool m_keepLines;
};

QWidget* dialog_parent() {
    return QApplication::activeWindow();
}

// A box shown while a run holds the hourglass gets the normal pointer, so
// that the user sees the box waits for them.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr) {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

} // namespace

QStringList QtPrompts::box_lines(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r| {10,}"));
    return text.split(lineEnd);
}

QRect QtPrompts::kept_on_screen(const QRect& box, const QRect& screen) {
    const auto axis = [](int start, int length, int first, int room) {
        if (length >= room)
            return first;
        return std::clamp(start, first, first + room - length);
    };
    return {axis(box.x(), box.width(), screen.x(), screen.width()),
            axis(box.y(), box.height(), screen.y(), screen.height()), box.width(), box.height()};
}

QString QtPrompts::program_title() {
    return QStringLiteral("Dyro");
}

PromptAnswer QtPrompts::message(const QString& text, const QString& title, PromptIcon icon,
                                PromptButtons buttons) {
    const ArrowWhileAsking arrow;
    const QStringList lines = box_lines(text);
    LinedBox box(dialog_parent(), lines.size() > 1);
    if (text.contains(QLatin1Char('\t'))) {
        box.setTextFormat(Qt::RichText);
        box.setText(as_columns(lines));
    } else {
        box.setTextFormat(Qt::PlainText);
        box.setText(lines.join(QLatin1Char('\n')));
    }
    box.setWindowTitle(title_or_program(title));
    switch (icon) {
    case PromptIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoDefaultNo
                   ? PromptAnswer::No
                   : PromptAnswer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText, bool masked) {
    const ArrowWhileAsking arrow;
    bool ok = false;
    const QString text = QInputDialog::getText(
        dialog_parent(), title_or_program(title), box_lines(prompt).join(QLatin1Char('\n')),
        masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::openFileName(const QString& title, const QString& dir, const QString& filter) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getOpenFileName(dialog_parent(), title_or_program(title), dir, filter);
}

QString QtPrompts::saveFileName(const QString& title, const QString& dir, const QString& filter) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getSaveFileName(dialog_parent(), title_or_program(title), dir, filter);
}
