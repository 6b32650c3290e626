/*
 * Checks what the link does when the instrument answers late, wrongly or not at all. Tests inject
 * faults into the simulator, queue answers for the failure box, run a transaction and then compare
 * its result, the shared link state and the frames the simulator saw. A transaction makes up to
 * ten attempts before the box asks whether to go on in demo mode or stay online. Faults and box
 * answers therefore have to be in place before the call. The later tests cover calls made while a
 * transaction is waiting, and writes that are checked by reading back.
 */
#include "link/link.h"

#include "common/shared.h"
#include "link/ascii_frame.h"
#include "support/link_fixture.h"
#include "support/link_texts.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

using Fault = SimInstrument::Fault;

// Expected when g_language is 2; tests that leave the language alone expect the German texts.
const QString kTimeoutEn = QStringLiteral("Error timeout communication");
const QString kCorruptEn = QStringLiteral("Error communicaion data corrupt");

// Thirteen lines, joined with CR LF before the comparison. Neighbouring literals without a comma
// between them form one line, so a lost or added comma changes the line count.
const QStringList kBoxDe{
    "Nach 10 aufeinander folgenden Versuchen ist keine Verbindung zum externen Gerät zustande "
    "gekommen.",
    "",
    "Mögliche Ursachen:",
    "- Falscher COM Port unter Datei / Optionen eingestellt.",
    "- Kabelverbindung unterbrochen / Hilfsenergie beim Zielgerät fehlt.",
    "- Eventuell laufen im Hintergrund andere Peripheriegeräte wie PDA's, Digitalkameras, Drucker "
    "etc.",
    "die den gleichen COM Port benützen?",
    "",
    "",
    "'Ok':\t\tIm Demo Modus (Offline Betrieb) ohne Verbindung weiterfahren. Um den Demo Modus zu "
    "verlassen,",
    "\t\tkehren Sie zum Hauptfenster zurück und öffnen dieses Fenster erneut.",
    "",
    "'Abbrechen':\tOnline bleiben und weiter versuchen die Verbindung aufzubauen.",
};

const QStringList kBoxEn{
    "The external instrument has not responded after 10 consecutive attempts.",
    "",
    "Possible causes:",
    "- Wrong COM Port setting under File / Options.",
    "- Cable connection broken / no supply of the target instrument.",
    "- Other programs for peripheral devices (such as PDA's, digital cameras, printers etc.) could "
    "be active.",
    "If they use the selected COM Port, please deactivate them temporarily.",
    "",
    "",
    "'Ok':\t\tContinue in demo mode (offline mode) without connection. To leave the demo mode, ",
    "\t\treturn to the main window and reopen the instrument window.",
    "",
    "'Cancel':\t\tRemain online and retry to establish a connection.",
};

// Matches by prefix because a logged command carries its value behind the name, as in "T2 0000".
int count(const QStringList& commands, const QString& prefix) {
    int n = 0;
    for (const QString& c : commands)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

// --- One row per condition of an attempt -----------------------------------------

struct FailureRow {
    // Becomes part of the test's name, so it must be unique among the rows and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    const char* command;
    std::function<void(SimInstrument&)> arrange;
    // False means that all ten attempts fail and the box is answered with Cancel.
    bool result;
    QString errorText;
    int frames; // attempts on the line
    friend void PrintTo(const FailureRow& r, std::ostream* os) { *os << r.name; }
};

class FailureTable : public LinkTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(FailureTable, AttemptsAndErrorText) {
    const FailureRow& row = GetParam();
    // T2 reads the selected word. The T2 rows send no T0 first, so they read word 0.
    sim.setWord(0, 0x2A);
    row.arrange(sim);
    // Only a row that runs out of attempts reaches the box. Cancel is needed there, since Ok would
    // switch to demo mode and make the call return true.
    if (!row.result)
        boxes.answer(PromptAnswer::Cancel);
    EXPECT_EQ(link().send_command(QString::fromLatin1(row.command), 0, 0), row.result);
    // The text outlives a later success: a row that fails once and then gets its answer returns
    // true and still shows the text of the failure.
    EXPECT_EQ(ls().g_last_error_text, row.errorText);
    EXPECT_EQ(sim.frames().size(), row.frames);
    EXPECT_EQ(ls().g_attempt, row.frames);
    if (row.result && QByteArray(row.command) == "T2") {
        EXPECT_EQ(ls().g_reply_value, 0x2A);
    }
}

// Returns a function because the rows are built before any simulator exists. The list is captured
// by value, as it must live until the test runs. The faults are queued in list order and used up
// one per attempt.
std::function<void(SimInstrument&)> faults(std::vector<std::pair<Fault, int>> list) {
    return [list](SimInstrument& sim) {
        for (const auto& [fault, n] : list)
            sim.injectFault(fault, n);
    };
}

// The first answer to `command` is `first`, every later one the normal answer.
std::function<void(SimInstrument&)> firstAnswer(const char* command, QByteArray first) {
    return [command, first](SimInstrument& sim) {
        // The flag is held by a shared pointer because a std::function may be copied, and a flag
        // captured by value would then exist once per copy. After the first call the handler
        // returns nullopt, which leaves the answer to the simulator.
        auto used = std::make_shared<bool>(false);
        sim.onCommand(QString::fromLatin1(command),
                      [used, first](const SimFrame&) -> std::optional<SimReply> {
                          if (*used)
                              return std::nullopt;
                          *used = true;
                          return SimReply::raw(first);
                      });
    };
}

// The expected frames are the failed attempts plus the one that succeeds, or ten if none does. In
// TimeOutsAfterTheLastDeviceError attempt 1 times out, 2 gets a device error, 3 times out and 4
// succeeds, which gives 4 frames. The text there is the corrupt one although the last failure was
// a time-out, because a reply once received outweighs later silence.
INSTANTIATE_TEST_SUITE_P(Rows, FailureTable,
                         ::testing::Values(FailureRow{"TimeOutThenAck", "T1",
                                                      faults({{Fault::NoAnswer, 1}}), true,
                                                      kTimeoutDe, 2},
                                           FailureRow{"ReadTimeOutThenData", "T2",
                                                      faults({{Fault::NoAnswer, 1}}), true,
                                                      kTimeoutDe, 2},
                                           FailureRow{"BadChecksumThenData", "T2",
                                                      faults({{Fault::BadChecksum, 1}}), true,
                                                      kCorruptDe, 2},
                                           FailureRow{"DataFrameWithoutBang", "T2",
                                                      firstAnswer("T2", ":T2002AB6\r\n" + kAck),
                                                      true, kCorruptDe, 2},
                                           // a frame whose byte sum passes but whose digits are
                                           // no hex digits
                                           FailureRow{"NonHexDigitsThenData", "T2",
                                                      firstAnswer("T2", "!T200:0B0\r\n" + kAck),
                                                      true, kCorruptDe, 2},
                                           FailureRow{"DeviceErrorThenAck", "T1",
                                                      faults({{Fault::DeviceError, 1}}), true,
                                                      kCorruptDe, 2},
                                           // the device error stays the reply tail through the
                                           // later time-outs
                                           FailureRow{"DeviceErrorThenTimeOuts", "T1",
                                                      faults({{Fault::DeviceError, 1},
                                                              {Fault::NoAnswer, 9}}),
                                                      false, kCorruptDe, 10},
                                           FailureRow{"TimeOutsAfterTheLastDeviceError", "T1",
                                                      faults({{Fault::NoAnswer, 1},
                                                              {Fault::DeviceError, 1},
                                                              {Fault::NoAnswer, 1}}),
                                                      true, kCorruptDe, 4},
                                           // an acknowledgement-only command whose reply is no
                                           // clean acknowledgement
                                           FailureRow{"OtherReplyThenAck", "T7",
                                                      firstAnswer("T7", ":GARBAGE00\r\n"), true,
                                                      kCorruptDe, 2},
                                           FailureRow{"AckBadChecksumThenAck", "T7",
                                                      faults({{Fault::BadChecksum, 1}}), true,
                                                      kCorruptDe, 2},
                                           FailureRow{"AckBadChecksumEveryTime", "T7",
                                                      faults({{Fault::BadChecksum, 10}}), false,
                                                      kCorruptDe, 10},
                                           FailureRow{"AckBadChecksumThenTimeOuts", "T8",
                                                      faults({{Fault::BadChecksum, 1},
                                                              {Fault::NoAnswer, 9}}),
                                                      false, kCorruptDe, 10},
                                           FailureRow{"StrayBeforeColonIsDropped", "T1",
                                                      faults({{Fault::StrayCharacter, 1}}), true,
                                                      "", 1},
                                           FailureRow{"StrayBeforeBangLosesTheReply", "T2",
                                                      faults({{Fault::StrayCharacter, 1}}), true,
                                                      kTimeoutDe, 2},
                                           FailureRow{"SplitReplyIsJoined", "T2",
                                                      faults({{Fault::SplitReply, 1}}), true, "",
                                                      1},
                                           FailureRow{"SlowBytesWithinAPhase", "T1",
                                                      [](SimInstrument& sim) {
                                                          // An 11-byte acknowledgement at 1 ms per byte takes
                                                          // about 11 ms and so fits into one 20 ms phase.
                                                          sim.setSlowByteInterval(1);
                                                          sim.injectFault(Fault::SlowBytes, 1);
                                                      },
                                                      true, "", 1}),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                             return info.param.name;
                         });

TEST_F(LinkTest, SlowBytesBeyondAPhaseTimeOut) {
    sim.setSlowByteInterval(5); // 11 bytes take 55 ms, a phase 20 ms
    sim.injectFault(Fault::SlowBytes, 1);
    EXPECT_TRUE(link().send_command(QStringLiteral("T7"), 0, 0));
    // Only a lower bound, since the bytes still under way when the first attempt ends make the
    // exact number of attempts depend on timing.
    EXPECT_GE(ls().g_attempt, 2);
    EXPECT_EQ(ls().g_last_error_text, kTimeoutDe);
}

TEST_F(LinkTest, CalibrationCommandsWaitLonger) {
    link().timing().reply_ms = 5;
    link().timing().calibration_reply_ms = 200;
    sim.setReplyDelay(60); // beyond three 5 ms phases, within one 200 ms phase
    EXPECT_TRUE(link().send_command(QStringLiteral("A1"), 1, 0));
    // A single attempt proves that the calibration time was used for A1: with the 5 ms phases the
    // first attempt would have ended long before the reply at 60 ms.
    EXPECT_EQ(ls().g_attempt, 1);
    EXPECT_EQ(ls().g_last_error_text, QString());
}

// --- The failure box -------------------------------------------------------------

TEST_F(LinkTest, FailureBoxOkContinuesInDemoMode) {
    // Ten faults use up every attempt of one transaction, so the box must appear. With nine, the
    // tenth attempt would succeed.
    sim.injectFault(Fault::DeviceError, 10);
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(link().send_command(QStringLiteral("T7"), 0, 55));
    EXPECT_TRUE(ls().g_demo_mode);
    // The third argument of send_command is the value to report in demo mode. After Ok it becomes
    // the reply value, and the call counts as successful.
    EXPECT_EQ(ls().g_reply_value, 55);
    EXPECT_EQ(ls().g_last_error_text, kCorruptDe);
    EXPECT_EQ(sim.frames().size(), Link::kAttempts);

    ASSERT_EQ(boxes.shown().size(), 1);
    const ShownBox& box = boxes.shown().front();
    EXPECT_EQ(box.text, kBoxDe.join("\r\n"));
    EXPECT_EQ(box.text.split("\r\n").size(), 13);
    EXPECT_EQ(box.title, QStringLiteral("Demo Modus oder Fehler Kommunikation"));
    EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(box.icon, PromptIcon::None);

    // from now on nothing goes out
    EXPECT_TRUE(link().read_word(3, 8));
    EXPECT_EQ(ls().g_reply_value, 8);
    // Still the ten frames of the failed transaction, so the read above was answered from its demo
    // value without touching the line.
    EXPECT_EQ(sim.frames().size(), Link::kAttempts);
}

TEST_F(LinkTest, FailureBoxCancelStaysOnlineInEnglish) {
    shared().options.g_language = 2;
    sim.setWord(0, 5);
    sim.injectFault(Fault::BadChecksum, 10);
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().send_command(QStringLiteral("T2"), 0, 55));
    EXPECT_FALSE(ls().g_demo_mode);
    // Cancel does not put the demo value 55 here. The word was decoded although its checksum was
    // wrong, so callers must look at the result before they use the value.
    EXPECT_EQ(ls().g_reply_value, 5); // as the last decoding left it
    EXPECT_EQ(ls().g_last_error_text, kCorruptEn);

    ASSERT_EQ(boxes.shown().size(), 1);
    const ShownBox& box = boxes.shown().front();
    EXPECT_EQ(box.text, kBoxEn.join("\r\n"));
    EXPECT_EQ(box.title, QStringLiteral("Demo mode or error communication"));
    EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(box.icon, PromptIcon::None);

    // still online: the next transaction talks to the instrument
    EXPECT_TRUE(link().send_command(QStringLiteral("T2"), 0, 55));
    EXPECT_EQ(ls().g_reply_value, 5);
}

TEST_F(LinkTest, SilentInstrumentTimesOutTenTimes) {
    shared().options.g_language = 2;
    // Shorter phases keep the ten time-outs brief.
    link().timing().reply_ms = 5;
    sim.injectFault(Fault::NoAnswer, 10);
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().send_command(QStringLiteral("T1"), 3, 0));
    EXPECT_EQ(ls().g_last_error_text, kTimeoutEn);
    EXPECT_EQ(sim.frames().size(), 10);
    // The simulator does not carry out a command it leaves unanswered, so the value 3 never
    // arrives in word 0.
    EXPECT_EQ(sim.word(0), 0);
}

// Each attempt on a line where nothing at all comes owes a reply, but only
// the first waits out the bound of a late reply: the line is silent, not
// slow, and its failure box comes after about ten attempts' time, not ten
// bounds. A reply that comes later still waits out the whole bound.
TEST_F(LinkTest, ASilentLineIsToldAfterTenAttemptsNotTenBoundsOfALateReply) {
    // Both limits are derived from the link's own timing, so the test still holds when the
    // fixture's phase length changes.
    const int phaseMs = link().timing().reply_ms;
    const int boundMs = link().timing().owed_reply_phases * phaseMs;
    sim.injectFault(Fault::NoAnswer, 10);
    boxes.answer(PromptAnswer::Cancel);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link().send_command(QStringLiteral("T1"), 3, 0));
    const qint64 silentMs = clock.elapsed();
    EXPECT_EQ(sim.frames().size(), 10);
    // One bound, then nine attempts of three phases and their quiet waits
    // (about 4 bounds here), far from the ten bounds a slow line would take.
    EXPECT_LT(silentMs, 8 * boundMs);
    // The lower limit shows that the first attempt did wait for a late reply. Without it, a link
    // that gave up at once would pass as well.
    EXPECT_GE(silentMs, boundMs);

    // A reply ends the silence: the next lost reply is awaited to its bound again.
    EXPECT_TRUE(link().send_command(QStringLiteral("T1"), 4, 0));
    // Clears the frames of the earlier transactions, so that the count below covers only the lost
    // attempt and its repeat.
    sim.clearLog();
    sim.injectFault(Fault::NoAnswer, 1);
    clock.start();
    EXPECT_TRUE(link().send_command(QStringLiteral("T1"), 5, 0));
    EXPECT_EQ(sim.frames().size(), 2);
    EXPECT_GE(clock.elapsed(), boundMs);
    EXPECT_EQ(sim.word(0), 5);
}

// A language without texts changes only the wording: the box still appears, and its Cancel still
// ends the transaction with false.
TEST_F(LinkTest, OtherLanguagesGiveEmptyTexts) {
    shared().options.g_language = 3;
    sim.injectFault(Fault::DeviceError, 10);
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().send_command(QStringLiteral("T7"), 0, 0));
    EXPECT_EQ(ls().g_last_error_text, QString());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().front().text, QString());
    EXPECT_EQ(boxes.shown().front().title, QString());
}

// A read first selects the word with T0 and then fetches it with T2. When Ok is chosen during the
// select, the read ends as successful with 0, neither the stored 1234 nor the demo value 99, and
// T2 is not sent. Only a read that starts in demo mode gives its demo value.
TEST_F(LinkTest, OkDuringTheSelectStepOfAReadYieldsZero) {
    sim.setWord(4, 1234);
    sim.injectFault(Fault::DeviceError, 10); // the "T0" of the read
    boxes.answer(PromptAnswer::Ok);
    EXPECT_TRUE(link().read_word(4, 99));
    EXPECT_EQ(ls().g_reply_value, 0);
    EXPECT_EQ(count(sim.commands(), "T2"), 0);

    EXPECT_TRUE(link().read_word(4, 99));
    EXPECT_EQ(ls().g_reply_value, 99);
}

TEST_F(LinkTest, ClosedPortFailsEachAttemptWithoutWaiting) {
    port.close();
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().send_command(QStringLiteral("T7"), 0, 0));
    // The attempts are still counted to ten and end in the same time-out text and box as with a
    // silent instrument, though no byte is written.
    EXPECT_EQ(ls().g_attempt, 10);
    EXPECT_EQ(ls().g_last_error_text, kTimeoutDe);
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(LinkTest, MissingPortFailsLikeAClosedOne) {
    // A null port must be handled like a closed one: no crash, no output, and the usual box after
    // the attempts fail.
    set_serial_port(nullptr);
    boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().write_word(1, 2));
    EXPECT_EQ(ls().g_last_error_text, kTimeoutDe);
    EXPECT_TRUE(port.written().isEmpty());
}

// --- Re-entry ----------------------------------------------------------------------

TEST_F(LinkTest, TransactionEnteredWhileAnotherWaitsIsRefused) {
    sim.setWord(3, 77);
    // The reply is held back for 15 ms so that the timer below, set to 5 ms, fires while the outer
    // read is waiting. This works because the link lets the event loop run during its wait.
    sim.setReplyDelay(15);
    // Starts with the opposite of the expected result, as does the attempt counter at -1, so the
    // test fails if the timer function never runs.
    bool nestedResult = true;
    bool nestedReadResult = true;
    QString nestedText;
    int nestedAttempt = -1;
    QTimer::singleShot(5, [&] {
        // In a lambda a failed ASSERT leaves only the lambda. The test itself goes on, and the
        // starting values then make the checks below fail.
        ASSERT_TRUE(link().busy());
        nestedResult = link().send_command(QStringLiteral("T8"), 1, 0);
        // Has to be copied here, because the refusal text is gone from the shared state once the
        // outer read has finished.
        nestedText = ls().g_last_error_text;
        nestedAttempt = ls().g_attempt;
        nestedReadResult = link().read_word(9, 0);
    });
    EXPECT_TRUE(link().read_word(3, 0));
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(nestedReadResult);
    EXPECT_EQ(nestedText, Link::busy_text());
    EXPECT_FALSE(nestedText.isEmpty());
    EXPECT_EQ(nestedAttempt, 1); // the outer transaction's counter, untouched

    // the outer read is intact: its frames only, its value, its (empty) error text
    EXPECT_EQ(sim.commands(), QStringList({"T0 0003", "T2 0000"}));
    EXPECT_EQ(ls().g_reply_value, 77);
    EXPECT_EQ(ls().g_last_error_text, QString());
    // The refused T8 leaves no trace here either: the last command is the one the outer read sent.
    EXPECT_EQ(ls().g_last_command, QStringLiteral("T2"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(link().busy());
}

TEST_F(LinkTest, RefusedNestedCallKeepsTheOuterErrorText) {
    shared().options.g_language = 2;
    sim.injectFault(Fault::NoAnswer, 1);
    QString nestedText;
    // during the second attempt (the first takes three 20 ms phases)
    QTimer::singleShot(70, [&] {
        EXPECT_FALSE(link().send_command(QStringLiteral("T7"), 0, 0));
        nestedText = ls().g_last_error_text;
    });
    // Longer than one 20 ms phase but within the three of an attempt, so the repeated T1 is still
    // waiting for a while and then gets its answer.
    sim.setReplyDelay(30);
    EXPECT_TRUE(link().send_command(QStringLiteral("T1"), 6, 0));
    EXPECT_EQ(nestedText, QStringLiteral("Transaction refused: another transaction with the "
                                         "instrument is still running."));
    // The refusal replaces the text only for the nested caller. Afterwards the outer transaction
    // shows its own time-out again.
    EXPECT_EQ(ls().g_last_error_text, kTimeoutEn);
    EXPECT_EQ(count(sim.commands(), "T7"), 0);
}

// --- Verified write ------------------------------------------------------------------

TEST_F(LinkTest, VerifiedWriteStopsAtTheFirstMatchingReadBack) {
    EXPECT_TRUE(link().write_word_verified(7, -300));
    // One pass is two transactions pairs: select and write, then select and read back. The value
    // travels as 16 bits in two's complement, so -300 is sent as 65536 - 300 = 65236, which is
    // FED4.
    EXPECT_EQ(sim.commands(), QStringList({"T0 0007", "T1 FED4", "T0 0007", "T2 0000"}));
    EXPECT_EQ(sim.word(7), -300);
}

TEST_F(LinkTest, VerifiedWriteComparesTheSixteenBitPattern) {
    // 51316 goes out as C874 and reads back as -14220: the same word.
    EXPECT_TRUE(link().write_word_verified(11, 51316));
    // Four frames mean a single pass. Comparing 51316 with -14220 as plain integers would find a
    // difference and start the write again.
    EXPECT_EQ(sim.commands(), QStringList({"T0 000B", "T1 C874", "T0 000B", "T2 0000"}));
    EXPECT_EQ(sim.word(11), 51316 - 65536);
}

TEST_F(LinkTest, VerifiedWriteGivesUpAfterThreeDifferingPasses) {
    // the instrument stores something else than it was sent
    sim.onCommand(QStringLiteral("T1"), [this](const SimFrame& f) -> std::optional<SimReply> {
        // For a sent 10 the simulator stores 11, so each read-back differs although the write was
        // acknowledged.
        sim.setWord(sim.selectedAddress(), f.value + 1);
        return SimReply::ack();
    });
    EXPECT_FALSE(link().write_word_verified(7, 10));
    EXPECT_EQ(count(sim.commands(), "T1"), 3);
    EXPECT_EQ(count(sim.commands(), "T2"), 3);
    // Three passes of four frames each: T0, T1, T0 and T2.
    EXPECT_EQ(sim.frames().size(), 12);
    // Each transaction succeeded by itself, so no failure box appears. The caller learns of the
    // mismatch only from the result.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LinkTest, VerifiedWriteMakesAtMostThreeWriteCalls) {
    sim.injectFault(Fault::DeviceError, 30); // every "T0" of three write calls
    // One answer per write call, because each of them uses up its ten attempts and shows its own
    // box.
    for (int i = 0; i < 3; ++i)
        boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().write_word_verified(7, 10));
    EXPECT_EQ(sim.frames().size(), 30);
    // The write fails while selecting the word, so no value is sent to an address that was not
    // confirmed.
    EXPECT_EQ(count(sim.commands(), "T1"), 0);
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(LinkTest, VerifiedWriteMakesAtMostThreeReadCalls) {
    sim.onCommand(QStringLiteral("T2"), [](const SimFrame&) -> std::optional<SimReply> {
        return SimReply::raw("!T200:0B0\r\n" + kAck); // corrupt data
    });
    for (int i = 0; i < 3; ++i)
        boxes.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(link().write_word_verified(7, 10));
    // A failed read does not repeat the write. The word is written once, then three read calls of
    // ten attempts each give the 30 T2 commands.
    EXPECT_EQ(count(sim.commands(), "T1"), 1);
    EXPECT_EQ(count(sim.commands(), "T2"), 30);
    EXPECT_EQ(boxes.shown().size(), 3);
}

TEST_F(LinkTest, VerifiedWriteInChosenDemoModeReadsBackZero) {
    sim.injectFault(Fault::DeviceError, 10);
    boxes.answer(PromptAnswer::Ok);
    // The first select fails ten times, and Ok switches to demo mode. From then on nothing is sent
    // and the read-back is 0, which differs from 10, so the write is reported as not verified. No
    // second box follows, as demo mode has no failing attempts.
    EXPECT_FALSE(link().write_word_verified(7, 10));
    EXPECT_TRUE(ls().g_demo_mode);
    EXPECT_EQ(sim.frames().size(), 10);
    EXPECT_EQ(boxes.shown().size(), 1);

    // Success in demo mode therefore means only that the value was 0, not that an instrument
    // stored it.
    EXPECT_TRUE(link().write_word_verified(7, 0)); // demo read-back 0 matches
}

} // namespace
