/*
 * Sends the shared curve as pairs of words, each checked by reading it back through the shared
 * reply field. write_curve_table() first refuses points that do not fit a narrow word, then walks
 * the table in order; write_and_check() does one word, and its first false ends the walk with that
 * point's index.
 */
#include "link/table_transfer.h"

#include "common/curve_table_words.h"
#include "common/demo_switch.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "link/link.h"

namespace {

using curve_table_words::kTableIn;
using curve_table_words::kTableOut;

constexpr qint32 kNoPoint = -2001;

bool write_and_check(int address, qint32 value, qint32 demo, bool wide,
                     const DemoSwitchWatch& watch) {
    Link& l = link();
    if (!(wide ? l.write_long(address, value) : l.write_word(address, value)))
        return false;
    shared().link.g_reply_value = kNoPoint;
    if (!(wide ? l.read_long(address, demo) : l.read_word(address, demo)))
        return false;
    // A read can succeed in demo mode too, so a switch during the transfer fails the point
    // whatever value came back.
    return !watch.switched() && read_back_is(value);
}

bool fits_word(qint32 point) {
    return point >= -32768 && point <= 32767;
}

} // namespace

CurveTransferResult write_curve_table(const CurveTransfer& how) {
    const TableState& t = shared().tables;
    // Offline nothing reaches an instrument; online such a word would.
    if (!how.wide && !link_offline())
        for (int i = 0; i < TableState::kPoints; ++i)
            if (!fits_word(t.g_table_in[i]) || !fits_word(t.g_table_out[i]))
                return {i};
    // One watch spans the whole transfer, so it must exist before the first write.
    const DemoSwitchWatch watch;
    for (int i = 0; i < TableState::kPoints; ++i) {
        if (!write_and_check(kTableIn + i, t.g_table_in[i], how.demoIn, how.wide, watch) ||
            !write_and_check(kTableOut + i, t.g_table_out[i], how.demoOut, how.wide, watch))
            return {i};
        if (how.progress)
            how.progress(i);
    }
    return {};
}

QString list_print(qint64 value) {
    // Zero counts as not negative and gets the blank too.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}
