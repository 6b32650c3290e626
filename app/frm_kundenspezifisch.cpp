#include "app/frm_kundenspezifisch.h"

#include "app/window_registry.h"
#include "common/prompts.h"
#include "common/texts.h"
#include "common/window_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

QMenu* named_menu(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    menu->setToolTipsVisible(true);
    return menu;
}

} // namespace

Frm_Kundenspezifisch::Frm_Kundenspezifisch(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Frm_Kundenspezifisch"));
    setWindowTitle(QStringLiteral("Kundenspezifische Geräte initialisieren"));
    resize(520, 160);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);

    QMenu* devices = named_menu(bar->addMenu(QStringLiteral("&Geräte")), "Mnu_Geräte");
    add_entry(devices, "Mnu_RqxInterfaceanalog", "&1. RQX_Interface_Analog", "Frm_RQXinterface");
    devices->addSeparator();
    add_entry(devices, "Mnu_5653Waegezelle", "&2. V5653 Wägezelle", "Frm_5653Waegezelle");
    add_entry(devices, "Mnu_5653Init_V5", "&3. V5653 Wägezelle V5", "Frm_5653Init_V5");
    add_entry(devices, "Mnu_5653Init_V8_12Bit", "&4. V5653 Wägezelle V8 12/14Bit",
              "Frm_5653Init_V8_12Bit");
    add_entry(devices, "Mnu_5653Init_V8_22Bit", "&5. V5653 Wägezelle V8 22/14Bit",
              "Frm_5653Init_V8_22Bit");
    add_entry(devices, "Mnu_5653Dateninterface", "&6. V5653 Dateninterface",
              "Frm_5653Dateninterface");
    devices->addSeparator();
    add_entry(devices, "mnu_V5376_Modbus", "&7. V5376 Modbus Testroutine", "Frm_5376Modbus");
    devices->addSeparator();
    add_entry(devices, "mnu_V5521_Leitwert", "&8. V5521 Abgleich", "Frm_5521Initialisieren");
    devices->addSeparator();
    QMenu* v5583 = named_menu(devices->addMenu(QStringLiteral("&9. V5583")), "meu_V5583");
    add_entry(v5583, "mnu_V5583_pH", "&1. V5583 Analog Abgleich",
              "Frm_5583_Analog_mA_Initialisieren");
    add_entry(v5583, "mnu_V5583_RS485", "&2. V5583 RS485 Abgleich", "Frm_5583_RS485Initialisieren");
    add_entry(v5583, "mnu_V5583_RS485_mA", "&3. V5583 RS485->mA Abgleich",
              "Frm_5583_RS485_mAInitialisieren");
    add_entry(v5583, "mnu_V5583_mV", "&4. V5583 1W_mV Abgleich", "Frm_5583_mV_Initialisieren");
    add_entry(v5583, "mnu_V5583_mA", "&5. V5583 1W_mA Abgleich", "Frm_5583_1W_mA_Initialisieren");
    add_entry(v5583, "mnu_V5583_pH_pH", "&6. V5583_pH_pH_Abgleich",
              "Frm_5583_pH_pH_Initialisieren");
    devices->addSeparator();
    add_entry(devices, "mnu_V6459_pH", "&10. V6459 pH-Messverstärker", "Frm_6459_Initialisieren");
    devices->addSeparator();
    add_entry(devices, "mnu_V6298_1W_mA", "&11. V6298_V83_BT_Abgleich",
              "Frm_V6298_V83_BT_mA_Abgleich");
    devices->addSeparator();
    add_entry(devices, "mnu_V6185", "&12. V6185", "Frm_6185");
    devices->addSeparator();
    add_entry(devices, "mnu_V6172", "&13. V6172", "Frm_6172Auslesen");
    devices->addSeparator();
    add_entry(devices, "mnu_V6195", "&14. V6195 Leitwertmodul ZSK", "Frm_6195_initialisieren");
    devices->addSeparator();
    add_entry(devices, "mnu_V6217", "&15. V6217 Applikationsboard",
              "Frm_6217_Init_Applikationmodul");
    add_entry(devices, "mnu_V6217Sim", "&16. V6217 Phasenmodul Sim.",
              "Frm_6217_PhasenmodulSimulator");
    devices->addSeparator();

    QMenu* extra = named_menu(bar->addMenu(QStringLiteral("&Extra")), "mnu_Eepromlesen");
    add_entry(extra, "mnu_EepromManipulation", "&1. Eeprom Manipulation", "Frm_EepromManipulation");

    connect(devices, &QMenu::aboutToShow, this, &Frm_Kundenspezifisch::update_availability);
    connect(extra, &QMenu::aboutToShow, this, &Frm_Kundenspezifisch::update_availability);
    update_availability();

    WindowHost::place(this, 600);
}

void Frm_Kundenspezifisch::add_entry(QMenu* menu, const char* control, const char* text,
                                     const char* window) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromUtf8(control));
    const QString name = QString::fromUtf8(window);
    connect(action, &QAction::triggered, this, [this, name] { open_entry(name); });
    m_entries.append({action, name});
}

void Frm_Kundenspezifisch::update_availability() {
    for (const auto& [action, window] : m_entries)
        window_registry().update_entry(action, window);
}

void Frm_Kundenspezifisch::open_entry(const QString& window) {
    // The code box may have left the load-cell window open beside the main
    // window; a second instance would talk to the instrument at the same time.
    if (QDialog* open = window_registry().modeless_instance(window)) {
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
    window_registry().show_modal(window, this);
}
