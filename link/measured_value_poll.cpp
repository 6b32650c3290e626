#include "link/measured_value_poll.h"

#include "common/shared.h"
#include "common/status_lamp.h"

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
        box->setText(lang(tooOld));
        return;
    }
    lamp->set_lit(true);
    box->setText(read());
    lamp->set_lit(false);
}
