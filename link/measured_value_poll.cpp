#include "link/measured_value_poll.h"

#include "common/link_mode.h"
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
    if (link_offline()) {
        show_line(box, read_back_text({}));
        return;
    }
    if (!answers) {
        show_line(box, lang(tooOld));
        return;
    }
    lamp->set_lit(true);
    // Demo mode chosen in the link's failure box during the read made the
    // rest of it demo values.
    const QString value = read();
    show_line(box, read_back_text(value));
    lamp->set_lit(false);
}
