/*
 * Drives widgets through Qt's test module with key presses, clicks and focus changes, finding them
 * by object name. A missing control records a failure and throws, so the code after a lookup uses
 * the pointer unchecked. Typing activates the window first, because a field gets the real focus
 * only in the active window, and focus changes are followed by a pass of the event loop.
 */
#include "support/widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

void detail::missing_control(const QString& root, const QString& name, const char* type) {
    const std::string what = "no " + std::string(type) + " named \"" + name.toStdString() +
                             "\" in \"" + root.toStdString() + "\"";
    ADD_FAILURE() << what;
    throw MissingControl(what);
}

QAction* find_action(QWidget* root, const QString& name) {
    return root ? root->findChild<QAction*>(name) : nullptr;
}

void activate(QWidget* window) {
    // Callers may pass a field: window() steps up to its top-level window.
    window = window->window();
    if (!window->isVisible())
        window->show();
    if (QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window))
            << window->objectName().toStdString() << " did not become active";
    }
}

void type_into(QLineEdit* field, const QString& text) {
    activate(field);
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    field->selectAll();
    // With no keys to send, the selected old text would stay, so Delete removes it.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

void leave(QLineEdit* field) {
    // clearFocus() on a field without the focus causes no focus-out and so no entry check; the
    // field is given the focus first.
    if (!field->hasFocus()) {
        activate(field);
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    field->clearFocus();
    QApplication::processEvents();
}

void enter_text(QLineEdit* field, const QString& text) {
    type_into(field, text);
    leave(field);
}

void enter_text(const QObject* root, const QString& field, const QString& text) {
    enter_text(find_child<QLineEdit>(root, field), text);
}

namespace {

// Where a user clicks a button: an option or check box takes clicks only on
// its indicator and caption, which need not reach the middle of a wide one.
QPoint click_point(QAbstractButton* b) {
    QStyle::SubElement area;
    if (qobject_cast<QRadioButton*>(b))
        area = QStyle::SE_RadioButtonClickRect;
    else if (qobject_cast<QCheckBox*>(b))
        area = QStyle::SE_CheckBoxClickRect;
    else
        return b->rect().center();
    // The style works out the clickable area from the caption and icon size, so both must be in
    // the option.
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.iconSize = b->iconSize();
    return b->style()->subElementRect(area, &option, b).center();
}

} // namespace

void click(const QObject* root, const QString& button) {
    auto* b = find_child<QAbstractButton>(root, button);
    // EXPECT_TRUE records the failure but does not end the test; execution goes on to the click.
    EXPECT_TRUE(b->isEnabled()) << button.toStdString() << " is disabled";
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, click_point(b));
}

void trigger(QWidget* root, const QString& action) {
    QAction* a = find_action(root, action);
    if (!a)
        detail::missing_control(root ? root->objectName() : QString(), action, "QAction");
    EXPECT_TRUE(a->isEnabled()) << action.toStdString() << " is disabled";
    a->trigger();
}
