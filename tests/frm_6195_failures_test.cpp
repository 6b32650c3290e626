// How the V6195 window meets a module that refuses, garbles, ignores or is
// not the one asked: against the libmodbus server and its faults.
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/custom/frm_6195_initialisieren.h"
#include "support/v6195_fixture.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QModbusDevice>
#include <QModbusRtuSerialClient>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>

namespace {

using ServerFault = ModbusRtuServer::Fault;
// Modbus function codes: 3 reads registers, 6 writes a single one. Function and register together
// let a fault hit one request of a step while the others are answered as usual.
constexpr int kReadRegisters = 3;
constexpr int kWrite = 6;

class V6195Failures : public V6195WindowTest {
protected:
    bool lit(QWidget* w) const {
        return find_child<StatusLamp>(w, QStringLiteral("Shp_Verbindung"))->lit();
    }
    QString caption(QWidget* w) const {
        return find_child<QPushButton>(w, QStringLiteral("But_Verbindung"))->text();
    }
    // The line drops once the module holds `request`, whatever the machine's
    // load: the request is then on its way for certain, and waits for an
    // answer that does not come.
    void drop_line_behind(const QString& request) {
        // The timer belongs to dropWatch, a member of this class, so it is gone before the
        // inherited fixture parts its callback uses. It needs a running event loop and so fires
        // while the click that sent the request still waits for its answer.
        auto* watch = new QTimer(&dropWatch);
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, request] {
            if (!one_shots().contains(request))
                return;
            // Stopped first, so that the line drops once and not again at the next tick.
            watch->stop();
            server.dropLine();
        });
        watch->start(2);
    }
    QObject dropWatch;
};

// The reference appears here as it stands in the field. The test therefore enters "200"; the text
// shown on opening, "200.0", would make the exact comparison fail.
const QString kLine16 = QStringLiteral(" Conductivity, range 200uS @ 100%, reference value: 200uS, "
                                       "measured value: 199.80uS OK");

// Each case runs the step twice, first without a fault and then with one, so a protocol line or
// field found empty afterwards was emptied by the failed run and not merely never filled. Between
// them the five cases fail each of the five requests once.
TEST_F(V6195Failures, ACalibrationStepStopsAtItsFirstFailedRequest) {
    // The 200 uS full-scale step: unlock, reference, command, result, range.
    const QString all[] = {unlock(), write_text(302, 20000), write_text(301, 0x4136),
                           read_text(110), write_text(200, 1)};
    const struct {
        int function;
        int reg;
        ServerFault fault;
        // Only the Exception cases use it; the other faults pass 0.
        int exception;
        // Also the length of the expected list: a fault on register 110 hits the fourth request,
        // so the module must have got the first four entries of all, unlock to read.
        int sent; // requests the module got, the failed one included
        const char* told;
    } cases[] = {
        {kWrite, 301, ServerFault::Exception, 2, 3,
         "Register 301 schreiben (Befehl \"A6\"): Ausnahme 2 (unzulässige Registeradresse)"},
        {kWrite, 302, ServerFault::BadCrc, 0, 2,
         "Register 302 schreiben (Wert 20000): Antwort mit falscher Prüfsumme (CRC)"},
        {kReadRegisters, 110, ServerFault::Silent, 0, 4,
         "Register 110 lesen: keine Antwort innerhalb von 150 ms"},
        {kWrite, 300, ServerFault::Exception, 4, 1,
         "Register 300 schreiben (Freigabe): Ausnahme 4 (Fehler im Modul)"},
        {kWrite, 200, ServerFault::OtherSlave, 0, 5,
         "Register 200 schreiben (Wert 1): Antwort von einer anderen Slave-Adresse oder auf eine "
         "andere Anfrage"},
    };
    auto w = connected();
    enter_text(w.get(), "Txt_Ist200uS", "200");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // A run that went through records its line first.
        boxes.clear();
        click(w.get(), "But_Max200uS");
        ASSERT_EQ(shared().exchange.g_protocol_lines[16], kLine16);
        ASSERT_TRUE(boxes.shown().isEmpty());

        server.clearRequests();
        // The value is shown below only if the read of 110 was answered. That holds for the last
        // case alone, which fails one request later, at register 200.
        server.setRegister(110, 4321);
        server.setExceptionCode(c.exception);
        server.setFaultOn(c.function, c.reg, c.fault);
        const QString logBefore = log(w.get());
        // Queued ahead, because the box opens inside the click, which does not return before the
        // box is closed.
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Max200uS");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kommunikationsfehler"));
        EXPECT_EQ(boxes.shown()[0].icon, PromptIcon::Critical);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(
            QStringLiteral("\"R110: Abgleich Max. 200uS\" abgebrochen")));
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QString::fromUtf8(c.told)))
            << boxes.shown()[0].text.toStdString();
        // Nothing after the failed request, and no line for the step.
        EXPECT_EQ(one_shots(), QStringList(std::begin(all), std::begin(all) + c.sent));
        EXPECT_TRUE(shared().exchange.g_protocol_lines[16].isEmpty());
        // mid() looks only at what was logged since; the good run's own OK stands before it.
        EXPECT_FALSE(log(w.get()).mid(logBefore.size()).contains(QStringLiteral(" OK")));
        // A result not read is not shown as the module's.
        EXPECT_EQ(text_of(w.get(), "Txt_Max200uS"),
                  c.sent == 5 ? QStringLiteral("4321") : QString());
        // The next case begins with a run that must go through, so no fault may be left over.
        server.setFault(ServerFault::None);
    }
}

// No exception code is set here, so the expected texts rest on the one the server starts with, 2.
TEST_F(V6195Failures, TheManualStepAndTheRegisterButtonsStopAlike) {
    const struct {
        const char* button;
        int function;
        int reg;
        // The requests up to and including the refused one. The last button sends no unlock: its
        // value still reaches register 114, and the command "AA" (0x4141) is what gets refused.
        QStringList sent;
        const char* told;
    } cases[] = {
        {"But_M20mS_Manuell",
         kWrite,
         112,
         {unlock(), write_text(112, 18000)},
         "Register 112 schreiben (Wert 18000): Ausnahme 2 (unzulässige Registeradresse)"},
        {"But_Gain2mS_1",
         kWrite,
         300,
         {unlock()},
         "Register 300 schreiben (Freigabe): Ausnahme 2 (unzulässige Registeradresse)"},
        {"But_Zellkonstante",
         kWrite,
         301,
         {write_text(114, 1114), write_text(301, 0x4141)},
         "Register 301 schreiben (Befehl \"AA\"): Ausnahme 2 (unzulässige Registeradresse)"},
    };
    auto w = connected();
    // 19950 uS is 19.95 mS, near enough to the 20 mS reference for the first run to pass and leave
    // its line at index 20.
    set_measured(19950.0f, 25.0f);
    ASSERT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("19950.00")));
    click(w.get(), "But_M20mS_Manuell");
    ASSERT_FALSE(shared().exchange.g_protocol_lines[20].isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        server.clearRequests();
        server.setFaultOn(c.function, c.reg, ServerFault::Exception);
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), c.button);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QString::fromUtf8(c.told)))
            << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(one_shots(), c.sent);
    }
    // Emptied by the first case; the other two buttons do not bring it back.
    EXPECT_TRUE(shared().exchange.g_protocol_lines[20].isEmpty());
    // A refusal is still an answer, so the link counts as open.
    EXPECT_TRUE(lit(w.get()));
}

// Connecting begins with a read of register 100. Unless that is answered, the window neither reads
// on, nor starts its tasks, nor lights the lamp.
TEST_F(V6195Failures, ASilentModuleIsToldAtOnceAndNotShownConnected) {
    auto w = open<Frm_6195_initialisieren>();
    server.setFault(ServerFault::Silent);
    boxes.answer(PromptAnswer::Ok);
    QElapsedTimer clock;
    clock.start();
    click(w.get(), "But_Verbindung");
    // Twenty-five registers waiting out their timeouts one by one would take 25 times kTimeoutMs,
    // far beyond this bound.
    EXPECT_LT(clock.elapsed(), 10 * kTimeoutMs) << "one request's wait, not the read-out's";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kommunikationsfehler"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Keine Verbindung mit dem V6195 (Adresse 127), die Register werden "
                             "nicht gelesen.\nRegister 100 lesen: keine Antwort innerhalb von "
                             "150 ms"));
    EXPECT_FALSE(lit(w.get()));
    EXPECT_EQ(caption(w.get()), QStringLiteral("Verbindung mit V6195 aufbauen"));
    // Only the one request, no task behind it; nothing is left from before.
    QTest::qWait(4 * kMeasuredMs);
    // requestTexts() includes the tasks' polls; one_shots() leaves them out and would hide a task
    // that had been started.
    EXPECT_EQ(server.requestTexts(), QStringList{read_text(100)});
    // Txt_HwVersion and Txt_SerialNumber held target values from the settings when the window
    // opened. The failed connect clears these too, or they would pass for the module's.
    for (const char* f : {"Txt_HwVersion", "Txt_SerialNumber", "Txt_Max200uS", "Txt_Einheiten"})
        EXPECT_TRUE(text_of(w.get(), f).isEmpty()) << f;

    // Once it answers, the next press connects.
    server.setFault(ServerFault::None);
    click(w.get(), "But_Verbindung");
    EXPECT_TRUE(lit(w.get()));
    EXPECT_EQ(caption(w.get()), QStringLiteral("Verbindung mit V6195 trennen"));
    EXPECT_EQ(text_of(w.get(), "Txt_HwVersion"), QStringLiteral("1100"));
}

TEST_F(V6195Failures, AReadOutThatFailsHalfwayLeavesNoOldValues) {
    auto w = connected();
    click(w.get(), "But_Verbindung");
    // The press above only disconnected, and the values stay on show. There is something to clear
    // when the next press reads again.
    ASSERT_EQ(text_of(w.get(), "Txt_Max2mS"), QStringLiteral("1111"));
    server.clearRequests();
    // The read-out takes 110 after 100 to 109 and 116 to 119, so fourteen reads succeed first and
    // 119 is the last value shown.
    server.setFaultOn(kReadRegisters, 110, ServerFault::Exception);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Verbindung");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Auslesen des V6195 abgebrochen, die nicht gelesenen Register "
                             "bleiben leer.\nRegister 110 lesen: Ausnahme 2 (unzulässige "
                             "Registeradresse)"));
    EXPECT_TRUE(lit(w.get())) << "the module answered";
    EXPECT_EQ(one_shots().last(), read_text(110));
    EXPECT_EQ(text_of(w.get(), "Txt_10P200mS"), QStringLiteral("1119"));
    for (const char* f : {"Txt_Max200uS", "Txt_Max2mS", "Txt_Lock", "Txt_Einheiten"})
        EXPECT_TRUE(text_of(w.get(), f).isEmpty()) << f;
}

TEST_F(V6195Failures, AFailedMeasuredValueReadLeavesTheDisplayEmpty) {
    auto w = connected();
    // The measured value is polled over and over, so the fault has to outlast one read for the
    // display to stay empty through the step below.
    server.setFaultOn(kReadRegisters, 0, ServerFault::Silent, -1);
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QString()));
    EXPECT_TRUE(text_of(w.get(), "Txt_Temperatur").isEmpty());
    // A step that checks against the display finds no value: not OK.
    boxes.answer(PromptAnswer::Ok);
    // Only reads of register 0 fail. The step's own requests are answered, and it runs on to its
    // verdict.
    click(w.get(), "But_Max200uS");
    EXPECT_TRUE(shared().exchange.g_protocol_lines[16].endsWith(QStringLiteral("NOT OK")));
    server.setFault(ServerFault::None);
    EXPECT_TRUE(wait_for_text(w.get(), QStringLiteral("Txt_Leitwert"), QStringLiteral("199.80")));
}

TEST_F(V6195Failures, ALineThatDropsUnderAStepIsToldInGermanAndTheLinkShownClosed) {
    // The request waits long enough for its answer not to time out first.
    store->save(QStringLiteral("V6195"), QStringLiteral("Modbus Timeout"), QStringLiteral("10000"));
    // Opened after the timeout is stored, since the window takes it from the settings as it opens.
    auto w = connected();
    // The adapter is pulled while the step's first request waits for its
    // answer.
    server.setFaultOn(kWrite, 114, ServerFault::Silent);
    // Armed before the click, because the click returns only when the step is over.
    drop_line_behind(write_text(114, 1114));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Zellkonstante");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kommunikationsfehler"));
    // The whole box in the window's language, none of the port's own texts.
    EXPECT_EQ(boxes.shown()[0].text,
              QString::fromUtf8("\"Zellkonst. setzen\" abgebrochen, es wurde nichts weiter "
                                "geschrieben.\nRegister 114 schreiben (Wert 1114): die "
                                "Schnittstelle ist nicht mehr verfügbar, die Verbindung ist "
                                "getrennt"));
    EXPECT_EQ(one_shots(), QStringList{write_text(114, 1114)});
    EXPECT_FALSE(lit(w.get()));
    EXPECT_EQ(caption(w.get()), QStringLiteral("Verbindung mit V6195 aufbauen"));

    // The window stays usable: a closed link sends nothing and tells nothing.
    boxes.clear();
    click(w.get(), "But_Zellkonstante");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The requests were not cleared in between, so the same single entry means that the second
    // press sent nothing.
    EXPECT_EQ(one_shots(), QStringList{write_text(114, 1114)});
}

TEST_F(V6195Failures, ALostLineShowsTheLinkClosedAndOnePressConnectsAgain) {
    auto w = connected();
    server.dropLine(); // no button running: only the tasks meet it
    // Ended by the lamp; the bound only keeps the test from hanging.
    EXPECT_TRUE(wait_until([&] { return !lit(w.get()); }, 10000));
    EXPECT_EQ(caption(w.get()), QStringLiteral("Verbindung mit V6195 aufbauen"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the tasks' failures go to the log";

    // The adapter is back (as another device); one press connects.
    server.plugLine();
    // The port is looked up again at the press, so the window that is already open finds the new
    // device.
    store->save(QStringLiteral("Ports"), QStringLiteral("COM1"), server.device());
    server.clearRequests();
    click(w.get(), "But_Verbindung");
    EXPECT_TRUE(lit(w.get()));
    EXPECT_EQ(caption(w.get()), QStringLiteral("Verbindung mit V6195 trennen"));
    EXPECT_EQ(one_shots().value(0), read_text(100));
    // The registers read on connecting: 100 to 119 are twenty, 311 to 314 and 317 another five.
    EXPECT_EQ(one_shots().size(), 25);
    EXPECT_EQ(text_of(w.get(), "Txt_HwVersion"), QStringLiteral("1100"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(V6195Failures, TheLineSettingReadsTheSameQuotedOrNot) {
    const QString path = store->path();
    for (const char* stored : {"9600,N,8,2", "\"9600,N,8,2\""}) {
        SCOPED_TRACE(stored);
        // As the README writes it: by hand, in the settings file.
        store->save(QStringLiteral("V6195"), QStringLiteral("Modbus Settings"),
                    QStringLiteral("LINE"));
        // Puts the marker on disk before the file is read below.
        store->sync();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray ini = file.readAll();
        file.close();
        // Swapped in as raw bytes, because saving the value through the store would leave the
        // quoting to the store.
        ini.replace("LINE", stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
        file.close();
        store = std::make_unique<Settings>(path);
        // The assignment above destroyed the previous store, so the new one has to be handed over
        // before a window opens and reads it.
        set_settings(store.get());

        auto w = open<Frm_6195_initialisieren>();
        EXPECT_TRUE(boxes.shown().isEmpty());
        click(w.get(), "But_Verbindung");
        EXPECT_TRUE(lit(w.get()));
        const auto* client = w->findChild<QModbusRtuSerialClient*>();
        ASSERT_NE(client, nullptr);
        // Baud rate, parity and stop bits all differ from 19200,E,8,1, so a window that ignored
        // the stored text for that setting would be noticed.
        EXPECT_EQ(client->connectionParameter(QModbusDevice::SerialBaudRateParameter).toInt(),
                  9600);
        EXPECT_EQ(client->connectionParameter(QModbusDevice::SerialParityParameter).toInt(),
                  int(QSerialPort::NoParity));
        EXPECT_EQ(client->connectionParameter(QModbusDevice::SerialStopBitsParameter).toInt(),
                  int(QSerialPort::TwoStop));
    }
}

} // namespace
