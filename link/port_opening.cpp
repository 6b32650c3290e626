#include "link/port_opening.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "link/serial_port.h"

namespace {

// Stepping through 1 ... 254 reaches every number a search can open once.
constexpr int kPortSearchCalls = 254;

// The next number to try after a failed open. 255 is reached only when chosen;
// stepping on from 254 or 255 (or from any number out of use) starts at 1.
void step_port_number() {
    int& port = shared().options.g_comm_port;
    const int next = port + 1;
    port = (next < 1 || next >= 255) ? 1 : next;
}

// Number and settings can only be set on a closed port; any refusal of the
// port counts as a failed open.
void open_with(const QString& settings) {
    if (!has_serial_port()) {
        step_port_number();
        return;
    }
    SerialPort& port = serial_port();
    const bool opened = port.setPortNumber(shared().options.g_comm_port) &&
                        port.setSettings(settings) && port.open();
    if (!opened)
        step_port_number();
}

} // namespace

void open_port_9600() {
    if (shared().link.g_no_port)
        return;
    open_with(QStringLiteral("9600,N,8,1"));
}

void open_port_19200() {
    if (shared().link.g_no_port)
        return;
    if (has_serial_port())
        serial_port().close();
    open_with(QStringLiteral("19200,N,8,1"));
}

bool search_port_9600() {
    bool opened = false;
    for (int call = 0; call < kPortSearchCalls && !opened; ++call) {
        open_port_9600();
        opened = has_serial_port() && serial_port().isOpen();
    }
    if (!opened) {
        const SharedTexts& t = shared().texts;
        prompts().message(t.g_txt_no_serial_port, t.g_txt_serial_port_error, PromptIcon::Critical);
        shared().link.g_no_port = true;
    }
    return opened;
}

bool try_port(int number) {
    if (!has_serial_port())
        return false;
    SerialPort& port = serial_port();
    if (port.isOpen())
        port.close();
    return port.setPortNumber(number) && port.open();
}
