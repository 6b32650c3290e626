#include "common/screen_fit.h"

#include "common/qt_prompts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

// The demo mark stands in front of the caption; the room is the same.
const QString kCaptionMarkerRoom = QStringLiteral("Demo Modus – ");

namespace {

// A width at which every title bar has room for its buttons.
constexpr int kWideTitleBar = 2000;
// Set on a window once it has been fitted.
const char* const kFitted = "dyro_fitted";

QMargins frame_margins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    // Not yet framed: the owner's frame, as the desktop gave it.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    return {};
}

// Moves the window's controls into a scrolled area that fills the window;
// the menu bar stays above it.
void scroll_controls(QWidget* window) {
    QLayout* rows = window->layout();
    QWidget* menuBar = rows->menuBar();
    rows->setMenuBar(nullptr);
    auto* controls = new QWidget;
    controls->setLayout(rows); // takes the layout and its controls from the window
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("Scr_Fenster"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(controls);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(menuBar);
    outer->addWidget(area);
}

// The shown window that owns `window`, if any.
const QWidget* shown_owner(const QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

// The screen a window opens on: where its place puts it, else where its
// owner stands. Found by position, so that a window on a second screen is
// fitted to that one, not pulled onto the first.
const QScreen* screen_of(const QWidget* window) {
    const auto at = [](const QPoint& point, const QScreen* otherwise) {
        const QScreen* screen = QGuiApplication::screenAt(point);
        return screen ? screen : otherwise;
    };
    if (window->testAttribute(Qt::WA_Moved))
        return at(window->pos(), window->screen());
    if (const QWidget* owner = shown_owner(window))
        return at(owner->frameGeometry().center(), owner->screen());
    return window->screen();
}

class FitWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            deleteLater();
            if (const QScreen* screen = screen_of(window))
                fit_to_area(window, screen->availableGeometry(), frame_margins(window));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fit_to_screen_when_shown(QWidget* window) {
    window->installEventFilter(new FitWhenShown(window));
}

void fit_to_area(QWidget* window, const QRect& area, const QMargins& frame) {
    const QSize room = area.marginsRemoved(frame).size();
    QSize size = window->size();
    size.setWidth(
        std::max(size.width(), caption_width(window, window->windowTitle(), kCaptionMarkerRoom)));
    // Wrapped texts need the height their lines take at the window's width.
    if (const QLayout* rows = window->layout(); rows && rows->hasHeightForWidth())
        size.setHeight(std::max(size.height(), rows->totalHeightForWidth(size.width())));
    const QSize least = window->minimumSizeHint();
    if (window->layout() && (least.width() > room.width() || least.height() > room.height())) {
        scroll_controls(window);
        window->setMinimumSize(0, 0);
        // Scrolled, the window still takes the room its controls need where
        // the screen has it, so that none is scrolled out of sight while the
        // screen is free below it; a scroll bar takes its room beside them.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        size = size.expandedTo({least.width() + (least.height() > room.height() ? bar : 0),
                                least.height() + (least.width() > room.width() ? bar : 0)});
    }
    size = size.boundedTo(room);
    window->resize(size);
    window->setProperty(kFitted, true);
    // A window's position is its frame's.
    QRect outer(window->pos(), size.grownBy(frame));
    if (!window->testAttribute(Qt::WA_Moved)) {
        // Given no place: centred over its owner, as a dialog places itself;
        // without one its own show places it.
        const QWidget* owner = shown_owner(window);
        if (!owner)
            return;
        outer.moveCenter(owner->frameGeometry().center());
    }
    window->move(QtPrompts::kept_on_screen(outer, area).topLeft());
}

bool fitted_to_screen(const QWidget* window) {
    return window->property(kFitted).toBool();
}

int caption_width(const QWidget* window, const QString& caption, const QString& marker) {
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.text = caption + marker;
    option.titleBarFlags = window->windowFlags();
    option.subControls = QStyle::SC_All;
    const QStyle* style = window->style();
    option.rect =
        QRect(0, 0, kWideTitleBar, style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    const QRect label =
        style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window);
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).size(Qt::TextSingleLine, option.text).width() + kWideTitleBar -
           label.width();
}
