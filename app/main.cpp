/*
 * Starts the program: the services are built on main()'s stack and published through their setters
 * before the main window, which may use them, is created. Locals are destroyed in reverse order,
 * so the window goes before the services.
 */
#include "app/frm_haupt.h"
#include "app/startup_probe.h"
#include "common/qt_prompts.h"
#include "common/qt_translations.h"
#include "common/settings.h"
#include "common/window_host.h"
#include "common/window_registry.h"
#include "link/qt_serial_port.h"

#include <QApplication>

int main(int argc, char** argv) {
    startup_step("main"); // the libraries loaded
    QApplication app(argc, argv);
    startup_step("application");

    QtPrompts boxes;
    set_prompts(&boxes);
    QtTranslations qtTexts; // follows every language the program is given
    Settings store(Settings::defaultPath());
    set_settings(&store);
    QtWindowHost host;
    set_window_host(&host);
    QtSerialPort port;
    set_serial_port(&port);
    register_production_windows(window_registry());
    startup_step("settings");

    Frm_Haupt window;
    startup_step("window");
    window.start_up(); // its boxes come before the window
    startup_step("port");
    watch_startup(&window);
    window.show();
    startup_step("show");
    const int result = app.exec();
    // Withdrawn before the locals are destroyed, so the global pointer does not outlive the port
    // object.
    set_serial_port(nullptr);
    return result;
}
