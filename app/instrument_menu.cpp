/*
 * Builds the instrument menu from one table and carries out a click on an entry: the serial line
 * is prepared, the unlock command is sent, and the instrument's window is shown modally. The row
 * number ties this together, since an action is made with it and open_item() uses it to choose
 * between the load cell's path and the common one. Both paths end demo mode first, and both send
 * nothing and show no window when the port cannot be had. They share the link state, whose
 * two-wire flag the load cell's path must clear again on every way out.
 */
#include "app/instrument_menu.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/serial_port.h"

#include <QAction>
#include <QMenu>
#include <optional>

namespace {

// LoadCell takes the path with 19200 baud and two-wire mode. OwnUnlockWord stays on the common
// path but sends a different unlock word and gets no hourglass.
enum class Handling { Plain, LoadCell, OwnUnlockWord };

// The control and window names are UTF-8 bytes, some with umlauts, so they go through
// QString::fromUtf8() wherever they are used.
struct Item {
    const char* control;
    TextPair text;
    const char* window;
    Handling handling;
    bool separatorAfter;
};

// The order of the rows is the order of the menu and also the index open_item() takes, so moving a
// row changes what a given index opens. The window name must match a registered name letter for
// letter, or no window is found for it.
const Item kItems[] = {
    {"Mnu_GerätetypV5173", TextPair("&1. V5173 Anzeigegerät", "&1. V5173 Display"), "Frm_5173",
     Handling::Plain, false},
    {"Mnu_GerätetypV5281", TextPair("&2. V5281/V5376 Anzeigegerät", "&2. V5281/V5376 Display"),
     "Frm_5281", Handling::Plain, false},
    {"Mnu_GerätetypV6281", TextPair("&3. V6281/R6573 Anzeigegerät", "&3. V6281/R6573 Display"),
     "Frm_6281", Handling::Plain, true},
    {"Mnu_GerätetypV5294", TextPair("&4. V5294 pH/rH Messgerät", "&4. V5294 pH/rH Instrument"),
     "Frm_5294", Handling::Plain, false},
    {"Mnu_GerätetypV5307",
     TextPair("&5. V5307/V5376 Leitwertmessgerät", "&5. V5307/V5376 Conductivity Instrument"),
     "Frm_5307", Handling::Plain, false},
    {"Mnu_GerätetypV6307",
     TextPair("&6. V6307/R6573 Leitwertmessgerät", "&6. V6307/R6573 Conductivity Instrument"),
     "Frm_6307", Handling::Plain, false},
    {"Mnu_GerätetypV5768",
     TextPair("&7. V5768 Leitwertmessgerät", "&7. V5768 Conductivity Instrument"), "Frm_5768",
     Handling::Plain, true},
    {"Mnu_GerätetypV5537", TextPair("&8. V5537 Trennwandler", "&8. V5537 Isolating Amplifier"),
     "Frm_5537", Handling::Plain, false},
    {"Mnu_GerätetypV7537", TextPair("&9. V7537 Trennwandler", "&9. V7537 Isolating Amplifier"),
     "Frm_7537", Handling::Plain, false},
    {"Mnu_GerätetypV6203",
     TextPair("&10. V6203/V7203 Trennwandler", "&10. V6203/V7203 Isolating Amplifier"), "Frm_6203",
     Handling::Plain, true},
    {"Mnu_GerätetypV5362", TextPair("&11. V5362 Grenzwertgeber", "&11. V5362 Treshold Converter"),
     "Frm_5362", Handling::Plain, true},
    {"Mnu_GerätetypV5653", TextPair("&12. V5653 Wägezelle", "&12. V5653 Load Cell"), "Frm_5653",
     Handling::LoadCell, true},
    {"Mnu_GerätetypV6172", TextPair("&13. V6172 pH-Regler", "&13. V6172 pH-Controller"), "Frm_6172",
     Handling::OwnUnlockWord, false},
    {"Mnu_GerätetypV6294", TextPair("&14. V6294 pH", "&14. V6294 pH"), "Frm_6294", Handling::Plain,
     false},
};

const QString kUnlock = QStringLiteral("T8");

} // namespace

// The menu is the QObject parent, so this object lives no longer than the menu does.
InstrumentMenu::InstrumentMenu(QMenu* menu, Controls* ui) : QObject(menu), m_owner(ui->window()) {
    for (int i = 0; i < static_cast<int>(std::size(kItems)); ++i) {
        const Item& item = kItems[i];
        // The lambda copies the row number; a reference to the loop variable would dangle by the
        // time the entry is clicked.
        m_actions << ui->window_entry(menu, QString::fromUtf8(item.control), item.text,
                                      QString::fromUtf8(item.window), [this, i] { open_item(i); });
        if (item.separatorAfter)
            menu->addSeparator();
    }
}

void InstrumentMenu::open_item(int index) {
    // m_actions holds one action per table row, so this check also bounds the access to kItems:
    // with 14 rows, 0 to 13 pass.
    if (index < 0 || index >= m_actions.size())
        return;
    if (kItems[index].handling == Handling::LoadCell)
        open_load_cell(index);
    else
        open_plain(index);
}

void InstrumentMenu::report_no_port() {
    const SharedTexts& t = shared().texts;
    prompts().message(t.g_txt_no_serial_port, t.g_txt_serial_port_error, PromptIcon::Critical);
}

void InstrumentMenu::open_plain(int index) {
    const Item& item = kItems[index];
    const bool ownWord = item.handling == Handling::OwnUnlockWord;
    shared().link.g_demo_mode = false;
    bool portReady = true;
    {
        // The pH controller's window shows its own hourglass while it loads.
        std::optional<WaitCursor> hourglass;
        if (!ownWord)
            hourglass.emplace();
        // The port must be ready before the unlock command, which is skipped when it is not.
        portReady = ensure_port_9600_four_wire();
        if (portReady)
            link().send_command(
                kUnlock, ownWord ? Config::write_unlock_word_6172() : Config::write_unlock_word(),
                0);
    }
    // The block has ended here, so the hourglass object is gone before a message box or the window
    // appears.
    if (!portReady) {
        report_no_port();
        return;
    }
    window_registry().show_modal(QString::fromUtf8(item.window), m_owner);
}

// The two-wire flag is raised only for this window. It has to be set before the unlock command, so
// that the command already goes out in that mode.
void InstrumentMenu::open_load_cell(int index) {
    LinkState& state = shared().link;
    state.g_demo_mode = false;
    bool ok = true;
    {
        WaitCursor hourglass;
        ok = reopen_port(kSettings19200); // nothing to open while g_no_port is set
        if (ok) {
            state.g_two_wire_mode = true;
            link().send_command(kUnlock, Config::write_unlock_word(), 0);
            // Checked again after sending: the line must still be open, unless g_no_port says that
            // there is none to open.
            ok = state.g_no_port || serial_port().isOpen();
        }
        if (!ok)
            state.g_two_wire_mode = false;
    }
    if (!ok) {
        report_no_port();
        state.g_last_error_text.clear();
        return;
    }
    window_registry().show_modal(QString::fromUtf8(kItems[index].window), m_owner);
    // Cleared only after show_modal() has returned, so the flag stays set while the window is in
    // use.
    state.g_two_wire_mode = false;
}
