/*
 * Measures a window's controls with the metrics of its Qt style and turns misfits into GoogleTest
 * results that name them. The fault functions return an empty string when all is well;
 * control_fault() picks one by the control's class, and texts_fit() and controls_apart() collect
 * the strings for one verdict(). They read the current geometry, so the window must be laid out
 * before they are called. The remaining checks compare the window with its screen, look for
 * sideways scrolling and compare which controls have Alt shortcuts.
 */
#include "support/window_fit.h"

#include "common/screen_fit.h"
#include "common/status_line.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTitleBar>
#include <QTabBar>

namespace {

// The room QLineEdit leaves round its text inside its contents.
constexpr int kLineEditSideMargin = 2;
constexpr int kLineEditTopMargin = 1;
// QComboBox keeps its text a pixel off each side of the edit field.
constexpr int kComboTextMargin = 1;

QString size_text(QSize s) {
    return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

QString name_of(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// A part of a composite Qt control (the field of a combo box, the buttons
// of a spin box) or a helper widget of Qt's own: not a control of the window.
bool part_of_qt(const QWidget* w, const QWidget* window) {
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The walk up ends at the window. A button in a scroll area passes qt_scrollarea_viewport on
    // the way and still counts, while a scroll bar held by qt_scrollarea_hcontainer is left out.
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QMenuBar*>(up) || qobject_cast<const QTabBar*>(up) ||
            qobject_cast<const QAbstractSlider*>(up) || qobject_cast<const QLineEdit*>(up))
            return true;
        // The scroll bars' holders of a scrolled area; what it scrolls counts.
        if (up->objectName().startsWith(QLatin1String("qt_")) &&
            up->objectName() != QLatin1String("qt_scrollarea_viewport"))
            return true;
    }
    return false;
}

// The window's own controls, as they are shown.
QList<QWidget*> shown_controls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren() also returns the contents of child dialogs, which window() sorts out.
        // isVisibleTo() asks whether a control would show along with the window, so it works
        // before the window itself is visible.
        if (w->window() == window && w->isVisibleTo(window) && !part_of_qt(w, window))
            out << w;
    }
    return out;
}

bool in_scrolled_area(const QWidget* w) {
    // Qt nests scrolled content as area, viewport, content. Only the content widget itself gives
    // true here; the controls inside it have the content as parent and give false.
    const QWidget* parent = w->parentWidget();
    const auto* area =
        parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

QSize text_size(const QFont& font, const QString& text) {
    // The mnemonic flag leaves the marker out of the measure: "&Start" is as wide as "Start".
    return QFontMetrics(font).size(Qt::TextShowMnemonic, text);
}

// The text of a control against the room the style gives it; empty when it
// fits.
QString too_small(const QString& what, QSize need, QSize room) {
    // An exact fit passes: a text of 80×16 fits a room of 80×16, one of 81×16 does not.
    if (need.width() <= room.width() && need.height() <= room.height())
        return {};
    return QStringLiteral("%1 needs %2, has %3").arg(what, size_text(need), size_text(room));
}

QString label_fault(QLabel* l) {
    // A label that shows a picture has no text to measure.
    if (l->text().trimmed().isEmpty() || !l->pixmap().isNull())
        return {};
    // The label's own measure of its text: the whole text on its lines, or
    // with word wrap the longest word and the height at its width.
    QSize need = l->minimumSizeHint();
    if (l->wordWrap())
        need.setHeight(l->heightForWidth(l->width()));
    return too_small(QStringLiteral("\"%1\"").arg(l->text()), need, l->size());
}

QString button_fault(QAbstractButton* b) {
    if (b->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    // Each kind of button has its own contents rectangle: for check and option boxes it leaves out
    // the indicator, for push buttons the border.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<QPushButton*>(b)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        // Some styles keep a margin for the default indicator round such buttons, which leaves
        // less room for the caption.
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    } else {
        // Other button classes, such as QToolButton, are not measured.
        return {};
    }
    QSize need = text_size(b->font(), b->text());
    // The icon's width and a gap of 4 px are added to the caption: a 16 px icon makes the need 20
    // px wider.
    if (!b->icon().isNull())
        need.rwidth() += b->iconSize().width() + 4;
    const QRect room = b->style()->subElementRect(contents, &option, b);
    return too_small(QStringLiteral("\"%1\"").arg(b->text()), need, room.size());
}

QString frame_fault(QGroupBox* g) {
    if (g->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.textAlignment = g->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // A checkable box has its indicator beside the title, so the style needs this flag to place
    // the label rectangle correctly.
    if (g->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    // Position counts as well as size: a title 100 px wide that starts at x 8 needs a box at least
    // 108 px wide.
    if (g->rect().contains(label))
        return {};
    return QStringLiteral("title \"%1\" needs %2 from x %3, frame %4 wide")
        .arg(g->title(), size_text(label.size()))
        .arg(label.x())
        .arg(g->width());
}

QString field_fault(QLineEdit* e) {
    // An empty field is judged by its placeholder. displayText() is what the field draws, which in
    // password mode is the mask characters and not the text.
    const QString shown = e->text().isEmpty() ? e->placeholderText() : e->displayText();
    // A status field shows what it has no room for elided, whole in its
    // tooltip.
    if (shown.isEmpty() || shows_elided(e))
        return {};
    QStyleOptionFrame option;
    option.initFrom(e);
    option.rect = e->contentsRect();
    option.lineWidth =
        e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    option.state |= QStyle::State_Sunken;
    QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    room = room.marginsRemoved(e->textMargins());
    // The room is what remains after the style's frame, the field's own text margins and the fixed
    // margins: contents of 100×20 without text margins leave 96×18.
    room.adjust(kLineEditSideMargin, kLineEditTopMargin, -kLineEditSideMargin, -kLineEditTopMargin);
    const QFontMetrics metrics(e->font());
    const QSize need(metrics.horizontalAdvance(shown), metrics.height());
    return too_small(QStringLiteral("\"%1\"").arg(shown), need, room.size());
}

QString list_fault(QComboBox* c) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    option.frame = c->hasFrame();
    option.subControls = QStyle::SC_All;
    // The edit field rectangle leaves out the drop-down arrow, so texts are held against the space
    // they are really drawn in.
    QRect room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    room.adjust(kComboTextMargin, 0, -kComboTextMargin, 0);
    const QFontMetrics metrics(c->font());
    QStringList faults;
    // Every item is measured, not just the current one, since a long entry would otherwise go
    // unnoticed until it is selected.
    for (int i = 0; i < c->count(); ++i) {
        const QString item = c->itemText(i);
        const QString fault =
            too_small(QStringLiteral("item \"%1\"").arg(item),
                      QSize(metrics.horizontalAdvance(item), metrics.height()), room.size());
        if (!fault.isEmpty())
            faults << fault;
    }
    return faults.join(QStringLiteral(", "));
}

QString menu_fault(QMenuBar* bar) {
    QStringList hidden;
    for (QAction* a : bar->actions()) {
        const QRect r = bar->actionGeometry(a);
        // A visible menu counts as hidden when the bar gives it no area or places it even partly
        // outside its own rectangle.
        if (a->isVisible() && (r.isEmpty() || !bar->rect().contains(r)))
            hidden << a->text();
    }
    if (hidden.isEmpty())
        return {};
    return QStringLiteral("menus out of sight: ") + hidden.join(QStringLiteral(", "));
}

QString control_fault(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return label_fault(l);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return button_fault(b);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return frame_fault(g);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return field_fault(e);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return list_fault(c);
    if (auto* m = qobject_cast<QMenuBar*>(w))
        return menu_fault(m);
    // Controls of other classes yield no fault.
    return {};
}

// The caption in the title bar as the style lays one out: the room between
// the window's icon and its buttons, the text in the style's bold title font.
QString caption_fault(QWidget* window) {
    QString caption = window->windowTitle();
    // A caption without the marker is measured with it appended, so the window passes only if the
    // longer form fits too.
    if (!caption.contains(kDemoMarker))
        caption += kDemoMarker;
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.text = caption;
    // The window flags decide which buttons the style puts in the title bar, and so how much is
    // left for the caption.
    option.titleBarFlags = window->windowFlags();
    option.subControls = QStyle::SC_All;
    QStyle* style = window->style();
    option.rect = QRect(0, 0, window->width(),
                        style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    const QRect room =
        style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window);
    QFont font = window->font();
    font.setBold(true);
    return too_small(QStringLiteral("caption \"%1\"").arg(caption),
                     QFontMetrics(font).size(Qt::TextSingleLine, caption), room.size());
}

// A control that stands wholly on a frame or a picture beneath it, as a
// column of values on a frame behind them or a version text on the picture.
bool on_frame(QWidget* control, QWidget* frame) {
    // children() is in stacking order, later ones on top, so the control must come after the frame
    // to be drawn over it. Both geometries are in the parent's coordinates, which holds because
    // controls_apart() passes siblings only.
    const QObjectList& stack = frame->parentWidget()->children();
    const auto* picture = qobject_cast<QLabel*>(frame);
    return (qobject_cast<QGroupBox*>(frame) || (picture && !picture->pixmap().isNull())) &&
           frame->geometry().contains(control->geometry()) &&
           stack.indexOf(frame) < stack.indexOf(control);
}

::testing::AssertionResult verdict(QWidget* window, const QStringList& faults) {
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " (" << size_text(window->size()).toStdString()
           << "): " << faults.join(QStringLiteral("; ")).toStdString();
}

} // namespace

::testing::AssertionResult texts_fit(QWidget* window) {
    QStringList faults;
    if (const QString fault = caption_fault(window); !fault.isEmpty())
        faults << fault;
    for (QWidget* w : shown_controls(window)) {
        if (const QString fault = control_fault(w); !fault.isEmpty())
            faults << name_of(w) + QStringLiteral(": ") + fault;
    }
    return verdict(window, faults);
}

::testing::AssertionResult controls_apart(QWidget* window) {
    QStringList faults;
    const QList<QWidget*> controls = shown_controls(window);
    for (QWidget* w : controls) {
        QWidget* parent = w->parentWidget();
        // geometry() is in the parent's coordinates and so is parent->rect(). Scrolled content is
        // exempt because it may well be larger than its viewport.
        if (!in_scrolled_area(w) && !parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 lies outside %2").arg(name_of(w), name_of(parent));
    }
    // Each pair comes up once, which is why on_frame() is asked both ways round. Only named
    // siblings are compared, as geometries under different parents have different origins.
    // Controls that merely touch pass: one from x 0 with width 50 and one at x 50 do not
    // intersect.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        if (a->objectName().isEmpty())
            continue;
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (b->objectName().isEmpty() || b->parentWidget() != a->parentWidget())
                continue;
            if (a->geometry().intersects(b->geometry()) && !on_frame(a, b) && !on_frame(b, a))
                faults << QStringLiteral("%1 overlaps %2").arg(name_of(a), name_of(b));
        }
    }
    return verdict(window, faults);
}

::testing::AssertionResult fits_screen(QWidget* window, const QRect& screen) {
    // frameGeometry() includes the title bar and borders, so these must be on the screen too.
    const QRect frame = window->frameGeometry();
    if (screen.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " spans " << frame.x() << "," << frame.y()
           << " " << size_text(frame.size()).toStdString() << ", beyond the screen of "
           << size_text(screen.size()).toStdString();
}

::testing::AssertionResult fitted_without_sideways_scroll(QWidget* window) {
    if (!fitted_to_screen(window))
        return ::testing::AssertionFailure()
               << window->objectName().toStdString() << " did not fit itself to its screen";
    const auto* area = window->findChild<QScrollArea*>(QStringLiteral("Scr_Fenster"));
    // A scroll bar maximum of 0 means there is nothing to scroll to sideways. A window without
    // this scroll area passes as well.
    if (!area || area->horizontalScrollBar()->maximum() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " (" << size_text(window->size()).toStdString()
           << ") scrolls sideways: its controls need " << area->widget()->minimumSizeHint().width()
           << " px, it shows " << area->viewport()->width();
}

// Maps the object name of each captioned button and menu item to whether its text has an Alt
// shortcut. Names serve as keys because they can be matched when the captions differ by language.
QHash<QString, bool> shortcut_keys(QWidget* window) {
    QHash<QString, bool> keys;
    const auto has_key = [](const QString& text) {
        // mnemonic() finds a key in "&Datei" but none in "Datei" or "A && B", where the doubled
        // sign stands for a plain ampersand.
        return !QKeySequence::mnemonic(text).isEmpty();
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty() && !b->text().isEmpty() && !part_of_qt(b, window))
            keys.insert(b->objectName(), has_key(b->text()));
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->isSeparator() && !a->text().isEmpty())
            keys.insert(a->objectName(), has_key(a->text()));
    return keys;
}

::testing::AssertionResult same_shortcut_keys(const QHash<QString, bool>& one,
                                              const QHash<QString, bool>& other) {
    QStringList faults;
    // Only names found in both maps are compared, and only whether there is a shortcut: "&Datei"
    // and "&File" agree, "&Datei" and "File" are reported.
    for (auto it = one.cbegin(); it != one.cend(); ++it)
        if (other.contains(it.key()) && other.value(it.key()) != it.value())
            faults << it.key();
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    // QHash iterates in no fixed order; sorting keeps the failure message the same from run to
    // run.
    faults.sort();
    return ::testing::AssertionFailure() << "an Alt shortcut in one language only: "
                                         << faults.join(QStringLiteral(", ")).toStdString();
}
