#pragma once

#include "common/qt_forward.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

// Every window opens another by its name through this registry: the instrument
// menu, the code box, the service menu, and instrument windows (a calibration
// window behind Ctrl+Shift+I, helper windows). A window that is not built yet
// has no factory: its entries are disabled and say so.
class WindowRegistry {
public:
    // Creates the window with its owner; the window host shows it.
    using Factory = std::function<QDialog*(QWidget* owner)>;

    void add(const QString& name, Factory factory);
    void remove(const QString& name);
    void clear();
    bool has(const QString& name) const;
    // Every registered name, sorted.
    QStringList names() const;

    // A new instance, or nullptr when the name is not registered.
    QDialog* create(const QString& name, QWidget* owner) const;

    // Shows the window modally with its owner; false when it is not registered.
    bool show_modal(const QString& name, QWidget* owner) const;
    // The same, but a window that is not built yet is said to be so in a box.
    bool show_modal_or_explain(const QString& name, QWidget* owner) const;
    // The box that says a window is not built yet.
    static void explain_missing();

    // The one modeless instance of a window: shown the first time, brought to
    // the front while it is open. False when the name is not registered.
    bool show_modeless(const QString& name, QWidget* owner);
    // The open modeless instance of that name, if any.
    QDialog* modeless_instance(const QString& name) const;
    // Closes every open modeless window, the most recently opened first.
    void close_modeless();

    // Enables a menu entry when its window is registered; otherwise disables it
    // and says in its tooltip that the window is not supported yet.
    void update_entry(QAction* entry, const QString& name) const;
    // Ties an entry to the window it shows; the entries of a menu are brought
    // up to date whenever the menu opens.
    void bind_entry(QMenu* menu, QAction* entry, const QString& name) const;
    void update_entries(QMenu* menu) const;

private:
    QHash<QString, Factory> m_factories;
    QList<QPair<QString, QPointer<QDialog>>> m_modeless; // in opening order
};

WindowRegistry& window_registry();

// The windows this build provides, registered once by main().
void register_production_windows(WindowRegistry& registry);
