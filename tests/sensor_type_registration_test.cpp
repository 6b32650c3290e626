#include "instruments/modules/frm_5583_rs485_mainitialisieren.h"
#include "instruments/modules/frm_5583_rs485initialisieren.h"
#include "support/calibration_fixture.h"

#include <QPalette>

namespace {

// "Registrieren" of the two RS485 windows: the three sensor types go to words
// 6, 7 and 8 one after another; a field turns dark green once the module holds
// its type, and the first type the module does not hold stops the rest.
class SensorTypeRegistration : public CalibrationWindowTest {
protected:
    void SetUp() override {
        CalibrationWindowTest::SetUp();
        useTwoWire();
        shortTimeouts();
    }

    enum class Fault { None, WriteRefused, OtherReadBack };

    // The module refuses the write of word 7, or keeps 4 there whatever it
    // was sent.
    void fault_at_word_7(Fault fault) {
        sim.onCommand(QStringLiteral("T1"),
                      [this, fault](const SimFrame& f) -> std::optional<SimReply> {
                          if (sim.selectedAddress() != 7 || fault == Fault::None)
                              return std::nullopt;
                          if (fault == Fault::WriteRefused)
                              return SimReply::deviceError();
                          sim.setWord(7, f.value == 4 ? 5 : 4);
                          return SimReply::ack();
                      });
    }

    static bool green(QWidget* w, const char* name) {
        return box(w, name)->palette().color(QPalette::Base) == QColor(Qt::darkGreen);
    }

    template <class W> void run_cases() {
        const struct {
            Fault fault;
            bool greens[3];
            int wordsWritten; // of 6, 7, 8, in order (a faulty 7 is not logged)
        } cases[] = {
            {Fault::None, {true, true, true}, 3},
            {Fault::WriteRefused, {true, false, false}, 1},
            {Fault::OtherReadBack, {true, false, false}, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.fault));
            auto w = opened<W>();
            enter_text(w.get(), "Txt_Sens1", "1");
            enter_text(w.get(), "Txt_Sens2", "5");
            enter_text(w.get(), "Txt_Sens3", "2");
            fault_at_word_7(c.fault);
            sim.clearLog();
            boxes.dismissUnscripted();
            click(w.get(), "But_registrieren");
            EXPECT_EQ(boxes.shown().isEmpty(), c.fault == Fault::None);
            const char* fields[] = {"Txt_Sens1", "Txt_Sens2", "Txt_Sens3"};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(green(w.get(), fields[i]), c.greens[i]) << fields[i];
            QList<int> words;
            for (const auto& [word, value] : written())
                words << word;
            const QList<int> expected = QList<int>{6, 7, 8}.first(c.wordsWritten);
            EXPECT_EQ(words, expected);
            boxes.clear();
            w.reset();
        }
    }
};

TEST_F(SensorTypeRegistration, Rs485WindowStopsAtTheFirstTypeNotHeld) {
    run_cases<Frm_5583_RS485Initialisieren>();
}

TEST_F(SensorTypeRegistration, ToMilliampWindowStopsAtTheFirstTypeNotHeld) {
    run_cases<Frm_5583_RS485_mAInitialisieren>();
}

} // namespace
