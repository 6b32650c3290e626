/*
 * Lets a test act on windows whose exec() blocks the code that opened them, and checks that a
 * window really reached the screen. The when_shown forms start a polling timer and return at once;
 * the timer then fires inside the window's own event loop and calls the test's function there.
 * shows_its_painting instead waits in place until a screen grab shows more than one colour.
 */
#include "support/live_windows.h"

#include "support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Needs an image with at least one pixel; the caller rules out a null one first.
bool one_colour(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

void when_shown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> inspect,
                int timeoutMs) {
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    // Captures by value, because when_shown has returned before the timer first fires.
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !match(w))
                continue;
            // Stopped before inspect, which may run an event loop of its own, so the window is
            // handed over only once.
            poll->stop();
            poll->deleteLater();
            // inspect may delete the window; the QPointer is then null and the close is skipped.
            const QPointer<QWidget> window(w);
            inspect(w);
            if (window && window->isVisible())
                window->close();
            return;
        }
        if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the awaited window was not shown";
        }
    });
    poll->start(10);
}

void when_shown(const QString& objectName, std::function<void(QWidget*)> inspect, int timeoutMs) {
    when_shown([objectName](QWidget* w) { return w->objectName() == objectName; },
               std::move(inspect), timeoutMs);
}

void when_box_shown(std::function<void(QWidget*)> inspect, int timeoutMs) {
    when_shown(
        [](QWidget* w) {
            return qobject_cast<QMessageBox*>(w) != nullptr ||
                   qobject_cast<QInputDialog*>(w) != nullptr;
        },
        std::move(inspect), timeoutMs);
}

QStringList box_button_texts(QWidget* box) {
    QStringList texts;
    // A button counts only when its direct parent is a button box.
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (qobject_cast<QDialogButtonBox*>(b->parentWidget()))
            texts << b->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

::testing::AssertionResult shows_its_painting(QWidget* window) {
    const std::string name = window->objectName().toStdString();
    QWindow* handle = window->windowHandle();
    if (!handle || !QTest::qWaitForWindowExposed(handle))
        return ::testing::AssertionFailure() << name << " was never exposed";
    QImage seen;
    const bool painted = wait_until(
        [&] {
            seen = handle->screen()->grabWindow(handle->winId()).toImage();
            return !seen.isNull() && !one_colour(seen);
        },
        1000);
    if (!painted)
        return ::testing::AssertionFailure()
               << name << (seen.isNull() ? " shows nothing on the screen" : " shows one colour");
    return ::testing::AssertionSuccess();
}
