#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Demo mode and working without a port: the link sends nothing, and every
// transaction succeeds at once with the demo value its caller gave. Values
// shown then are the callers' demo values, never an instrument's, and a run
// reached no instrument; both must show as such. The two flags of the link
// state (LinkModeFlag) announce every change here.

// Told whenever demo mode or working without a port came or went.
class LinkModeSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};
LinkModeSignal& link_mode_signal();

// Demo mode or working without a port holds: nothing reaches an instrument.
bool link_offline();

// What a window's caption carries in front of its title while the link works
// offline ("Demo Modus – "), by caption(); empty while it works online. In
// front, so that a narrow window's title bar does not cut it off.
QString link_mode_mark();

// The text a box shows for a value read from the instrument: the value, or
// "Demo" while the link works offline (the value would be the caller's demo
// value, not read).
QString read_back_text(const QString& value);

// Whether the word just read back (g_reply_value) holds `written`, compared
// in the bits of `mask`. While the link works offline nothing was written or
// read, so there is nothing to compare: the run goes on to its demo end.
bool read_back_is(qint32 written, quint32 mask = 0xFFFFFFFFu);
