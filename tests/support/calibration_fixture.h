#pragma once

#include "support/logged_frame.h"
#include "support/silent_words.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>

// The key under which a calibration window keeps the last serial number given.
inline const QString kSerialKey = QStringLiteral("Serienummer");
// The back colour of a field that holds a measured value not yet used.
inline const QColor kCyan(0, 255, 255);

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

    // Opens the window while the instrument fails its reads of `word` as
    // `failure` says, declining the link's offer of demo mode; afterwards the
    // word reads again.
    template <class W> std::unique_ptr<W> open_failing(int word, const FailedRead& failure) {
        shortTimeouts();
        answer_words(sim, QStringLiteral("T2"), {word}, failure.reply);
        boxes.clear();
        boxes.answer(PromptAnswer::Cancel);
        auto w = open<W>();
        never_answer(sim, QStringLiteral("T2"), {});
        return w;
    }

    static QLineEdit* box(QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name));
    }

    static QRadioButton* option(QWidget* w, const char* name) {
        return find_child<QRadioButton>(w, QString::fromUtf8(name));
    }
    static QPushButton* button(QWidget* w, const QString& name) {
        return find_child<QPushButton>(w, name);
    }
    // The object name of the control that has the focus.
    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // "T8" with the write-unlock word, as logged.
    static QString unlock() { return logged_unlock(); }
    // Reads as the windows send them: "T0" with the word, then the read
    // command ("T2", or "T4" for 32 bits).
    static QStringList reads(std::initializer_list<int> words, const char* command = "T2") {
        QStringList out;
        for (const int w : words)
            out << logged("T0", w) << logged(command, 0);
        return out;
    }
    // The instrument's writes as (word, value), in order.
    QList<QPair<int, qint32>> written() const {
        QList<QPair<int, qint32>> out;
        for (const SimWrite& w : sim.writes())
            out << qMakePair(w.address, w.value);
        return out;
    }
    // The frames as sent, without their line end (":T70000B5").
    QStringList frames() const {
        QStringList out;
        for (const QByteArray& f : sim.rawFrames())
            out << QString::fromLatin1(f.trimmed());
        return out;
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
