#pragma once

#include "common/qt_forward.h"
#include "common/texts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

// The one way a window makes its controls: each gets its object name, its
// caption pair and its tooltip pair in one call, and every caption is applied
// again when the user switches the language (captions follow caption(): German
// for a language without texts). A window holds one Controls, made in its
// constructor with the window as parent.
//
// Controls are made with the window as parent; putting them into a layout
// moves them below the layout's widget. Elements of a control array are named
// with element() ("Txt_Punkt_3").
//
// The keys of a window's buttons and menus, the same in every window: the
// action of a button, option or check box, however triggered (click, Alt
// shortcut, Enter or Space), and of a menu item chosen runs after the check
// of the field that holds the focus, and only when that check accepted the
// value as typed (EntryField, ActionGate): a check that showed a box ends the
// action. Return and Enter on a focused push button press it; Enter in a
// field presses only the window's default button (setDefault), where the
// window has one, else does what leaving the field does. Opening a menu runs
// no check.
class Controls : public QObject {
    Q_OBJECT
public:
    explicit Controls(QWidget* window);

    QWidget* window() const { return m_window; }

    // Whether a window's caption tells demo mode and working without a port
    // (link_mode_mark() before the title, set and cleared as the mode comes
    // and goes): every window that talks to an instrument over the link does,
    // so that demo values are never taken for an instrument's. A window that
    // never talks over it (options, files, the bus and Modbus tools, which
    // the mode does not touch) is spared.
    enum class DemoMark { Shown, Spared };

    // The window's own object name and title.
    void name_window(const QString& name, const TextPair& title, DemoMark mark = DemoMark::Shown);

    QLabel* label(const QString& name, const TextPair& text = {}, const TextPair& tip = {});
    QPushButton* button(const QString& name, const TextPair& text, const TextPair& tip = {});
    QRadioButton* option(const QString& name, const TextPair& text, const TextPair& tip = {});
    QCheckBox* check(const QString& name, const TextPair& text, const TextPair& tip = {});
    // A frame of the window (a group of controls with a title).
    QGroupBox* frame(const QString& name, const TextPair& title = {}, const TextPair& tip = {});
    QLineEdit* field(const QString& name, const TextPair& tip = {});
    QComboBox* combo(const QString& name, const TextPair& tip = {});
    QProgressBar* progress(const QString& name);
    QScrollBar* scroll(const QString& name, Qt::Orientation orientation = Qt::Horizontal,
                       const TextPair& tip = {});
    // Any other widget type, named and with its tooltip.
    template <class W> W* make(const QString& name, const TextPair& tip = {}) {
        auto* w = new W(m_window);
        adopt(w, name, tip);
        return w;
    }

    static QString element(const QString& name, int index);

    // The window's top-level layout, made when first asked for.
    QVBoxLayout* layout();
    // A menu bar at the top of the window's layout, so that a dialog has menus
    // and stays a dialog (modal where shown so).
    QMenuBar* menu_bar();
    QMenu* menu(QMenuBar* bar, const QString& name, const TextPair& title);
    QMenu* menu(QMenu* parent, const QString& name, const TextPair& title);
    // A menu item. `text` carries the accelerator ("&Beenden").
    QAction* action(QMenu* menu, const QString& name, const TextPair& text,
                    const TextPair& tip = {});
    // A menu item that shows a window by its name through the window registry
    // (modally, owned by this window, unless `open` says otherwise). While the
    // window is not built the item is disabled and says so in its tooltip.
    QAction* window_entry(QMenu* menu, const QString& name, const TextPair& text,
                          const QString& window, std::function<void()> open = {});

    // The click action of an option or check box: it runs on the user's click
    // and when the window's own code changes the control through set_checked.
    void on_click(QAbstractButton* control, std::function<void()> action);
    // Sets an option or check box from the window's own code with the effect of
    // a user's click: the click action runs at once, before set_checked
    // returns, when a check box changes or an option becomes selected. A
    // control already in that state runs nothing; clearing an option runs
    // nothing and leaves the other options of its frame as they are.
    void set_checked(QAbstractButton* control, bool checked);

    // Gives a control (or the window) a new caption; applied now and again on
    // every language change. One caption per control.
    void set_caption(QObject* control, const TextPair& text);
    // Any other text that follows the language: `apply` runs now and on every
    // language change.
    void follow_language(std::function<void()> apply);

    // Applies every caption and tooltip for g_language.
    void apply();

    // Esc does not leave the window (a calibration or erase window is left by
    // its own buttons or the close box only); Esc inside a control that uses
    // it still works there.
    void keep_open_on_escape();

    // Places the window `offsetTwips` right of and below the main window's start
    // position and gives it its initial size in twips (never smaller than its
    // controls need). A window given its size spreads the rows of its own
    // layout over its height: a stretch put straight into that layout is
    // dropped, so the extra height is shared between the rows instead of left
    // as one empty band. When first shown, the window fits itself to the
    // screen (fit_to_screen_when_shown, common/screen_fit.h).
    void place(int offsetTwips, QSize sizeTwips = {});
    // For a window that does not open beside the main window: the window
    // system places it (a dialog over its owner), at the size its controls
    // need; when first shown, it fits itself to the screen as above.
    void place();

private:
    enum class Kind { Caption, Tooltip };
    struct Entry {
        QPointer<QObject> target;
        Kind kind;
        TextPair text;
    };

    void adopt(QWidget* w, const QString& name, const TextPair& tip);
    // The focused field's check before the control's own click actions, and
    // the gate that ends them when that check showed a box.
    void check_before_click(QAbstractButton* control);
    QMenu* adopt_menu(QMenu* m, const QString& name, const TextPair& title);
    void bind(QObject* target, Kind kind, const TextPair& text);
    void put(QObject* target, Kind kind, const QString& text) const;
    void mark_link_mode();

    QWidget* m_window;
    bool m_marksLinkMode = false;
    QVBoxLayout* m_layout = nullptr;
    QList<Entry> m_entries;
    QList<std::function<void()>> m_followers;
    QHash<const QObject*, std::function<void()>> m_clickActions;
};
