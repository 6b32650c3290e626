#include "common/screen_fit.h"

#include "common/qt_prompts.h"

#include <QEvent>
#include <QFontMetrics>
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

class FitWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            deleteLater();
            if (const QScreen* screen = window->screen())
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
    }
    size = size.boundedTo(room);
    window->resize(size);
    // A window's position is its frame's.
    const QRect outer(window->pos(), size.grownBy(frame));
    window->move(QtPrompts::kept_on_screen(outer, area).topLeft());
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
