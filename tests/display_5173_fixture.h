/*
 * Prepares a simulated V5173 and the helpers that tests of its range window share. SetUp fills the
 * instrument's words and installs the command handlers before openWindow creates the window and
 * stops its measuring timer. The handlers read flagsTaken, measured and decimals when a command
 * arrives, so a test can change these at any time. programmed and tableWrites supply the actual
 * and the expected word log for comparison.
 */
#pragma once

#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/frm_5173linear.h"
#include "link/poll_timer.h"
#include "support/window_fixture.h"
#include "support/word_log.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// The V5173 range window on a simulated V5173: it holds a range, takes its
// flags word through "T4" with the value, and answers the measured-value
// commands "T9" and "TA".
class Linear5173 : public WindowTest {
protected:
    static inline const QString kDone = QStringLiteral("Uebertragung abgeschlossen!");
    static inline const QString kFailed = QStringLiteral("Uebertragung fehlgeschlagen");

    void SetUp() override {
        WindowTest::SetUp();
        assign_shared_texts(1);
        // 0.2..1 V onto 200..1000 parts with three decimals, firmware 1.06.
        sim.setWord(19, 0x5173);
        sim.setWord(1, 0x0003);
        sim.setWord(22, 0x106);
        // Words 62 and 94 are the first and last input points, 95 and 127 the first and last
        // output points. Only these ends are set here, not the 31 points between them.
        sim.setWord(20, 16);
        sim.setWord(24, 8);
        sim.setWord(62, 2000);
        sim.setWord(94, 10000);
        sim.setWord(95, 200);
        sim.setWord(127, 1000);
        sim.setWord(10, 500);
        sim.setWord(11, 700);
        sim.setWord(12, 5);
        sim.setWord(13, 6);
        sim.onCommand(QStringLiteral("T4"), [this](const SimFrame& f) -> std::optional<SimReply> {
            // With flagsTaken false the command is still acknowledged but word 1 keeps its old
            // value, which lets a test tell an acknowledged write from one that took effect.
            if (flagsTaken)
                sim.setWord(1, f.value);
            return SimReply::ack();
        });
        sim.onCommand(QStringLiteral("T9"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(measured, "T9"));
        });
        sim.onCommand(QStringLiteral("TA"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(decimals, "TA"));
        });
    }

    std::unique_ptr<Frm_5173Linear> openWindow() {
        auto w = open<Frm_5173Linear>();
        // Stopped so that timed measuring commands do not mix with the commands a test provokes
        // and compares.
        poller(w.get())->stop();
        return w;
    }
    static QString text(QWidget* w, const char* field) {
        return find_child<QLineEdit>(w, QString::fromUtf8(field))->text();
    }
    static bool checked(QWidget* w, const char* option) {
        // QAbstractButton is the common base of check boxes and radio buttons, so one helper
        // serves both.
        return find_child<QAbstractButton>(w, QString::fromUtf8(option))->isChecked();
    }
    static bool enabled(QWidget* w, const char* control) {
        return find_child<QWidget>(w, QString::fromUtf8(control))->isEnabled();
    }
    static PollTimer* poller(QWidget* w) {
        return w->findChild<PollTimer*>(QStringLiteral("Tmr_Messwert"));
    }
    QStringList log() const { return word_log(sim.frames(), true); }
    QStringList programmed(QWidget* w) {
        // Cleared first, so that the result holds what the click caused and not the traffic of
        // opening the window.
        sim.clearLog();
        click(w, "But_Programmieren");
        return log();
    }
    static QString unlock() {
        // The cast gives the word its signed 16-bit reading, so a word from 0x8000 up appears
        // negative; 0xFFFF would be -1.
        return QStringLiteral("T8 ") +
               QString::number(static_cast<qint16>(Config::write_unlock_word()));
    }
    // The table writes with read-back of a range whose points rise evenly.
    static QStringList tableWrites(int in0, int inStep, int out0, int outStep) {
        QStringList ops;
        for (int i = 0; i <= 32; ++i)
            ops << QStringLiteral("w%1=%2").arg(62 + i).arg(in0 + inStep * i)
                << QStringLiteral("r%1").arg(62 + i)
                << QStringLiteral("w%1=%2").arg(95 + i).arg(out0 + outStep * i)
                << QStringLiteral("r%1").arg(95 + i);
        return ops;
    }

    bool flagsTaken = true;
    qint32 measured = 0;
    qint32 decimals = 0;
};
