/*
 * Fills the window registry with the factories of the program's windows, so that menus and other
 * callers can open a window by its name without including its header. Registering builds no
 * window; a factory stores only how to make one and runs when the registry is asked to create it.
 * Three small helpers cover the cases: a class that needs just its owner, and two classes that
 * serve several names through a variant. It has to run before anything asks for a window or checks
 * whether a menu entry is available, which main() ensures by calling it ahead of the main window.
 */
#include "common/window_registry.h"
#include "dialogs/frm_eeprommanipulation.h"
#include "dialogs/frm_grenzwerte.h"
#include "dialogs/frm_grenzwerte32.h"
#include "dialogs/frm_nullabgleich.h"
#include "dialogs/frm_opentabelle.h"
#include "dialogs/frm_savefile.h"
#include "dialogs/frm_savetabelle.h"
#include "dialogs/frm_signalausgang.h"
#include "dialogs/frm_signalausgang32.h"
#include "dialogs/frm_tempsensor.h"
#include "dialogs/frm_tempsensor32.h"
#include "dialogs/frm_verstaerkung.h"
#include "instruments/conductivity/frm_5307.h"
#include "instruments/conductivity/frm_5307einstellen.h"
#include "instruments/conductivity/frm_5307initialisieren.h"
#include "instruments/conductivity/frm_5521initialisieren.h"
#include "instruments/conductivity/frm_5768.h"
#include "instruments/conductivity/frm_5768einstellen.h"
#include "instruments/conductivity/frm_6307.h"
#include "instruments/conductivity/frm_6307einstellen.h"
#include "instruments/conductivity/frm_6307initialisieren.h"
#include "instruments/custom/frm_6195_initialisieren.h"
#include "instruments/custom/frm_6459_initialisieren.h"
#include "instruments/custom/frm_rqxinterface.h"
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/display/frm_5173.h"
#include "instruments/display/frm_5173initialisieren.h"
#include "instruments/display/frm_5173linear.h"
#include "instruments/display/frm_5281.h"
#include "instruments/display/frm_5281initialisieren.h"
#include "instruments/display/frm_5281linear.h"
#include "instruments/display/frm_5376firmwarefix.h"
#include "instruments/display/frm_5376modbus.h"
#include "instruments/display/frm_6281.h"
#include "instruments/display/frm_6281initialisieren.h"
#include "instruments/display/frm_6281linear.h"
#include "instruments/display/frm_geraetedatenlesen.h"
#include "instruments/display/frm_tolmo.h"
#include "instruments/isolating/frm_6203.h"
#include "instruments/isolating/frm_6203spezial.h"
#include "instruments/isolating/frm_6203initialisieren.h"
#include "instruments/isolating/frm_6203standart.h"
#include "instruments/isolating/frm_6203tabellestart.h"
#include "instruments/isolating/frm_7537.h"
#include "instruments/isolating/frm_7537initialisieren.h"
#include "instruments/isolating/frm_7537spezial.h"
#include "instruments/isolating/frm_7537standart.h"
#include "instruments/isolating/frm_7537tabellestart.h"
#include "instruments/limitswitch/frm_5362.h"
#include "instruments/limitswitch/frm_5362feinabgleich.h"
#include "instruments/limitswitch/frm_5362initialisieren.h"
#include "instruments/loadcell/frm_5653.h"
#include "instruments/loadcell/frm_5653dateninterface.h"
#include "instruments/loadcell/frm_5653init.h"
#include "instruments/loadcell/frm_5653linear.h"
#include "instruments/loadcell/frm_5653waegezelle.h"
#include "instruments/modules/frm_5583_initialisieren.h"
#include "instruments/modules/frm_5583_mv_initialisieren.h"
#include "instruments/modules/frm_5583_rs485_mainitialisieren.h"
#include "instruments/modules/frm_5583_rs485initialisieren.h"
#include "instruments/modules/frm_6185.h"
#include "instruments/modules/frm_6217_init_applikationmodul.h"
#include "instruments/modules/frm_6217_phasenmodulsimulator.h"
#include "instruments/modules/frm_6217phasenmodulbootloader.h"
#include "instruments/ph/frm_5294.h"
#include "instruments/ph/frm_5294einstellen.h"
#include "instruments/ph/frm_5294initialisieren.h"
#include "instruments/ph/frm_6172.h"
#include "instruments/ph/frm_6172auslesen.h"
#include "instruments/ph/frm_6294.h"
#include "instruments/ph/frm_6294einstellen.h"
#include "instruments/ph/frm_6294initialisieren.h"
#include "instruments/transducer/frm_5537.h"
#include "instruments/transducer/frm_5537bereich.h"
#include "instruments/transducer/frm_5537initialisieren.h"

namespace {

// W must derive from QDialog and have a constructor that takes the owner alone. The class is fixed
// at compile time, so the lambda captures nothing. The name is read as UTF-8 because some names
// contain umlauts.
template <class W> void add(WindowRegistry& registry, const char* name) {
    registry.add(QString::fromUtf8(name), [](QWidget* owner) -> QDialog* { return new W(owner); });
}

// Frm_5653Init also needs a variant, which add() cannot pass. The lambda keeps its own copy of it,
// since the factory runs long after this call has returned.
void add_fixed_load_cell(WindowRegistry& registry, const char* name, Frm_5653Init::Variant v) {
    registry.add(QString::fromUtf8(name),
                 [v](QWidget* owner) -> QDialog* { return new Frm_5653Init(owner, v); });
}

// The same scheme for Frm_5583_Initialisieren: the name a caller asks for decides the variant, and
// the variant is stored by value in the factory.
void add_sensor_module(WindowRegistry& registry, const char* name,
                       Frm_5583_Initialisieren::Variant v) {
    registry.add(QString::fromUtf8(name),
                 [v](QWidget* owner) -> QDialog* { return new Frm_5583_Initialisieren(owner, v); });
}

} // namespace

// The family windows register here as they are built; an entry without a
// factory stays disabled in the menus.
void register_production_windows(WindowRegistry& registry) {
    // Shared setting dialogs
    add<Frm_Grenzwerte>(registry, "Frm_Grenzwerte");
    // The order of the entries does not matter, as each is stored under its own name. A name
    // registered twice would keep only the later factory, without any message.
    add<Frm_Grenzwerte32>(registry, "Frm_Grenzwerte32");
    add<Frm_Nullabgleich>(registry, "Frm_Nullabgleich");
    add<Frm_Signalausgang>(registry, "Frm_Signalausgang");
    // The plain and the 32 dialogs are separate classes under separate names, so the caller
    // chooses between them by the name it asks for.
    add<Frm_Signalausgang32>(registry, "Frm_Signalausgang32");
    add<Frm_Tempsensor>(registry, "Frm_Tempsensor");
    add<Frm_Tempsensor32>(registry, "Frm_Tempsensor32");
    // The name has the umlaut while the class is spelled with ae. Callers must use the name as
    // written here; the class name would find nothing.
    add<Frm_Verstaerkung>(registry, "Frm_Verstärkung");

    // Display instruments
    add<Frm_5173>(registry, "Frm_5173");
    // Here too the umlaut stands only in the name. The display families each have a class of their
    // own for this window, although a single header, frm_geraetedatenlesen.h, is included for
    // them.
    add<Frm_5173Geraetedatenlesen>(registry, "Frm_5173Gerätedatenlesen");
    add<Frm_5173Initialisieren>(registry, "Frm_5173Initialisieren");
    add<Frm_5173Linear>(registry, "Frm_5173Linear");
    // The menu offers this one window for both V5281 and V5376.
    add<Frm_5281>(registry, "Frm_5281");
    add<Frm_5281Geraetedatenlesen>(registry, "Frm_5281Gerätedatenlesen");
    add<Frm_5281Initialisieren>(registry, "Frm_5281Initialisieren");
    add<Frm_5281Linear>(registry, "Frm_5281Linear");
    add<Frm_5376Firmwarefix>(registry, "Frm_5376Firmwarefix");
    // Opened by the menu entry that names V6281 and R6573 together.
    add<Frm_6281>(registry, "Frm_6281");
    add<Frm_6281Geraetedatenlesen>(registry, "Frm_6281Gerätedatenlesen");
    add<Frm_6281Initialisieren>(registry, "Frm_6281Initialisieren");
    add<Frm_6281Linear>(registry, "Frm_6281Linear");
    add<Frm_Tolmo>(registry, "Frm_Tolmo");

    // pH meters and pH controller
    add<Frm_5294>(registry, "Frm_5294");
    add<Frm_5294Einstellen>(registry, "Frm_5294Einstellen");
    add<Frm_5294Initialisieren>(registry, "Frm_5294Initialisieren");
    // The menu opens this window after sending an unlock word of its own, and without an
    // hourglass. That difference lies in the menu's table, not in this registration.
    add<Frm_6172>(registry, "Frm_6172");
    add<Frm_6172Auslesen>(registry, "Frm_6172Auslesen");
    // The last row of the instrument menu leads here; the two windows below belong to the same
    // family but have no row in that menu.
    add<Frm_6294>(registry, "Frm_6294");
    add<Frm_6294Einstellen>(registry, "Frm_6294Einstellen");
    add<Frm_6294Initialisieren>(registry, "Frm_6294Initialisieren");

    // Curve table and report files
    add<Frm_OpenTabelle>(registry, "Frm_OpenTabelle");
    add<Frm_SaveFile>(registry, "Frm_SaveFile");
    add<Frm_SaveTabelle>(registry, "Frm_SaveTabelle");

    // Service tools
    add<Frm_5376Modbus>(registry, "Frm_5376Modbus");
    // Listed with the service tools although its header lies in the conductivity folder; the
    // grouping here has no effect on how a window is found.
    add<Frm_5521Initialisieren>(registry, "Frm_5521Initialisieren");
    add<Frm_EepromManipulation>(registry, "Frm_EepromManipulation");

    // Conductivity meters
    add<Frm_5307>(registry, "Frm_5307");
    add<Frm_5307Einstellen>(registry, "Frm_5307Einstellen");
    add<Frm_5307Initialisieren>(registry, "Frm_5307Initialisieren");
    add<Frm_5768>(registry, "Frm_5768");
    add<Frm_5768Einstellen>(registry, "Frm_5768Einstellen");
    // One window for the V6307 and R6573 entry of the menu.
    add<Frm_6307>(registry, "Frm_6307");
    add<Frm_6307Einstellen>(registry, "Frm_6307Einstellen");
    add<Frm_6307Initialisieren>(registry, "Frm_6307Initialisieren");

    // Limit switch
    add<Frm_5362>(registry, "Frm_5362");
    add<Frm_5362Feinabgleich>(registry, "Frm_5362Feinabgleich");
    add<Frm_5362Initialisieren>(registry, "Frm_5362Initialisieren");

    // Load-cell module
    add<Frm_5653>(registry, "Frm_5653");
    // Only Frm_5653 itself is named in the instrument menu. That path sets the line to 19200 baud
    // and two-wire mode for as long as the main window is shown, so a window opened from it in
    // that time finds the line in this state.
    add<Frm_5653Dateninterface>(registry, "Frm_5653Dateninterface");
    add<Frm_5653Linear>(registry, "Frm_5653Linear");
    add<Frm_5653Waegezelle>(registry, "Frm_5653Waegezelle");
    // Three names lead to one class. A caller asking for Frm_5653Init_V8_22Bit gets a Frm_5653Init
    // built with V8_22Bit; plain Frm_5653Init is not a registered name.
    add_fixed_load_cell(registry, "Frm_5653Init_V8_22Bit", Frm_5653Init::Variant::V8_22Bit);
    add_fixed_load_cell(registry, "Frm_5653Init_V8_12Bit", Frm_5653Init::Variant::V8_12Bit);
    add_fixed_load_cell(registry, "Frm_5653Init_V5", Frm_5653Init::Variant::V5);

    // Customer-specific modules
    add<Frm_6195_initialisieren>(registry, "Frm_6195_initialisieren");
    // Upper and lower case count in a name: this one ends in Initialisieren, the entry above in
    // initialisieren.
    add<Frm_6459_Initialisieren>(registry, "Frm_6459_Initialisieren");
    add<Frm_RQXinterface>(registry, "Frm_RQXinterface");
    add<Frm_V6298_V83_BT_mA_Abgleich>(registry, "Frm_V6298_V83_BT_mA_Abgleich");

    // V5583 sensor modules
    add_sensor_module(registry, "Frm_5583_Analog_mA_Initialisieren",
                      Frm_5583_Initialisieren::Variant::AnalogMilliamp);
    // The caller sees no difference between a variant and a class of its own; both are reached by
    // name alone.
    add_sensor_module(registry, "Frm_5583_1W_mA_Initialisieren",
                      Frm_5583_Initialisieren::Variant::OneWireMilliamp);
    // The name repeats pH, while the variant is just Ph.
    add_sensor_module(registry, "Frm_5583_pH_pH_Initialisieren",
                      Frm_5583_Initialisieren::Variant::Ph);
    // From here on the V5583 windows are classes of their own, so the plain add() is enough for
    // them.
    add<Frm_5583_mV_Initialisieren>(registry, "Frm_5583_mV_Initialisieren");
    add<Frm_5583_RS485Initialisieren>(registry, "Frm_5583_RS485Initialisieren");
    // Differs from the entry above only by _mA in the name, yet it is another class.
    add<Frm_5583_RS485_mAInitialisieren>(registry, "Frm_5583_RS485_mAInitialisieren");

    // V6217 oxygen application board
    add<Frm_6217_Init_Applikationmodul>(registry, "Frm_6217_Init_Applikationmodul");
    add<Frm_6217_PhasenmodulSimulator>(registry, "Frm_6217_PhasenmodulSimulator");
    // This name has no underscore after 6217, unlike the two above it.
    add<Frm_6217PhasenmodulBootloader>(registry, "Frm_6217PhasenmodulBootloader");

    // V6185 oxygen channel switch
    add<Frm_6185>(registry, "Frm_6185");

    // Isolating amplifiers
    add<Frm_6203>(registry, "Frm_6203");
    add<Frm_6203Spezial>(registry, "Frm_6203Spezial");
    add<Frm_6203Initialisieren>(registry, "Frm_6203Initialisieren");
    // Spelled with a final t in both the class and the name; correcting one string alone would
    // break the lookup.
    add<Frm_6203Standart>(registry, "Frm_6203Standart");
    add<Frm_6203Tabellestart>(registry, "Frm_6203Tabellestart");
    // The 7537 family repeats the window names of the 6203 family but has its own classes, so a
    // change to one leaves the other's registration as it is.
    add<Frm_7537>(registry, "Frm_7537");
    add<Frm_7537Initialisieren>(registry, "Frm_7537Initialisieren");
    add<Frm_7537Spezial>(registry, "Frm_7537Spezial");
    add<Frm_7537Standart>(registry, "Frm_7537Standart");
    add<Frm_7537Tabellestart>(registry, "Frm_7537Tabellestart");

    // Isolating transducer
    add<Frm_5537>(registry, "Frm_5537");
    // The two windows below Frm_5537 have no row in the instrument menu and are reached by their
    // registered names.
    add<Frm_5537Bereich>(registry, "Frm_5537Bereich");
    add<Frm_5537Initialisieren>(registry, "Frm_5537Initialisieren");
}
