#pragma once

#include "support/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

// "A4 665D": a 16-bit frame as SimInstrument::commands() lists it.
inline QString logged(const char* command, qint32 value) {
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(command))
        .arg(static_cast<quint32>(value) & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// Base of the factory-calibration window tests: a window opened against the
// simulated instrument, its boxes, and short link time-outs for the tests
// that make a transaction fail.
class CalibrationWindowTest : public WindowTest {
protected:
    // Opens the window and forgets what its opening sent.
    template <class W> std::unique_ptr<W> opened() {
        auto w = open<W>();
        sim.clearLog();
        return w;
    }

    // A failed transaction costs every attempt of the link: keep them short.
    static void shortTimeouts();

    static QLineEdit* box(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name));
    }

    // A value read from the instrument is shown in the highlight colours.
    static bool highlighted(QLineEdit* box) {
        return box->palette().color(QPalette::Base) ==
               QApplication::palette(box).color(QPalette::Highlight);
    }
};

inline void CalibrationWindowTest::shortTimeouts() {
    link().timing().reply_ms = 2;
    link().timing().calibration_reply_ms = 4;
}
