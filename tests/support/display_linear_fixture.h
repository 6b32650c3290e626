#pragma once

#include "common/config.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/display_values.h"
#include "instruments/display/frm_6281linear.h"
#include "link/poll_timer.h"
#include "support/window_fixture.h"
#include "support/word_log.h"

#include <QLineEdit>
#include <QRadioButton>
#include <memory>

inline const QString kDone = QStringLiteral("Uebertragung abgeschlossen!");
// What a range window's status says at the end of a run that sent nothing.
inline const QString kDemoDone =
    QStringLiteral("Demo Modus: es wurde nichts ins Gerät programmiert.");
inline const QString kFailed = QStringLiteral("Uebertragung fehlgeschlagen");

// What the range window tests of every display generation use: the window
// opened with its poll stopped (a test runs it with poll_now()), its fields
// and options by name, and the words one programming run sends.
template <class W> class RangeWindowTest : public WindowTest {
protected:
    std::unique_ptr<W> openWindow() {
        auto w = this->template open<W>();
        poller(w.get())->stop();
        return w;
    }
    static QString text(QWidget* w, const char* field) {
        return find_child<QLineEdit>(w, QString::fromUtf8(field))->text();
    }
    static bool checked(QWidget* w, const char* option) {
        return find_child<QRadioButton>(w, QString::fromUtf8(option))->isChecked();
    }
    static PollTimer* poller(QWidget* w) {
        return w->findChild<PollTimer*>(QStringLiteral("Tmr_Messwert"));
    }
    // "1x" typed into the input end and Programmieren clicked: the field's
    // check ends the click. The next click finds the value unchecked: it
    // sends nothing, not even the unlock, and says why. A value typed again
    // is programmed, the run closed with "T7".
    void expect_an_invalid_input_end_stops_before_the_first_frame() {
        const QString invalid = QStringLiteral(
            "Die Eingabe im Feld 'Eingang Maximum' ist ungültig, nur Zahlen zwischen "
            "0.0 und 20.0 sind möglich");
        auto w = openWindow();
        type_into(find_child<QLineEdit>(w.get(), "Txt_WertOE"), "1x");
        boxes.answer(PromptAnswer::Ok);
        EXPECT_TRUE(programmed(w.get()).isEmpty());
        EXPECT_EQ(text(w.get(), "Txt_WertOE"), QStringLiteral("0"));
        boxes.answer(PromptAnswer::Ok);
        EXPECT_TRUE(programmed(w.get()).isEmpty());
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown().at(1).text, invalid);
        EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Ungültige Eingabe"));
        EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
        enter_text(w.get(), "Txt_WertOE", "1");
        const QStringList sent = programmed(w.get());
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), unlock());
        EXPECT_EQ(sent.last(), QStringLiteral("T7 0"));
    }
    // The words sent so far ("T4" with a value is the flags word of a
    // generation that writes it so).
    QStringList log() const { return word_log(sim.frames(), t4WritesFlags); }
    QStringList programmed(QWidget* w) {
        sim.clearLog();
        click(w, "But_Programmieren");
        return log();
    }
    static QString unlock() {
        return QStringLiteral("T8 ") +
               QString::number(static_cast<qint16>(Config::write_unlock_word()));
    }
    // A poll tried while the first `command` of a programming run goes out.
    struct PollDuringRun {
        bool tried = false;
        bool pollingOn = true;
        bool ran = true;
        QStringList log; // the run's words
    };
    PollDuringRun pollDuringRun(QWidget* w, const char* command) {
        // The handler stays with the instrument after the run.
        const auto r = std::make_shared<PollDuringRun>();
        sim.onCommand(QString::fromUtf8(command),
                      [r, w](const SimFrame&) -> std::optional<SimReply> {
                          if (!r->tried) {
                              r->tried = true;
                              r->pollingOn = shared().instrument.g_poll_enabled;
                              r->ran = poller(w)->poll_now();
                          }
                          return std::nullopt;
                      });
        r->log = programmed(w);
        return *r;
    }

    bool t4WritesFlags = false;
};

// The V6281/R6573 range window on a simulated instrument that holds a range
// and answers the measured-value commands.
class LinearWindow : public RangeWindowTest<Frm_6281Linear> {
protected:
    void SetUp() override {
        RangeWindowTest::SetUp();
        assign_shared_texts(1);
        // A V6281 holding 0.2..1 V onto 200..1000 parts with three decimals.
        sim.setWord(0, 0x6281);
        sim.setWord(1, 0x0003);
        sim.setWord(39, 1);
        sim.setWord(21, 400);
        sim.setWord(22, 2000);
        sim.setLongWord(10, 500);
        sim.setLongWord(11, 700);
        sim.setLongWord(12, 5);
        sim.setLongWord(13, 6);
        sim.setWord(24, 0x210);
        sim.setWord(27, 16);
        sim.setWord(29, 8);
        const UnitWords bar = unit_words(QStringLiteral("bar"));
        sim.setLongWord(35, bar.first);
        sim.setLongWord(36, bar.second);
        sim.setLongWord(62, 2000);
        sim.setLongWord(94, 10000);
        sim.setLongWord(95, 200);
        sim.setLongWord(127, 1000);
        sim.setWord(23, 1000);
        // The measured value of a V6281.
        sim.onCommand(QStringLiteral("TC"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(high, "TC"));
        });
        sim.onCommand(QStringLiteral("TB"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(low, "TB"));
        });
        sim.onCommand(QStringLiteral("TA"), [this](const SimFrame&) {
            return std::optional<SimReply>(SimReply::data(decimals, "TA"));
        });
    }

    qint32 high = 0;
    qint32 low = 0;
    qint32 decimals = 0;
};
