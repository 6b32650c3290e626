/*
 * Measures the contrast of captions on a picture of the painted window, so it judges the colours
 * that reach the screen, not those a palette or style sheet promises. captions() finds the
 * rectangle each text occupies, and texts_are_readable() counts the colours inside it, picks
 * background and text from the counts and gathers every failing caption into one message.
 */
#include "support/readable_texts.h"

#include "common/back_color.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace {

// A control that shows text, with the rectangle to look for it in. The pointer is not owned and
// serves only to name the control in a failure.
struct Caption {
    QWidget* control;
    QRect room; // in the window's coordinates
};

// mapTo() needs the window to be an ancestor of the control, which holds because captions() passes
// only its descendants.
QRect in_window(QWidget* control, QWidget* window, const QRect& r) {
    return QRect(control->mapTo(window, r.topLeft()), r.size());
}

QList<Caption> captions(QWidget* window) {
    QList<Caption> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Windows it owns are windows of their own.
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Blank labels have no text to measure, and a label with a pixmap would have its
            // picture's colours counted.
            if (!l->text().trimmed().isEmpty() && l->pixmap().isNull())
                out << Caption{l, in_window(l, window, l->contentsRect())};
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Either cast above succeeding makes this one valid, as both classes derive from
            // QAbstractButton.
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text().isEmpty())
                continue;
            // The style works out where the text lies, so the indicator's own colours stay out of
            // the count.
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const QStyle::SubElement text = qobject_cast<QCheckBox*>(w)
                                                ? QStyle::SE_CheckBoxContents
                                                : QStyle::SE_RadioButtonContents;
            out << Caption{b, in_window(b, window, b->style()->subElementRect(text, &option, b))};
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(g);
            option.text = g->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            out << Caption{g, in_window(g, window,
                                        g->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                   QStyle::SC_GroupBoxLabel, g))};
        }
    }
    return out;
}

} // namespace

::testing::AssertionResult texts_are_readable(QWidget* window, double least) {
    const QImage image = window->grab().toImage();
    QStringList unreadable;
    int checked = 0;
    for (const Caption& c : captions(window)) {
        // Clipped to the picture, because pixel() may not be asked for points outside it; a
        // caption wholly outside is not counted as checked.
        const QRect room = c.room & image.rect();
        if (room.isEmpty())
            continue;
        // Alpha is forced to opaque so that pixels differing only in alpha count as one colour.
        QHash<QRgb, int> counts;
        for (int y = room.top(); y <= room.bottom(); ++y)
            for (int x = room.left(); x <= room.right(); ++x)
                ++counts[image.pixel(x, y) | 0xFF000000u];
        QRgb back = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                back = it.key();
            }
        // With 800 white, 150 black and 50 grey pixels, white is the background and black the
        // text, since it contrasts more than grey. Smoothed glyph edges fall between the two and
        // so do not win.
        QColor text = QColor::fromRgb(back);
        // A room of a single colour stays at 1 with text equal to background, so an invisible
        // caption fails for a `least` above 1.
        double best = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const double r = contrast_ratio(QColor::fromRgb(back), QColor::fromRgb(it.key()));
            if (r > best) {
                best = r;
                text = QColor::fromRgb(it.key());
            }
        }
        ++checked;
        if (best < least)
            unreadable << QStringLiteral("%1: %2 on %3 (%4:1)")
                              .arg(c.control->objectName(), text.name(),
                                   QColor::fromRgb(back).name(), QString::number(best, 'f', 2));
    }
    // Finding nothing to measure is a failure, so that a window that was not shown properly cannot
    // pass.
    if (checked == 0)
        return ::testing::AssertionFailure()
               << window->objectName().toStdString() << " shows no caption to check";
    if (!unreadable.isEmpty())
        return ::testing::AssertionFailure() << window->objectName().toStdString() << ": "
                                             << unreadable.join(QStringLiteral("; ")).toStdString();
    return ::testing::AssertionSuccess();
}
