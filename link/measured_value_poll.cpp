#include "link/measured_value_poll.h"

#include "common/shared.h"
#include "common/status_lamp.h"
#include "common/status_line.h"

#include <QLineEdit>

PollingOff::PollingOff() {
    shared().instrument.g_poll_enabled = false;
}

PollingOff::~PollingOff() {
    shared().instrument.g_poll_enabled = true;
}

void poll_measured_value(QLineEdit* box, StatusLamp* lamp, bool answers, const TextPair& tooOld,
                         const std::function<QString()>& read) {
    if (!answers) {
        show_line(box, lang(tooOld));
        return;
    }
    lamp->set_lit(true);
    show_line(box, read());
    lamp->set_lit(false);
}
