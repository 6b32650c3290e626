/*
 * Lists the production windows from a registry of its own, made for the call, and makes test names
 * of them.
 */
#include "support/registered_windows.h"

#include "common/window_registry.h"

#include <QStringList>

std::vector<QString> registered_window_names() {
    WindowRegistry registry;
    register_production_windows(registry);
    const QStringList names = registry.names();
    return {names.begin(), names.end()};
}

// "Frm_Größe" in language 1 gives "Frm_Groe_e_German": only the lower-case umlauts are spelled
// out, and other non-ASCII characters become underscores.
std::string window_test_name(const QString& window, int language) {
    std::string out;
    for (const QChar c : window) {
        if (c == u'ä')
            out += "ae";
        else if (c == u'ö')
            out += "oe";
        else if (c == u'ü')
            out += "ue";
        else if (c.isLetterOrNumber() && c.unicode() < 128)
            out += static_cast<char>(c.unicode());
        else
            out += '_';
    }
    return out + (language == 1 ? "_German" : "_English");
}
