/*
 * Makes a window's controls and menus, names them and keeps their texts in the current language.
 * Texts go through bind, which records target, kind and text pair in m_entries and has put write
 * them; when the language signal fires, apply writes the recorded pairs again and then runs the
 * followers. The field check is connected while a control is being made, because Qt runs slots in
 * connection order and the window's own actions must come after it. Placing with a size strips
 * stretches from the window's layout, so it belongs after the rows have been added.
 */
#include "common/controls.h"

#include "common/action_gate.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/screen_fit.h"
#include "common/twips.h"
#include "common/window_host.h"
#include "common/window_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

Controls::Controls(QWidget* window) : QObject(window), m_window(window) {
    ActionGate::keep_shortcut_letters_out();
    connect(&language_signal(), &LanguageSignal::changed, this, &Controls::apply);
}

void Controls::name_window(const QString& name, const TextPair& title, DemoMark mark) {
    m_window->setObjectName(name);
    // Set before bind below, because put reads this flag to decide whether the title gets the
    // mark. The unique connection keeps a second call from marking twice per signal.
    m_marksLinkMode = mark == DemoMark::Shown;
    if (m_marksLinkMode)
        connect(&link_mode_signal(), &LinkModeSignal::changed, this, &Controls::mark_link_mode,
                Qt::UniqueConnection);
    bind(m_window, Kind::Caption, title);
}

// Builds the title anew from the stored pair instead of editing the one on show, so repeated mode
// changes cannot stack up marks.
void Controls::mark_link_mode() {
    for (const Entry& e : std::as_const(m_entries))
        if (e.target == m_window && e.kind == Kind::Caption)
            put(m_window, Kind::Caption, caption(e.text));
}

void Controls::adopt(QWidget* w, const QString& name, const TextPair& tip) {
    w->setObjectName(name);
    if (!tip.isEmpty())
        bind(w, Kind::Tooltip, tip);
}

// An empty text leaves no caption entry, so apply does not overwrite a label whose text the window
// sets by itself.
QLabel* Controls::label(const QString& name, const TextPair& text, const TextPair& tip) {
    auto* w = make<QLabel>(name, tip);
    if (!text.isEmpty())
        bind(w, Kind::Caption, text);
    return w;
}

QPushButton* Controls::button(const QString& name, const TextPair& text, const TextPair& tip) {
    auto* w = make<QPushButton>(name, tip);
    // Enter in a field belongs to the window's default button only, not to
    // whichever button comes next in the focus chain; Enter on the focused
    // button presses it (ActionGate).
    w->setAutoDefault(false);
    // Must stay ahead of the return: the caller can connect its own click action only afterwards,
    // so the check's slot comes first.
    check_before_click(w);
    bind(w, Kind::Caption, text);
    return w;
}

QRadioButton* Controls::option(const QString& name, const TextPair& text, const TextPair& tip) {
    auto* w = make<QRadioButton>(name, tip);
    check_before_click(w);
    bind(w, Kind::Caption, text);
    return w;
}

QCheckBox* Controls::check(const QString& name, const TextPair& text, const TextPair& tip) {
    auto* w = make<QCheckBox>(name, tip);
    check_before_click(w);
    bind(w, Kind::Caption, text);
    return w;
}

QGroupBox* Controls::frame(const QString& name, const TextPair& title, const TextPair& tip) {
    auto* w = make<QGroupBox>(name, tip);
    if (!title.isEmpty())
        bind(w, Kind::Caption, title);
    return w;
}

QLineEdit* Controls::field(const QString& name, const TextPair& tip) {
    return make<QLineEdit>(name, tip);
}

QComboBox* Controls::combo(const QString& name, const TextPair& tip) {
    return make<QComboBox>(name, tip);
}

QProgressBar* Controls::progress(const QString& name) {
    return make<QProgressBar>(name);
}

QScrollBar* Controls::scroll(const QString& name, Qt::Orientation orientation,
                             const TextPair& tip) {
    auto* w = make<QScrollBar>(name, tip);
    w->setOrientation(orientation);
    return w;
}

QString Controls::element(const QString& name, int index) {
    return name + QLatin1Char('_') + QString::number(index);
}

// Giving the window as parent also installs the layout on it, which is where spread_rows later
// finds it.
QVBoxLayout* Controls::layout() {
    if (!m_layout)
        m_layout = new QVBoxLayout(m_window);
    return m_layout;
}

QMenuBar* Controls::menu_bar() {
    auto* bar = new QMenuBar(m_window);
    bar->setObjectName(QStringLiteral("MenuBar"));
    layout()->setMenuBar(bar);
    return bar;
}

QMenu* Controls::menu(QMenuBar* bar, const QString& name, const TextPair& title) {
    // Added with an empty title; adopt_menu supplies it through bind, so the title is recorded for
    // language changes.
    return adopt_menu(bar->addMenu(QString()), name, title);
}

QMenu* Controls::menu(QMenu* parent, const QString& name, const TextPair& title) {
    return adopt_menu(parent->addMenu(QString()), name, title);
}

QMenu* Controls::adopt_menu(QMenu* m, const QString& name, const TextPair& title) {
    // The menu and the item that opens it carry the same name.
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m->setToolTipsVisible(true);
    ActionGate::guard(m, m_window->window());
    bind(m, Kind::Caption, title);
    return m;
}

QAction* Controls::action(QMenu* menu, const QString& name, const TextPair& text,
                          const TextPair& tip) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    // Connected first, so the item's own actions see the checked value when
    // the item is triggered from code; the user's choice is gated before
    // (ActionGate).
    connect(a, &QAction::triggered, this,
            [this] { EntryField::check_focused(m_window->window()); });
    bind(a, Kind::Caption, text);
    if (!tip.isEmpty())
        bind(a, Kind::Tooltip, tip);
    return a;
}

QAction* Controls::window_entry(QMenu* menu, const QString& name, const TextPair& text,
                                const QString& window, std::function<void()> open) {
    // action connects the field check first, so opening the window comes second when the item is
    // triggered.
    QAction* a = action(menu, name, text);
    if (!open)
        open = [this, window] { window_registry().show_modal(window, m_window); };
    connect(a, &QAction::triggered, this, std::move(open));
    window_registry().bind_entry(menu, a, window);
    // The tooltip of an entry whose window is missing speaks the language too.
    m_followers << [entry = QPointer<QAction>(a), window] {
        // The follower stays in the list as long as this object lives, while the item may be
        // deleted earlier with its menu; the guarded pointer then reads null and the step is
        // skipped.
        if (entry)
            window_registry().update_entry(entry, window);
    };
    return a;
}

void Controls::check_before_click(QAbstractButton* control) {
    // The user's ways to click are gated: the action runs only after the
    // focused field's check accepted. Connected when the control is made,
    // before any action of the window, the check also runs before a click
    // made from code.
    ActionGate::guard(control);
    // The verdict is not used here: this slot cannot stop the slots after it, so holding back a
    // user's click is left to the guard. If the field's check has already run, nothing is owed and
    // the call returns at once.
    connect(control, &QAbstractButton::clicked, this,
            [control] { EntryField::check_focused(control->window()); });
}

void Controls::on_click(QAbstractButton* control, std::function<void()> action) {
    // Kept besides the connection because setChecked emits toggled but not clicked; set_checked
    // has to call the action itself. The copy is stored before the next line moves the function
    // away.
    m_clickActions[control] = action;
    connect(control, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void Controls::set_checked(QAbstractButton* control, bool checked) {
    if (control->isChecked() == checked)
        return;
    if (!checked && control->autoExclusive()) {
        // An exclusive option cannot be cleared while it is exclusive.
        control->setAutoExclusive(false);
        // With exclusivity off, Qt lets the selected option be cleared and leaves its siblings
        // alone. No click action runs on this path.
        control->setChecked(false);
        control->setAutoExclusive(true);
        return;
    }
    control->setChecked(checked);
    // Reached with an option being cleared only when its automatic exclusivity was already off;
    // that too runs nothing. A check box goes on in both directions.
    const bool isOption = qobject_cast<QRadioButton*>(control) != nullptr;
    if (isOption && !checked)
        return;
    // A control without a stored action yields an empty function, which tests false. The local
    // copy stays valid even if the action registers others while it runs.
    if (const std::function<void()> action = m_clickActions.value(control))
        action();
}

void Controls::set_caption(QObject* control, const TextPair& text) {
    bind(control, Kind::Caption, text);
}

// The function is kept and called again for the life of this object, so whatever it captures must
// live as long.
void Controls::follow_language(std::function<void()> apply) {
    apply();
    m_followers << std::move(apply);
}

void Controls::bind(QObject* target, Kind kind, const TextPair& text) {
    for (Entry& e : m_entries) {
        // One entry per target and kind: a new caption replaces the old one, so apply cannot bring
        // back an outdated text. Entries of deleted targets read null and do not match a new
        // control at the same address.
        if (e.target == target && e.kind == kind) {
            e.text = text;
            put(target, kind, caption(text));
            return;
        }
    }
    m_entries.append({QPointer<QObject>(target), kind, text});
    put(target, kind, caption(text));
}

void Controls::put(QObject* target, Kind kind, const QString& text) const {
    if (kind == Kind::Tooltip) {
        if (auto* a = qobject_cast<QAction*>(target))
            a->setToolTip(text);
        else if (auto* w = qobject_cast<QWidget*>(target))
            w->setToolTip(text);
        return;
    }
    // The specific types come before the plain widget: a menu is itself a popup window, so without
    // its own branch its caption would become a window title. A widget of another type that is no
    // window ignores its caption.
    if (auto* a = qobject_cast<QAction*>(target))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(target))
        m->setTitle(text);
    else if (auto* g = qobject_cast<QGroupBox*>(target))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(target))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(target))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(target))
        e->setText(text);
    else if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow())
        w->setWindowTitle(w == m_window && m_marksLinkMode ? link_mode_mark() + text : text);
}

void Controls::apply() {
    // Drops entries of deleted controls first, so put is not handed a null target. Followers run
    // last, so a text they set has the final word.
    m_entries.removeIf([](const Entry& e) { return !e.target; });
    for (const Entry& e : m_entries)
        put(e.target, e.kind, caption(e.text));
    for (const auto& follower : m_followers)
        follower();
}

namespace {

// Sees only the Esc that no control of the window took.
class EscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt passes a key that a control ignored up to its parents, so it reaches the window last.
        // Returning true keeps it from the window's own handler, where a dialog would close.
        if (watched == parent() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void Controls::keep_open_on_escape() {
    m_window->installEventFilter(new EscapeKeeper(m_window));
}

namespace {

// A window larger than its controls need shares the extra height out between
// its rows; a stretch in the window's own layout would gather all of it into
// one empty band.
void spread_rows(QWidget* window) {
    auto* rows = qobject_cast<QBoxLayout*>(window->layout());
    if (!rows)
        return;
    // Runs backwards because takeAt shifts the later items down. With row, stretch, row, stretch
    // it removes index 3, then 1, and skips none. takeAt hands over ownership, hence the delete;
    // fixed spacing does not expand and stays.
    for (int i = rows->count() - 1; i >= 0; --i) {
        const QSpacerItem* spacer = rows->itemAt(i)->spacerItem();
        if (spacer && (spacer->expandingDirections() & Qt::Vertical))
            delete rows->takeAt(i);
    }
}

} // namespace

void Controls::place() {
    fit_to_screen_when_shown(m_window);
}

void Controls::place(int offsetTwips, QSize sizeTwips) {
    WindowHost::place(m_window, offsetTwips);
    fit_to_screen_when_shown(m_window);
    // The default QSize is -1 by -1 and so invalid: the window is then only offset, keeping its
    // stretches and its size.
    if (!sizeTwips.isValid())
        return;
    spread_rows(m_window);
    m_window->resize(twips_to_px(sizeTwips.width()), twips_to_px(sizeTwips.height()));
}
