/*
 * Exercises the read-out windows that copy an instrument's configuration into shared state, for
 * the V6281, V5281 and V5173. A window starts reading on its own after it is shown and closes
 * itself at the end, so tests prepare the simulator and box answers, show it and wait for it to
 * vanish. Values are stored as they arrive; g_read_aborted and the dialog result tell whether the
 * set is complete. Cancelling, failed reads and the offline modes are checked through marker
 * values that must stay untouched.
 */
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/display/frm_geraetedatenlesen.h"
#include "support/silent_words.h"
#include "support/wait_until.h"
#include "support/window_fixture.h"
#include "support/word_log.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using Fault = SimInstrument::Fault;

class DisplayReadout : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Language 1 is German; the failure boxes below are compared with German texts.
        assign_shared_texts(1);
    }

    // Shows the window as its opener does; it reads once it is shown.
    template <class W> std::unique_ptr<W> show() {
        // show() returns before the first read. Tests use that gap to store the window pointer for
        // their simulator callbacks.
        auto w = std::make_unique<W>(nullptr);
        w->show();
        return w;
    }
    // Shows the window and waits until it closed itself.
    template <class W> std::unique_ptr<W> run() {
        auto w = show<W>();
        // The read-out goes on while this waits. The window is handed back hidden but alive, so
        // its result and widgets can still be examined.
        EXPECT_TRUE(wait_until([&] { return !w->isVisible(); }, 20000)) << "still reading";
        return w;
    }

    void seed6281() {
        sim.setWord(1, 0x0123);
        sim.setWord(16, 9000);
        sim.setWord(17, -5);
        // Words 21 and 22 hold the output ends in hundredths: 400 becomes 4.0 and 2050 becomes
        // 20.5.
        sim.setWord(21, 400);
        sim.setWord(22, 2050);
        sim.setLongWord(10, 70000);
        sim.setLongWord(11, -70000);
        sim.setLongWord(12, 5);
        sim.setLongWord(13, 6);
        sim.setWord(24, 0x210);
        // As a bus address 200 comes out as 127, whereas a small value such as 8 is taken as it
        // is.
        sim.setWord(28, 200);
        sim.setWord(27, 0);
        sim.setWord(29, 16);
        sim.setWord(19, -1999);
        sim.setWord(20, 9999);
        sim.setWord(23, 1001);
        for (int i = 0; i < 33; ++i) {
            // Neither value fits into 16 bits, so a read of the wrong width shows. Inputs fill
            // words 62 to 94 and outputs 95 to 127.
            sim.setLongWord(62 + i, 100000 + i);
            sim.setLongWord(95 + i, -100000 - i);
        }
    }
};

TEST_F(DisplayReadout, V6281ReadsEveryWordInOrderWithItsWidth) {
    seed6281();
    auto w = run<Frm_6281Geraetedatenlesen>();
    // A small r is a 16-bit read and a capital R a 32-bit one. The comparison covers the order as
    // well as the widths.
    QStringList expected{"r1",  "r16", "r17", "r21", "r22", "R10", "R11", "R12",
                         "R13", "r24", "r28", "r27", "r29", "r19", "r20", "r23"};
    // The tables are read point by point, input before output: R62, R95, R63, R96 and so on.
    for (int i = 0; i < 33; ++i)
        expected << QStringLiteral("R%1").arg(62 + i) << QStringLiteral("R%1").arg(95 + i);
    EXPECT_EQ(word_log(sim.frames()), expected);

    const DisplayConfigState& d = shared().display;
    EXPECT_FALSE(d.g_read_aborted);
    EXPECT_EQ(shared().instrument.g_config_word, 0x0123);
    EXPECT_EQ(d.g_gain_value, 9000);
    EXPECT_EQ(d.g_zero_offset, -5);
    EXPECT_DOUBLE_EQ(shared().output.g_output_min, 4.0);
    EXPECT_DOUBLE_EQ(shared().output.g_output_max, 20.5);
    EXPECT_EQ(shared().limits.g_limit1, 70000);
    EXPECT_EQ(shared().limits.g_limit2, -70000);
    EXPECT_EQ(shared().limits.g_limit_hyst2, 6);
    EXPECT_EQ(shared().instrument.g_firmware_version, 0x210);
    EXPECT_EQ(d.g_bus_address, 127);
    EXPECT_EQ(shared().instrument.g_display_filter, 4);
    EXPECT_EQ(shared().limits.g_contact_response_time, 16);
    EXPECT_EQ(d.g_output_display_start, -1999);
    EXPECT_EQ(d.g_output_display_end, 9999);
    EXPECT_EQ(d.g_freq_full_scale, 1001);
    EXPECT_EQ(shared().tables.g_table_in[32], 100032);
    EXPECT_EQ(shared().tables.g_table_out[7], -100007);
    EXPECT_EQ(find_child<QProgressBar>(w.get(), "Pbar_Daten")->value(), 98);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DisplayReadout, Firmware107TakesTheResponseTimeFromWord28) {
    seed6281();
    sim.setWord(24, 0x107);
    sim.setWord(28, 8);
    run<Frm_6281Geraetedatenlesen>();
    const QStringList log = word_log(sim.frames());
    // Ten reads come before these, the last being the firmware word 24, so the version is known in
    // time to choose the source. Word 28 then serves twice, as bus address and as response time,
    // and word 29 is not read in this place.
    EXPECT_EQ(log.mid(10, 3), (QStringList{"r28", "r27", "r28"}));
    EXPECT_EQ(shared().limits.g_contact_response_time, 8);
    EXPECT_EQ(shared().display.g_bus_address, 8);
}

TEST_F(DisplayReadout, V5281ReadsTheSameWordsWith16Bits) {
    seed6281();
    // Replaces the 32-bit seed of 70000 with a value that fits a 16-bit read.
    sim.setWord(10, 700);
    run<Frm_5281Geraetedatenlesen>();
    const QStringList log = word_log(sim.frames());
    ASSERT_EQ(log.size(), 16 + 66);
    for (const QString& op : log)
        EXPECT_TRUE(op.startsWith(QLatin1Char('r'))) << op.toStdString();
    EXPECT_EQ(log.at(5), QStringLiteral("r10"));
    EXPECT_EQ(shared().limits.g_limit1, 700);
    // The low 16 bits of 100001 are 34465, which as a signed word is -31071.
    EXPECT_EQ(shared().tables.g_table_in[1], static_cast<qint16>(100001 & 0xFFFF));
}

TEST_F(DisplayReadout, V5173ReadsItsOwnWordsAndBoundsTheFullScale) {
    // The full scale is held between 1 and 1000: 0 becomes 1, 5000 becomes 1000, and 500 passes
    // unchanged.
    const struct {
        qint32 word25;
        qint32 fullScale;
    } cases[] = {{0, 1}, {5000, 1000}, {500, 500}};
    for (const auto& c : cases) {
        sim.clearLog();
        sim.setWord(25, c.word25);
        sim.setWord(20, 128);
        // No word of this read-out fills the field, so the preset value has to survive.
        shared().output.g_output_min = 7.5;
        auto w = run<Frm_5173Geraetedatenlesen>();
        const QStringList log = word_log(sim.frames());
        EXPECT_EQ(log.mid(0, 12), (QStringList{"r1", "r16", "r17", "r10", "r11", "r12", "r13",
                                               "r22", "r23", "r20", "r24", "r25"}));
        EXPECT_EQ(log.size(), 12 + 66);
        EXPECT_EQ(shared().display.g_freq_full_scale, c.fullScale);
        EXPECT_EQ(shared().instrument.g_display_filter, 4);
        EXPECT_DOUBLE_EQ(shared().output.g_output_min, 7.5) << "not a V5173 value";
        EXPECT_EQ(find_child<QProgressBar>(w.get(), "Pbar_Daten")->value(), 92);
    }
}

TEST_F(DisplayReadout, OfflineNothingIsReadAndTheReadOutSaysSo) {
    // Demo values (or the 0 every read gives without a port) are no
    // instrument's configuration: none is taken, and the opener saves none.
    shared().options.g_language = 2;
    for (const bool noPort : {false, true}) {
        SCOPED_TRACE(noPort ? "no port" : "demo mode");
        shared().link.g_demo_mode = !noPort;
        shared().link.g_no_port = noPort;
        // Markers in one table word and one setting, which an offline run must leave alone.
        shared().tables.g_table_in[5] = 4242;
        shared().display.g_gain_value = 77;
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        // show() rather than run(), because the title and labels are looked at before the window
        // closes.
        auto w = show<Frm_6281Geraetedatenlesen>();
        EXPECT_EQ(w->windowTitle(), noPort ? QStringLiteral("Demo mode, no serial port – Reading "
                                                            "instrument data ...")
                                           : QStringLiteral("Demo mode – Reading instrument "
                                                            "data ..."));
        EXPECT_EQ(find_child<QPushButton>(w.get(), "But_Abbrechen")->text(),
                  QStringLiteral("&Cancel"));
        EXPECT_EQ(find_child<QLabel>(w.get(), "Label1")->text(),
                  QStringLiteral("Reading the actual configuration, please wait"));
        ASSERT_TRUE(wait_until([&] { return !w->isVisible(); }, 5000));
        EXPECT_TRUE(sim.frames().isEmpty());
        // Offline counts as an aborted read-out, so this flag and the Rejected result mark that no
        // values were taken.
        EXPECT_TRUE(shared().display.g_read_aborted);
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(shared().tables.g_table_in[5], 4242);
        EXPECT_EQ(shared().display.g_gain_value, 77);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Demo mode: nothing was read from the instrument."));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Demo mode"));
        EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Information);
    }
}

TEST_F(DisplayReadout, CancelDuringTheTableEndsAfterTheCurrentWord) {
    seed6281();
    Frm_6281Geraetedatenlesen* window = nullptr;
    int clickedAt = -1;
    // The user clicks Cancel while point 8's input word is being read.
    sim.onCommand(QStringLiteral("T4"), [&](const SimFrame&) -> std::optional<SimReply> {
        // Address 70 is 62 + 8. The zero timer leaves the click to the event loop, so it is
        // handled after this callback has returned. clickedAt keeps it to one click even if the
        // command is repeated, and returning nullopt leaves the answer to the simulator.
        if (sim.selectedAddress() == 70 && clickedAt < 0) {
            clickedAt = sim.frames().size();
            QTimer::singleShot(0, window, [&] {
                QTest::mouseClick(find_child<QPushButton>(window, "But_Abbrechen"), Qt::LeftButton);
            });
        }
        return std::nullopt;
    });
    shared().tables.g_table_out[8] = 4242;
    auto w = show<Frm_6281Geraetedatenlesen>();
    // The callbacks capture this variable by reference, so it must be set before the wait below
    // lets the reading begin.
    window = w.get();
    ASSERT_TRUE(wait_until([&] { return !w->isVisible(); }, 20000));
    EXPECT_TRUE(shared().display.g_read_aborted);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // The read of point 8's input finished; nothing was read after it.
    EXPECT_EQ(word_log(sim.frames()).last(), QStringLiteral("R70"));
    EXPECT_EQ(shared().tables.g_table_in[8], 100008);
    // The cancel took effect between the two words of one point, so the tables can end up part new
    // and part old. g_read_aborted is the sign of it.
    EXPECT_EQ(shared().tables.g_table_out[8], 4242);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DisplayReadout, AFailedFirstReadIsToldOnceAndEndsTheReadOut) {
    // Uses up the attempts of the very first read, so no value has been stored when the read-out
    // ends.
    sim.injectFault(Fault::NoAnswer, Link::kAttempts);
    boxes.answer(PromptAnswer::Cancel); // the link's offer of demo mode
    boxes.answer(PromptAnswer::Ok);     // the window's own box
    shared().display.g_gain_value = 77;
    run<Frm_6281Geraetedatenlesen>();
    EXPECT_TRUE(shared().display.g_read_aborted);
    ASSERT_EQ(boxes.shown().size(), 2);
    const ShownBox& b = boxes.shown().at(1);
    EXPECT_EQ(b.title, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(b.icon, PromptIcon::Critical);
    EXPECT_FALSE(b.text.isEmpty());
    // The window's box repeats the link's own error text rather than one of its own.
    EXPECT_EQ(b.text, shared().link.g_last_error_text);
    EXPECT_EQ(sim.frames().size(), Link::kAttempts) << "nothing read after the failure";
    EXPECT_EQ(shared().display.g_gain_value, 77);
}

TEST_F(DisplayReadout, DemoModeChosenDuringTheReadOutEndsItAsFailed) {
    seed6281();
    never_answer(sim, "T4", {70});  // point 8's input word
    // Accepting demo mode must not let the read-out carry on with demo values; it ends as failed,
    // with a second box.
    boxes.answer(PromptAnswer::Ok); // the link's offer of demo mode: take it
    boxes.answer(PromptAnswer::Ok); // the window's own box
    shared().tables.g_table_in[8] = 4242;
    shared().tables.g_table_in[9] = 4343;
    auto w = run<Frm_6281Geraetedatenlesen>();
    EXPECT_TRUE(shared().display.g_read_aborted);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // Points read before the failure stay stored, while the markers in points 8 and 9 keep their
    // old content.
    EXPECT_EQ(shared().tables.g_table_in[7], 100007);
    EXPECT_EQ(shared().tables.g_table_in[8], 4242) << "no demo value for the instrument's";
    EXPECT_EQ(shared().tables.g_table_in[9], 4343);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(1).title, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Fehler Timeout Kommunikation"));
    EXPECT_EQ(boxes.shown().at(1).icon, PromptIcon::Critical);
}

TEST_F(DisplayReadout, ClosingTheWindowWhileItReadsCancels) {
    seed6281();
    Frm_6281Geraetedatenlesen* window = nullptr;
    bool closed = false;
    sim.onCommand(QStringLiteral("T2"), [&](const SimFrame&) -> std::optional<SimReply> {
        // Word 24 is a 16-bit read, which goes through T2 and not T4. The flag makes sure the
        // rejection is posted once.
        if (sim.selectedAddress() == 24 && !closed) {
            closed = true;
            QTimer::singleShot(0, window, [&] { window->reject(); });
        }
        return std::nullopt;
    });
    auto w = show<Frm_6281Geraetedatenlesen>();
    window = w.get();
    ASSERT_TRUE(wait_until([&] { return !w->isVisible(); }, 20000));
    EXPECT_TRUE(shared().display.g_read_aborted);
    // This ends like Cancel: the word in progress is finished, then nothing more is read.
    EXPECT_EQ(word_log(sim.frames()).last(), QStringLiteral("r24"));
}

} // namespace
