/*
 * Announces changes of the offline flags and gives windows the texts and comparisons that depend
 * on them.
 */
#include "common/link_mode.h"

#include "common/link_mode_flag.h"
#include "common/shared.h"
#include "common/texts.h"

LinkModeFlag& LinkModeFlag::operator=(bool on) {
    // Assigning the value already held stays silent, and the flag is set before the signal, so
    // directly connected slots read the new state.
    if (m_on != on) {
        m_on = on;
        emit link_mode_signal().changed();
    }
    return *this;
}

LinkModeSignal& link_mode_signal() {
    static LinkModeSignal instance;
    return instance;
}

bool link_offline() {
    const LinkState& l = shared().link;
    return l.g_demo_mode || l.g_no_port;
}

QString link_mode_mark() {
    const LinkState& l = shared().link;
    // Tested first, so this mark wins when both flags are set.
    if (l.g_no_port)
        return caption(QStringLiteral("Demo Modus, kein Serialport – "),
                       QStringLiteral("Demo mode, no serial port – "));
    if (l.g_demo_mode)
        return caption(QStringLiteral("Demo Modus – "), QStringLiteral("Demo mode – "));
    return {};
}

QString read_back_text(const QString& value) {
    return link_offline() ? QStringLiteral("Demo") : value;
}

bool read_back_is(qint32 written, quint32 mask) {
    if (link_offline())
        return true;
    const auto read = static_cast<quint32>(shared().link.g_reply_value);
    // Comparing unsigned under the mask lets -1 match a reply of 65535 when the mask is 0xFFFF.
    return (read & mask) == (static_cast<quint32>(written) & mask);
}
