/*
 * Builds the service dialog's menus and opens the window behind the entry chosen. The constructor
 * hands control name, caption and window name to entry(), which binds a handler that holds the
 * window name; choosing the entry runs open_entry(), which asks the window registry for that name.
 * The names are the only link between menu and windows, so a changed name has to be changed in the
 * registry as well.
 */
#include "app/frm_kundenspezifisch.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/texts.h"
#include "common/window_registry.h"

#include <QMenu>
#include <QMenuBar>

Frm_Kundenspezifisch::Frm_Kundenspezifisch(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_Kundenspezifisch"),
                    "Kundenspezifische Geräte initialisieren", Controls::DemoMark::Spared);
    QMenuBar* bar = ui->menu_bar();
    QMenu* devices = ui->menu(bar, QStringLiteral("Mnu_Geräte"), "&Geräte");
    entry(devices, "Mnu_RqxInterfaceanalog", "&1. RQX_Interface_Analog", "Frm_RQXinterface");
    devices->addSeparator();
    // The code box opens this same window modeless, so this is the entry for which open_entry()
    // can find an instance already open. The other windows shared with the code box are opened
    // modally there.
    entry(devices, "Mnu_5653Waegezelle", "&2. V5653 Wägezelle", "Frm_5653Waegezelle");
    entry(devices, "Mnu_5653Init_V5", "&3. V5653 Wägezelle V5", "Frm_5653Init_V5");
    entry(devices, "Mnu_5653Init_V8_12Bit", "&4. V5653 Wägezelle V8 12/14Bit",
          "Frm_5653Init_V8_12Bit");
    entry(devices, "Mnu_5653Init_V8_22Bit", "&5. V5653 Wägezelle V8 22/14Bit",
          "Frm_5653Init_V8_22Bit");
    entry(devices, "Mnu_5653Dateninterface", "&6. V5653 Dateninterface", "Frm_5653Dateninterface");
    devices->addSeparator();
    entry(devices, "mnu_V5376_Modbus", "&7. V5376 Modbus Testroutine", "Frm_5376Modbus");
    devices->addSeparator();
    entry(devices, "mnu_V5521_Leitwert", "&8. V5521 Abgleich", "Frm_5521Initialisieren");
    devices->addSeparator();
    // A submenu of the device menu: its entries take v5583 as their parent, and their numbers
    // start again at 1.
    QMenu* v5583 = ui->menu(devices, QStringLiteral("meu_V5583"), "&9. V5583");
    entry(v5583, "mnu_V5583_pH", "&1. V5583 Analog Abgleich", "Frm_5583_Analog_mA_Initialisieren");
    entry(v5583, "mnu_V5583_RS485", "&2. V5583 RS485 Abgleich", "Frm_5583_RS485Initialisieren");
    entry(v5583, "mnu_V5583_RS485_mA", "&3. V5583 RS485->mA Abgleich",
          "Frm_5583_RS485_mAInitialisieren");
    entry(v5583, "mnu_V5583_mV", "&4. V5583 1W_mV Abgleich", "Frm_5583_mV_Initialisieren");
    entry(v5583, "mnu_V5583_mA", "&5. V5583 1W_mA Abgleich", "Frm_5583_1W_mA_Initialisieren");
    entry(v5583, "mnu_V5583_pH_pH", "&6. V5583_pH_pH_Abgleich", "Frm_5583_pH_pH_Initialisieren");
    devices->addSeparator();
    entry(devices, "mnu_V6459_pH", "&10. V6459 pH-Messverstärker", "Frm_6459_Initialisieren");
    devices->addSeparator();
    entry(devices, "mnu_V6298_1W_mA", "&11. V6298_V83_BT_Abgleich", "Frm_V6298_V83_BT_mA_Abgleich");
    devices->addSeparator();
    entry(devices, "mnu_V6185", "&12. V6185", "Frm_6185");
    devices->addSeparator();
    entry(devices, "mnu_V6172", "&13. V6172", "Frm_6172Auslesen");
    devices->addSeparator();
    entry(devices, "mnu_V6195", "&14. V6195 Leitwertmodul ZSK", "Frm_6195_initialisieren");
    devices->addSeparator();
    entry(devices, "mnu_V6217", "&15. V6217 Applikationsboard", "Frm_6217_Init_Applikationmodul");
    entry(devices, "mnu_V6217Sim", "&16. V6217 Phasenmodul Sim.", "Frm_6217_PhasenmodulSimulator");
    devices->addSeparator();

    QMenu* extra = ui->menu(bar, QStringLiteral("mnu_Eepromlesen"), "&Extra");
    entry(extra, "mnu_EepromManipulation", "&1. Eeprom Manipulation", "Frm_EepromManipulation");

    ui->place(600, {7800, 2400});
}

void Frm_Kundenspezifisch::entry(QMenu* menu, const char* control, const char* text,
                                 const char* window) {
    const QString name = QString::fromUtf8(window);
    // The lambda holds its own copy of the name, because it runs long after this call has returned
    // and the local variable is gone.
    ui->window_entry(menu, QString::fromUtf8(control), text, name,
                     [this, name] { open_entry(name); });
}

void Frm_Kundenspezifisch::open_entry(const QString& window) {
    // The code box may have left the load-cell window open beside the main
    // window; a second instance would talk to the instrument at the same time.
    if (QDialog* open = window_registry().modeless_instance(window)) {
        // raise() puts the window on top and activateWindow() asks for the keyboard focus; neither
        // does the other's part. Both come before the message, which already speaks of the window
        // as brought to the front.
        open->raise();
        open->activateWindow();
        prompts().message(
            caption(QStringLiteral("Dieses Fenster ist bereits geöffnet und wurde in den "
                                   "Vordergrund geholt. Bitte schließen Sie es dort, bevor Sie "
                                   "es hier erneut öffnen."),
                    QStringLiteral("This window is already open and was brought to the front. "
                                   "Please close it there before opening it here again.")),
            QStringLiteral("Dyro"), PromptIcon::Information);
        return;
    }
    // Reached only when no modeless instance is left. After closing the open window the user can
    // choose the entry again and gets here.
    window_registry().show_modal(window, this);
}
