#include "common/action_gate.h"

#include "common/entry_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QTextEdit>

namespace {

// The menu item being chosen, from the event that chose it until the menu
// has triggered it (or not).
struct Choice {
    QPointer<QAction> item;
    QPointer<QWidget> window;
    bool decided = false;
    bool refused = false;
};
Choice g_choice;

bool plain_enter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The item whose letter the key is, as the menu finds it: the one visible
// item with that mnemonic (with several, the menu only moves between them).
QAction* mnemonic_item(QMenu* menu, const QKeyEvent* key) {
    const Qt::KeyboardModifiers held = key->modifiers();
    if (key->text().size() != 1 ||
        !(held == Qt::NoModifier || held == Qt::AltModifier || held == Qt::ShiftModifier))
        return nullptr;
    if (menu->style()->styleHint(QStyle::SH_Menu_KeyboardSearch, nullptr, menu))
        return nullptr;
    const QChar letter = key->text().at(0).toUpper();
    QAction* found = nullptr;
    int count = 0;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (!mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == letter.unicode()) {
            found = a;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

// Alt with a key whose own character it types asks for a shortcut. Where no
// enabled button, option or menu has that letter, Qt hands the key on to the
// control that holds the focus as if it were typed: a field would take the
// letter as text ("8.0t" after the Alt+T of a disabled button), a list or a
// combo box would search by it. Alt never types: such a key is used up there.
// AltGr (Ctrl+Alt on Windows) and the Option characters of a Mac keyboard
// type other characters and pass.
class ShortcutLetterKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !takes_letters(watched))
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (held != Qt::AltModifier || key->text().size() != 1 ||
            static_cast<int>(key->text().at(0).toUpper().unicode()) != key->key())
            return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }

private:
    static bool takes_letters(const QObject* o) {
        return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
               qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractItemView*>(o) ||
               qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o);
    }
};

} // namespace

void ActionGate::keep_shortcut_letters_out() {
    // Once for the whole program.
    static QPointer<QApplication> kept;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || kept == app)
        return;
    kept = app;
    app->installEventFilter(new ShortcutLetterKeeper(app));
}

ActionGate::ActionGate(QObject* owner, QWidget* window) : QObject(owner), m_window(window) {}

void ActionGate::guard(QAbstractButton* control) {
    control->installEventFilter(new ActionGate(control, nullptr));
}

void ActionGate::guard(QMenu* menu, QWidget* window) {
    auto* gate = new ActionGate(menu, window);
    menu->installEventFilter(gate);
    connect(menu, &QMenu::aboutToHide, gate, &ActionGate::menu_closing);
}

bool ActionGate::eventFilter(QObject* watched, QEvent* event) {
    if (auto* menu = qobject_cast<QMenu*>(watched))
        return filter_menu(menu, event);
    if (auto* button = qobject_cast<QAbstractButton*>(watched))
        return filter_button(button, event);
    return QObject::eventFilter(watched, event);
}

bool ActionGate::filter_button(QAbstractButton* button, QEvent* event) {
    const QWidget* window = button->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press moved the focus out of the field, whose box took it.
        return EntryField::press_refused(button);
    case QEvent::MouseButtonRelease:
        // A control that takes no focus left the field's check to its click.
        if (button->isDown() && !EntryField::check_focused(window)) {
            button->setDown(false);
            return true;
        }
        return false;
    case QEvent::Shortcut: {
        if (!EntryField::check_focused(window))
            return true;
        // Qt's own answer to a button's shortcut clicks a moment later, from
        // a timer: a timer that fires inside a transaction's wait, where a
        // measured-value poll holds the window's busy flag, and the window
        // drops the click. The key press is the user's, and it comes only
        // between transactions: the button is clicked now. A letter that
        // several buttons share only moves the focus, as Qt does it.
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        button->click();
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* push = qobject_cast<QPushButton*>(button);
        if (!push || !plain_enter(key))
            return false;
        // A held key presses the button once: each press may write to the
        // instrument.
        if (!key->isAutoRepeat() && EntryField::check_focused(window))
            push->click();
        return true;
    }
    default:
        return false;
    }
}

QAction* ActionGate::chosen_item(QMenu* menu, QEvent* event) {
    QAction* item = nullptr;
    if (event->type() == QEvent::MouseButtonRelease) {
        item = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Select ||
            (key->key() == Qt::Key_Space &&
             menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu)))
            item = menu->activeAction();
        else
            item = mnemonic_item(menu, key);
    }
    if (!item || item->isSeparator() || !item->isEnabled() || !item->isVisible() || item->menu())
        return nullptr;
    return item;
}

bool ActionGate::filter_menu(QMenu* menu, QEvent* event) {
    if (g_choice.item)
        return false; // the menu is handling the event that chose
    QAction* item = chosen_item(menu, event);
    if (!item)
        return false;
    // The menu handles the event itself, the choice known: it closes its
    // menus, the check runs when the last one closes (menu_closing), and the
    // menu triggers the item only when that check accepted.
    g_choice = {item, m_window, false, false};
    static_cast<QObject*>(menu)->event(event);
    if (g_choice.refused && g_choice.item)
        g_choice.item->setEnabled(true);
    g_choice = {};
    return true;
}

void ActionGate::menu_closing() {
    if (!g_choice.item || g_choice.decided || QApplication::activePopupWidget())
        return;
    g_choice.decided = true;
    if (!EntryField::check_focused(g_choice.window)) {
        // A disabled item is not triggered.
        g_choice.refused = true;
        g_choice.item->setEnabled(false);
    }
}
