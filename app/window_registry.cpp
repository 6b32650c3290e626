/*
 * Maps window names to factories and shows the windows made from them. A modal window is created
 * anew for each call, while a modeless one is kept in a list of weak pointers so that a second
 * request brings the open window forward. The same map decides whether a menu entry is enabled.
 */
#include "app/window_registry.h"

#include "common/texts.h"
#include "common/window_host.h"

#include <QAction>
#include <QDialog>

// Built on the first call, so it is ready whichever code asks first.
WindowRegistry& window_registry() {
    static WindowRegistry instance;
    return instance;
}

void WindowRegistry::add(const QString& name, Factory factory) {
    m_factories.insert(name, std::move(factory));
}

void WindowRegistry::remove(const QString& name) {
    m_factories.remove(name);
}

void WindowRegistry::clear() {
    m_factories.clear();
    // Only forgets the modeless windows; it does not close them.
    m_modeless.clear();
}

bool WindowRegistry::has(const QString& name) const {
    return m_factories.contains(name);
}

// Returns null for an unknown name or an empty factory, which both show functions turn into false.
QDialog* WindowRegistry::create(const QString& name, QWidget* owner) const {
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)(owner);
}

bool WindowRegistry::show_modal(const QString& name, QWidget* owner) const {
    QDialog* window = create(name, owner);
    if (!window)
        return false;
    window_host().showModal(window);
    return true;
}

QDialog* WindowRegistry::modeless_instance(const QString& name) const {
    // A closed window leaves a null QPointer behind, so a matching name alone is not enough.
    for (const auto& [n, window] : m_modeless)
        if (n == name && window)
            return window.data();
    return nullptr;
}

bool WindowRegistry::show_modeless(const QString& name, QWidget* owner) {
    if (QDialog* open = modeless_instance(name)) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    QDialog* window = create(name, owner);
    if (!window)
        return false;
    // Unloaded when the user closes it, as every other window is.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Drops the entries of windows already deleted, so that reopening does not make the list grow.
    m_modeless.removeIf([&](const auto& entry) { return !entry.second; });
    m_modeless.append({name, QPointer<QDialog>(window)});
    window_host().showModeless(window);
    return true;
}

void WindowRegistry::close_modeless() {
    // Newest first. The entry leaves the list before close(), so the loop ends even if a window
    // stays open.
    while (!m_modeless.isEmpty()) {
        const QPointer<QDialog> window = m_modeless.takeLast().second;
        if (window)
            window->close(); // deletes itself
    }
}

void WindowRegistry::update_entry(QAction* entry, const QString& name) const {
    const bool available = has(name);
    entry->setEnabled(available);
    entry->setToolTip(available ? QString()
                                : caption(QStringLiteral("Noch nicht unterstützt"),
                                          QStringLiteral("Not supported yet")));
}
