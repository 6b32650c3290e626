/*
 * Drives the service window of an application board through its buttons and fields and compares
 * the frames that reach a simulated board at bus address 3. Set commands are checked byte by byte,
 * and read-outs are checked by queuing an answer and looking at the fields afterwards. The
 * calibration cases follow six codes from the typed readings to the frames. Further cases cover
 * damaged, late, short and foreign replies and a port that cannot be opened; there the fields have
 * to fall back to "----" or nothing may be sent.
 */
#include "common/back_color.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/modules/frm_6217_init_applikationmodul.h"
#include "link/halvik_frame.h"
#include "link/halvik_receiver.h"
#include "support/bytes.h"
#include "support/halvik_fixture.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

// The read-out fields that show "----" after opening and again after the default codes are
// restored.
const char* const kReadOuts[] = {"Txt_MagnitudeF", "Txt_MagnitudeR", "Txt_Phi_raw_filtered",
                                 "Txt_Tm", "Txt_Tb"};

// The window against a simulated application board at 3.
class AppBoardWindowTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        // Applied after the base SetUp, so these waits are the ones in force. They limit how long
        // a read-out waits for its reply, and some cases shorten them further to check a timeout.
        HalvikTiming& t = halvik_bus().timing();
        t.pt1000_reply_ms = 250;
        t.magnitude_reply_ms = 250;
        t.o2_reply_ms = 250;
        shared().bus.g_halvik_sim_mode = 0;
    }

    std::unique_ptr<Frm_6217_Init_Applikationmodul> openWindow() {
        auto w = std::make_unique<Frm_6217_Init_Applikationmodul>(nullptr);
        activate(w.get());
        // Clears the peer's record so that the indexes and counts in the tests refer to the frames
        // caused by their own clicks.
        peer.clearFrames();
        return w;
    }

    static QString text(const QWidget* w, const char* name) {
        return find_child<QLineEdit>(w, QString::fromUtf8(name))->text();
    }
    static void set(const QWidget* w, const char* name, const char* value) {
        find_child<QLineEdit>(w, QString::fromUtf8(name))->setText(QString::fromUtf8(value));
    }
    QByteArrayList commands() const {
        QByteArrayList list;
        for (const SeenBusFrame& f : peer.frames())
            list.append(f.command);
        return list;
    }

    // Builds a g100 reply of 96 bytes, which is 24 floats. Byte offsets 36, 48 and 52 are the
    // values 9, 12 and 13, the same indexes that are checked in the shared block.
    static QByteArray g100(float phi, float tm, float tb) {
        QByteArray data(96, '\0');
        data.replace(36, 4, single(phi));
        data.replace(48, 4, single(tm));
        data.replace(52, 4, single(tb));
        return data;
    }
};

TEST_F(AppBoardWindowTest, LoadOpensTheBusForTheBoardAndShowsItsTraceContext) {
    // Set to 1 against the 0 from SetUp, so the check below can tell that opening the window
    // leaves the mode alone.
    shared().bus.g_halvik_sim_mode = 1;
    auto w = openWindow();
    for (const char* name : kReadOuts)
        EXPECT_EQ(text(w.get(), name), "----") << name;
    EXPECT_EQ(port.settings(), "38400,N,8,1");
    EXPECT_TRUE(port.isOpen());
    const BusState& bus = shared().bus;
    EXPECT_TRUE(bus.g_halvik_active);
    EXPECT_EQ(bus.g_halvik_own_address, 1);
    EXPECT_EQ(bus.g_halvik_peer_address, 3);
    EXPECT_EQ(bus.g_form_context, kTraceApplicationBoard);
    EXPECT_EQ(bus.g_halvik_sim_mode, 1);
    EXPECT_EQ(text(w.get(), "Txt_0nA_Eichwert"), "250");
    EXPECT_EQ(text(w.get(), "Txt_5000nA"), "5000.0");
    EXPECT_EQ(text(w.get(), "Txt_Samplerate"), "1200.0");
    EXPECT_TRUE(peer.frames().isEmpty());
}

TEST_F(AppBoardWindowTest, EveryCommandButtonSendsItsFrame) {
    // The width of the data belongs to the command: the nA and mA codes go out as 32 bits, the two
    // temperature codes as 16, and S053 takes a single byte. S047 serves both current points and
    // differs only in its value.
    const struct {
        const char* button;
        const char* command;
        QByteArray data;
        const char* raw; // the whole frame where it is known by heart
    } cases[] = {
        {"But_Set_0nA", "S042", be32(250), "0301000A53303432000000FACE83"},
        {"But_Set_20nA", "S044", be32(180), nullptr},
        {"But_Set_250nA", "S043", be32(44250), nullptr},
        {"But_Set_5000nA", "S045", be32(44580), nullptr},
        {"But_Set_10C", "S040", be16(235), "0301000853303430 00EB DABB"},
        {"But_Set_100C", "S041", be16(5750), nullptr},
        {"But_20mA", "S047", be32(37000), nullptr},
        {"But_4mA", "S047", be32(7000), nullptr},
        {"But_PT1000_0C", "S053", QByteArray(1, '\0'), nullptr},
        {"But_PT1000_100C", "S053", QByteArray(1, '\1'), nullptr},
        {"But_Set_SampleRateS133", "S133", hex("44960000"), "0301000A53313333449600002042"},
        {"But_FacotryReset_S502", "S502", QByteArray(32, ' '), nullptr},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        peer.clearFrames();
        click(w.get(), QString::fromUtf8(c.button));
        ASSERT_EQ(peer.frames().size(), 1);
        const SeenBusFrame& f = peer.frames().first();
        EXPECT_EQ(f.destination, 3);
        EXPECT_EQ(f.source, 1);
        EXPECT_EQ(f.command, c.command);
        EXPECT_EQ(f.data, c.data);
        EXPECT_TRUE(f.crcOk);
        if (c.raw) {
            // A frame holds destination, source, a 16-bit length, the four-character command, the
            // data and the CRC. The length counts command, data and CRC, so 4 + 4 + 2 = 0x0A with
            // 32-bit data and 0x08 with 16-bit data.
            EXPECT_EQ(f.raw, hex(c.raw));
        }
    }
    // Factory reset: length 0x26 and its CRC.
    click(w.get(), "But_FacotryReset_S502");
    // With 32 data bytes the length is 4 + 32 + 2 = 38, which is 0x26.
    const QByteArray reset = peer.frames().last().raw;
    EXPECT_EQ(reset.left(4), hex("03010026"));
    EXPECT_EQ(reset.right(2), hex("989F"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The numbers are one above the signed limits: 32767 for 16 bits and 2147483647 for 32 bits. Cut
// to width they would reach the board as negative codes, so they are refused along with texts that
// are no numbers.
TEST_F(AppBoardWindowTest, CodesThatDoNotFitTheirWidthAreRefusedUnsent) {
    const struct {
        const char* field;
        const char* value;
        const char* button;
    } cases[] = {
        {"Txt_10C_Eichwert", "32768", "But_Set_10C"},
        {"Txt_100C_Eichwert", "abc", "But_Set_100C"},
        {"Txt_0nA_Eichwert", "2147483648", "But_Set_0nA"},
        {"Txt_Samplerate", "schnell", "But_Set_SampleRateS133"},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        boxes.clear();
        set(w.get(), c.field, c.value);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QString::fromUtf8(c.button));
        EXPECT_TRUE(peer.frames().isEmpty());
        // One box naming this row's value, although the bad texts of earlier rows are still in the
        // window: a button checks its own field.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.texts().first().contains(QString::fromUtf8(c.value)));
        EXPECT_EQ(boxes.shown().first().icon, PromptIcon::Critical);
    }
}

// The quick buttons ignore the edited code. They send the default, write it back to the code
// field, then empty the matching reading and put the focus there for the measured value.
TEST_F(AppBoardWindowTest, QuickSetSendsTheDefaultCodeAndAsksForTheReading) {
    auto w = openWindow();
    set(w.get(), "Txt_250nA_Eichwert", "44000");
    click(w.get(), "But_20nA"); // another point first: its field is cyan then
    click(w.get(), "But_250nA");
    ASSERT_EQ(peer.frames().size(), 2);
    EXPECT_EQ(peer.frames()[1].command, "S043");
    EXPECT_EQ(peer.frames()[1].data, be32(44250));
    EXPECT_EQ(text(w.get(), "Txt_250nA_Eichwert"), "44250");
    auto* reading = find_child<QLineEdit>(w.get(), "Txt_250nA");
    EXPECT_EQ(reading->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), reading);
    EXPECT_EQ(back_color(reading), QColor(0, 255, 255));
    // One field at a time may be marked, or the user could not tell which reading is expected. The
    // earlier click on another point makes sure there was a mark to take away.
    for (const char* other : {"Txt_0nA", "Txt_20nA", "Txt_5000nA", "Txt_10C", "Txt_100C"})
        EXPECT_FALSE(back_color(find_child<QLineEdit>(w.get(), QString::fromUtf8(other)))) << other;

    // Typed and emptied again, the reading becomes its fallback without a box.
    type_into(reading, QStringLiteral("1"));
    // Typing and deleting leaves an edited but empty field. Leaving it has to fill in the nominal
    // 250.00 without a box, unlike a number that is out of range.
    type_into(reading, QString());
    leave(reading);
    EXPECT_EQ(reading->text(), "250.00");
    EXPECT_TRUE(boxes.shown().isEmpty());

    click(w.get(), "But_10C");
    EXPECT_EQ(peer.frames().last().raw, hex("0301000853303430 00EB DABB"));
}

// A reading beyond its limits is replaced by the nominal value and not by the nearest limit: 4499
// becomes 5000.00. The accepted 41.75 has no answer queued, and the count of two boxes shows that
// it raised none.
TEST_F(AppBoardWindowTest, ReadingsOutOfRangeAreReplacedByTheirFallbackWithABox) {
    auto w = openWindow();
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_0nA", "3.5");
    EXPECT_EQ(text(w.get(), "Txt_0nA"), "0.00");
    boxes.answer(PromptAnswer::Ok);
    enter_text(w.get(), "Txt_5000nA", "4499");
    EXPECT_EQ(text(w.get(), "Txt_5000nA"), "5000.00");
    enter_text(w.get(), "Txt_10C", "41.75");
    EXPECT_EQ(text(w.get(), "Txt_10C"), "41.75");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.texts()[0], "Der Wert ist zu hoch, er wird angepasst. Schalterstellung auf "
                                "nA Testbox überprüfen.");
    EXPECT_EQ(boxes.texts()[1], "Der Wert ist zu tief, er wird angepasst.");
    EXPECT_EQ(boxes.shown()[1].title, "Wertanpassen");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::Information);
}

// With untouched readings the calculation has to give back the codes it started from. The order is
// part of the check: S043 comes after S044, and the 100C code goes out before the 10C code.
TEST_F(AppBoardWindowTest, CalibrationWithTheInitialTextsSendsTheSixCodesInOrder) {
    auto w = openWindow();
    click(w.get(), "But_Cal");
    EXPECT_EQ(commands(), (QByteArrayList{"S042", "S044", "S043", "S045", "S041", "S040"}));
    const QByteArray data[] = {be32(250),   be32(180),  be32(44250),
                               be32(44580), be16(5750), be16(235)};
    // The second bound keeps the loop inside the list when fewer than six frames arrived, since
    // the check above reports this but does not stop the test.
    for (int i = 0; i < 6 && i < peer.frames().size(); ++i)
        EXPECT_EQ(peer.frames()[i].data, data[i]) << i;
    EXPECT_EQ(text(w.get(), "Txt_0nA_Eichwert"), "250");
    EXPECT_EQ(text(w.get(), "Txt_100C_Eichwert"), "5750");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppBoardWindowTest, CalibrationComputesWritesBackAndSendsTheNewCodes) {
    auto w = openWindow();
    click(w.get(), "But_0nA"); // leaves its field cyan
    enter_text(w.get(), "Txt_0nA", "1.0");
    enter_text(w.get(), "Txt_250nA", "251.5");
    enter_text(w.get(), "Txt_20nA", "19.5");
    enter_text(w.get(), "Txt_5000nA", "5010");
    enter_text(w.get(), "Txt_10C", "42.6");
    type_into(find_child<QLineEdit>(w.get(), "Txt_100C"), "1.70"); // checked by the click
    // Drops the S042 frame sent by the quick button above, so that six frames remain to be
    // counted.
    peer.clearFrames();
    click(w.get(), "But_Cal");
    // The low pair is 0 and 250 nA: (44250 - 250) / (251.5 - 1.0) is about 175.65 codes per nA.
    // The reading 1.0 is one too high, so the zero code becomes 250 - 175.65 = 74.35, sent as 74.
    EXPECT_EQ(text(w.get(), "Txt_0nA_Eichwert"), "74");
    EXPECT_EQ(text(w.get(), "Txt_250nA_Eichwert"), "43986");
    // The high pair is 20 and 5000 nA: (44580 - 180) / (5010 - 19.5) is about 8.897 codes per nA.
    // Half a nA is missing at 20, giving 184.4, and ten are too many at 5000, giving 44491.
    EXPECT_EQ(text(w.get(), "Txt_20nA_Eichwert"), "184");
    EXPECT_EQ(text(w.get(), "Txt_5000nA_Eichwert"), "44491");
    EXPECT_EQ(text(w.get(), "Txt_10C_Eichwert"), "238");
    EXPECT_EQ(text(w.get(), "Txt_100C_Eichwert"), "5642");
    ASSERT_EQ(peer.frames().size(), 6);
    const QByteArray data[] = {be32(74),    be32(184),  be32(43986),
                               be32(44491), be16(5642), be16(238)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(peer.frames()[i].data, data[i]) << i;
    // Calibration also takes away the mark left by the quick button, since no reading is awaited
    // any more.
    EXPECT_FALSE(back_color(find_child<QLineEdit>(w.get(), "Txt_0nA")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Equal codes in a pair give a slope of zero, from which no new codes can be worked out. A fresh
// window for each case puts the other fields back to their initial texts.
TEST_F(AppBoardWindowTest, CalibrationRefusesAPairWithoutSlopeOrACodeBeyondItsWidth) {
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"Txt_250nA_Eichwert", "250"},  // equal codes of the low pair
        {"Txt_5000nA_Eichwert", "180"}, // equal codes of the high pair
        {"Txt_10C_Eichwert", "40000"},  // kept, but beyond 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        boxes.clear();
        auto w = openWindow();
        set(w.get(), c.field, c.value);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Cal");
        // The 10C code is the last of the six to be sent, yet its bad value keeps the other five
        // back too. The codes therefore have to be checked before the first frame goes out, or the
        // board would be left half calibrated.
        EXPECT_TRUE(peer.frames().isEmpty());
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(text(w.get(), c.field), c.value);
        EXPECT_EQ(text(w.get(), "Txt_0nA_Eichwert"), "250");
    }
}

TEST_F(AppBoardWindowTest, DefaultCodesPutBackTheCodesAndClearTheReadOuts) {
    auto w = openWindow();
    peer.setAnswer("G100", "g100", g100(1, 2, 3));
    click(w.get(), "But_GetO2_G100");
    // Makes sure a read-out really was filled; otherwise the "----" expected below would prove
    // nothing.
    ASSERT_EQ(text(w.get(), "Txt_Tm"), "2.000");
    set(w.get(), "Txt_0nA_Eichwert", "1");
    set(w.get(), "Txt_100C_Eichwert", "2");
    peer.clearFrames();
    click(w.get(), "But_EichwerteZurücksetzen");
    EXPECT_EQ(text(w.get(), "Txt_0nA_Eichwert"), "250");
    EXPECT_EQ(text(w.get(), "Txt_100C_Eichwert"), "5750");
    for (const char* name : kReadOuts)
        EXPECT_EQ(text(w.get(), name), "----") << name;
    // Restoring the defaults changes the window only. The board keeps its codes until a set button
    // or the calibration sends new ones.
    EXPECT_TRUE(peer.frames().isEmpty());
}

TEST_F(AppBoardWindowTest, GetO2ShowsPhiAndTemperaturesAndKeepsThemForTheSensor) {
    auto w = openWindow();
    peer.setAnswer("G100", "g100", g100(12.3456f, 25.5f, 40.125f));
    auto* lamp = find_child<StatusLamp>(w.get(), "Led_ComState");
    click(w.get(), "But_GetO2_G100");
    ASSERT_EQ(peer.frames().size(), 1);
    EXPECT_EQ(peer.frames()[0].raw, hex("0301000647313030 06D9"));
    EXPECT_EQ(text(w.get(), "Txt_Phi_raw_filtered"), "12.346");
    EXPECT_EQ(text(w.get(), "Txt_Tm"), "25.500");
    EXPECT_EQ(text(w.get(), "Txt_Tb"), "40.125");
    EXPECT_EQ(text(w.get(), "Txt_MagnitudeF"), "----");
    // The shared block keeps the floats as received, while the fields are rounded to three
    // decimals: 12.3456 is shown as 12.346.
    const auto& block = shared().bus.g_halvik_block_g100.values;
    EXPECT_FLOAT_EQ(block[9], 12.3456f);
    EXPECT_FLOAT_EQ(block[12], 25.5f);
    EXPECT_FLOAT_EQ(block[13], 40.125f);
    EXPECT_TRUE(lamp->lit());
    EXPECT_TRUE(find_child<QPlainTextEdit>(w.get(), "Txt_Trace")->toPlainText().endsWith("Com OK"));

    // A damaged reply shows nothing and turns the lamp red.
    peer.failNext(BusFault::BadCrc);
    // The earlier good values are still on display here, so "----" shows that the failed reply
    // wiped them. The lamp has to turn red as well as go out.
    click(w.get(), "But_GetO2_G100");
    EXPECT_EQ(text(w.get(), "Txt_Tm"), "----");
    EXPECT_FALSE(lamp->lit());
    EXPECT_EQ(lamp->color(), kLampRed);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppBoardWindowTest, GetPt1000ShowsTheSettingsAndTheTargetAt50) {
    auto w = openWindow();
    // The 12 bytes of the answer in order: the 0 and 100 codes, the AD value, alpha as a float and
    // the integration, which is 16 bits wide like the first three.
    peer.setAnswer("G054", "g054", be16(261) + be16(3499) + be16(1880) + single(0.5f) + be16(8));
    click(w.get(), "But_Get_PT1000_Setting");
    EXPECT_EQ(commands(), QByteArrayList{"G054"});
    EXPECT_EQ(text(w.get(), "Txt_PT1000_0"), "261");
    EXPECT_EQ(text(w.get(), "Txt_PT1000_100"), "3499");
    EXPECT_EQ(text(w.get(), "Txt_PT1000_AD_VALUE"), "1880");
    EXPECT_EQ(text(w.get(), "Txt_PT1000_Alpha"), ".50");
    EXPECT_EQ(text(w.get(), "Txt_PT1000_Integration"), "8");
    // The target for 50 is worked out in the window and is not part of the answer. It is no plain
    // mean of the two codes, since (261 + 3499) / 2 would be 1880.
    EXPECT_EQ(text(w.get(), "Txt_AD_Soll_50"), "1900");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A board that stays silent: every value of the read-out is gone, the
    // one worked out from them too.
    peer.failNext(BusFault::Silence);
    click(w.get(), "But_Get_PT1000_Setting");
    for (const char* name : {"Txt_PT1000_0", "Txt_PT1000_100", "Txt_PT1000_AD_VALUE",
                             "Txt_PT1000_Alpha", "Txt_PT1000_Integration", "Txt_AD_Soll_50"})
        EXPECT_EQ(text(w.get(), name), "----") << name;
}

TEST_F(AppBoardWindowTest, GetMagnitudeShowsMillionsAndRefusesAnOverflow) {
    auto w = openWindow();
    // The reply carries the R magnitude first and F second. They are shown in millions with three
    // decimals, so 30500000 becomes 30.500E6.
    peer.setAnswer("G517", "g517", be32(95'000'000) + be32(30'500'000));
    click(w.get(), "But_GetMagn");
    EXPECT_EQ(text(w.get(), "Txt_MagnitudeR"), "95.000E6");
    EXPECT_EQ(text(w.get(), "Txt_MagnitudeF"), "30.500E6");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The first value is one above the signed 32-bit maximum of 2147483647. The valid second value
    // is the same as in the previous reply, so its absence below rules out both an old and a
    // half-finished display.
    peer.setAnswer("G517", "g517", be32(0x80000000) + be32(30'500'000));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_GetMagn");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.texts().first(), "Überlauf!");
    EXPECT_EQ(boxes.shown().first().title, "Formatkonflikt");
    EXPECT_EQ(boxes.shown().first().icon, PromptIcon::Critical);
    EXPECT_NE(text(w.get(), "Txt_MagnitudeF"), "30.500E6");
}

TEST_F(AppBoardWindowTest, ALateReplyIsNotShown) {
    // The wait ends after 60 ms while the correct answer comes after 150 ms. A reply that misses
    // its time leaves the fields at "----" and raises no box.
    halvik_bus().timing().o2_reply_ms = 60;
    auto w = openWindow();
    peer.setAnswer("G100", "g100", g100(1, 2, 3), 150);
    click(w.get(), "But_GetO2_G100");
    EXPECT_EQ(text(w.get(), "Txt_Tm"), "----");
    EXPECT_EQ(text(w.get(), "Txt_Phi_raw_filtered"), "----");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppBoardWindowTest, AReplyOfAnotherCommandOrTooShortIsNotShown) {
    // Shorter waits keep the four cases quick, because a reply that does not count may leave the
    // window waiting until its time is up.
    halvik_bus().timing().o2_reply_ms = 150;
    halvik_bus().timing().pt1000_reply_ms = 150;
    const struct {
        const char* button;
        const char* request;
        const char* answer;
        QByteArray data;
        const char* field;
    } cases[] = {
        {"But_GetO2_G100", "G100", "g517", be32(1) + be32(2), "Txt_Tm"},
        {"But_GetO2_G100", "G100", "g100", QByteArray(40, '\1'), "Txt_Tm"},
        {"But_Get_PT1000_Setting", "G054", "g054", be16(261) + be16(3499), "Txt_PT1000_0"},
        {"But_Get_PT1000_Setting", "G054", "g100", g100(1, 2, 3), "Txt_PT1000_0"},
    };
    auto w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        peer.setAnswer(c.request, c.answer, c.data);
        click(w.get(), QString::fromUtf8(c.button));
        // Short replies are refused whole. The four bytes for G054 do contain the value of the
        // field checked here, yet it must not appear, because the rest of the 12 bytes is missing.
        EXPECT_EQ(text(w.get(), c.field), "----");
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The reply flag is already set by the acknowledgement of S133 when the read-out starts. Taking it
// for the answer to G100 would end the wait before the real reply, which comes after 110 ms, and
// the fields would stay empty.
TEST_F(AppBoardWindowTest, ALateAcknowledgementDoesNotEndAReadOut) {
    auto w = openWindow();
    peer.setAnswer("S133", "s133", {});
    peer.setAnswer("G100", "g100", g100(1, 2, 3), 110);
    click(w.get(), "But_Set_SampleRateS133");
    // The acknowledgement comes after the request, and is taken before the read-out.
    ASSERT_TRUE(QTest::qWaitFor([] { return shared().bus.g_halvik_reply_ok; }, 3000));
    click(w.get(), "But_GetO2_G100");
    EXPECT_EQ(commands(), (QByteArrayList{"S133", "G100"}));
    EXPECT_EQ(text(w.get(), "Txt_Tm"), "2.000");
}

TEST_F(AppBoardWindowTest, APortThatDoesNotOpenSendsNothing) {
    auto w = openWindow();
    // The port is withdrawn only after the window has opened, so it is the click that meets the
    // failure.
    port.setPortAvailable(1, false);
    for (const char* button : {"But_Set_0nA", "But_GetO2_G100", "But_Cal"}) {
        SCOPED_TRACE(button);
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), QString::fromUtf8(button));
        EXPECT_TRUE(peer.frames().isEmpty());
        // Calibration has six codes to send but has to give up at the first failure, otherwise the
        // same box would come up six times.
        ASSERT_EQ(boxes.shown().size(), 1); // one box, also for six codes
        EXPECT_EQ(boxes.texts().first(), "Serialport nicht mehr verfügbar!");
    }
}

} // namespace
