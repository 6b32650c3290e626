/*
 * Maps window names to factories and opens windows through them, modally or as one modeless
 * instance per name. Both ways build the dialog with create and hand it to the window host.
 * Modeless windows are tracked by guarded pointers that turn null when a window is destroyed, so
 * the list may hold dead entries. Bound menu entries carry their window name as a property, from
 * which their state is set afresh whenever the menu opens.
 */
#include "common/window_registry.h"

#include "common/prompts.h"
#include "common/texts.h"
#include "common/window_host.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace {
const char* const kWindowProperty = "dyroWindow";
const char* const kWatchedProperty = "dyroEntriesWatched";
} // namespace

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

// Forgets the open modeless windows without closing them; close_modeless must run first if they
// are to close.
void WindowRegistry::clear() {
    m_factories.clear();
    m_modeless.clear();
}

bool WindowRegistry::has(const QString& name) const {
    return m_factories.contains(name);
}

QStringList WindowRegistry::names() const {
    QStringList out = m_factories.keys();
    out.sort();
    return out;
}

QDialog* WindowRegistry::create(const QString& name, QWidget* owner) const {
    const auto it = m_factories.constFind(name);
    // An empty function would throw when called, so it is treated like an unknown name.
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

bool WindowRegistry::show_modal_or_explain(const QString& name, QWidget* owner) const {
    if (show_modal(name, owner))
        return true;
    explain_missing();
    return false;
}

void WindowRegistry::explain_missing() {
    prompts().message(caption(QStringLiteral("Dieses Fenster wird noch nicht unterstützt."),
                              QStringLiteral("This window is not supported yet.")),
                      QStringLiteral("Dyro"), PromptIcon::Information);
}

QDialog* WindowRegistry::modeless_instance(const QString& name) const {
    for (const auto& [n, window] : m_modeless)
        if (n == name && window)
            return window.data();
    return nullptr;
}

bool WindowRegistry::show_modeless(const QString& name, QWidget* owner) {
    // An open window keeps the owner it was created with; the owner passed now is not used.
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
    // Entries of destroyed windows go before the new one is added, so the list does not grow with
    // each reopening.
    m_modeless.removeIf([&](const auto& entry) { return !entry.second; });
    m_modeless.append({name, QPointer<QDialog>(window)});
    window_host().showModeless(window);
    return true;
}

void WindowRegistry::close_modeless() {
    // Each entry is taken off before its window closes, so the loop ends even if a window refuses
    // to close.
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

void WindowRegistry::bind_entry(QMenu* menu, QAction* entry, const QString& name) const {
    entry->setProperty(kWindowProperty, name);
    update_entry(entry, name);
    // Connected once per menu, however many entries are bound: a second connection would only
    // repeat the update.
    if (menu->property(kWatchedProperty).toBool())
        return;
    menu->setProperty(kWatchedProperty, true);
    menu->setToolTipsVisible(true);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu] { window_registry().update_entries(menu); });
}

void WindowRegistry::update_entries(QMenu* menu) const {
    for (QAction* entry : menu->actions()) {
        const QVariant name = entry->property(kWindowProperty);
        // Separators and entries that were never bound have no name and keep their state.
        if (name.isValid())
            update_entry(entry, name.toString());
    }
}
