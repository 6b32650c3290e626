/*
 * Tests the phase-module download in two layers: first the pure page framing and status decisions,
 * then the bootloader window against a simulated application board. A download asks for boot mode
 * with G580, sends each 256-byte page in an S581 frame until its status says written, and ends
 * with S582 for the config bit. The fixture scripts the board through a queue of page statuses,
 * and the afterPage hook lets a test act while a page is in flight. Box answers must be queued
 * before the click on But_Load_File, because the click returns only when the download is over.
 */
#include "common/shared.h"
#include "instruments/modules/frm_6217phasenmodulbootloader.h"
#include "instruments/modules/phase_module_pages.h"
#include "link/halvik_receiver.h"
#include "support/halvik_fixture.h"
#include "support/widgets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>

namespace {

// Values run from 1 to 251. That period differs from the page size of 256, so neighbouring pages
// do not look alike: byte 0 is 1, but byte 256 is 256 % 251 + 1 = 6.
QByteArray counting_image(int bytes) {
    QByteArray image(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        image[i] = static_cast<char>(i % 251 + 1); // never 0, so padding shows
    return image;
}

} // namespace

// Page framing and status decisions, without a window.

TEST(PhaseModulePages, PageCountRoundsAStartedPageUp) {
    // 40000 / 256 is 156.25 and counts as 157. The count itself has no upper limit, as 262145
    // giving 1025 shows; the size limit is applied when the file is read.
    const struct {
        qint64 bytes;
        int pages;
    } cases[] = {{0, 0},   {1, 1},       {256, 1},       {257, 2},
                 {512, 2}, {40000, 157}, {262144, 1024}, {262145, 1025}};
    for (const auto& c : cases)
        EXPECT_EQ(phase_page_count(c.bytes), c.pages) << c.bytes;
}

// A page is always 258 bytes: two for its number and 256 of image. One byte is left for page 1 of
// a 257-byte image, so 255 zeros follow it.
TEST(PhaseModulePages, PageCarriesItsNumberHighByteFirstAndPadsWithZeros) {
    const QByteArray image = counting_image(257);
    const QByteArray first = phase_page_data(image, 0);
    ASSERT_EQ(first.size(), 258);
    EXPECT_EQ(first.left(2), QByteArray::fromHex("0000"));
    EXPECT_EQ(first.mid(2), image.left(256));

    const QByteArray second = phase_page_data(image, 1);
    ASSERT_EQ(second.size(), 258);
    EXPECT_EQ(second.left(2), QByteArray::fromHex("0001"));
    EXPECT_EQ(second.at(2), image.at(256));
    EXPECT_EQ(second.mid(3), QByteArray(255, '\0'));

    // Page 156, or 0x9C, starts at byte 39936, which leaves 64 image bytes and 192 of padding.
    // Page 1023 then gives 03FF, where a swapped byte order would show.
    const QByteArray big = counting_image(40000);
    const QByteArray last = phase_page_data(big, 156);
    EXPECT_EQ(last.left(2), QByteArray::fromHex("009C"));
    EXPECT_EQ(last.mid(2, 64), big.right(64));
    EXPECT_EQ(last.mid(66), QByteArray(192, '\0'));
    EXPECT_EQ(phase_page_data(counting_image(262144), 1023).left(2), QByteArray::fromHex("03FF"));
}

// 2 and 253 sit right beside defined statuses, so a range check in place of exact values would be
// caught.
TEST(PhaseModulePages, StatusByteDecidesAndNamesTheTraceLine) {
    const struct {
        quint8 status;
        PhasePageStatus decision;
        const char* trace;
    } cases[] = {
        {1, PhasePageStatus::Written, "Page written successfully"},
        {0, PhasePageStatus::WriteError, "Page write error"},
        {254, PhasePageStatus::NotInBootMode, "PhM not in Bootloadmode"},
        {255, PhasePageStatus::StartingUp, "PhM proceeding startup sequence."},
        {7, PhasePageStatus::Unknown, "Unknown response"},
        {2, PhasePageStatus::Unknown, "Unknown response"},
        {253, PhasePageStatus::Unknown, "Unknown response"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phase_page_status(c.status), c.decision) << int(c.status);
        EXPECT_EQ(phase_page_trace(c.decision), QString::fromUtf8(c.trace)) << int(c.status);
    }
}

// The window against a simulated application board.

class PhaseModuleBootloaderTest : public HalvikTest {
protected:
    void SetUp() override {
        HalvikTest::SetUp();
        // Short waits keep the retry tests quick. They are set before any window opens, and a test
        // that measures a wait overrides them.
        HalvikTiming& timing = halvik_bus().timing();
        timing.boot_mode_ms = 40;
        timing.page_reply_ms = 150;
        timing.startup_retry_ms = 40;
        timing.config_reply_ms = 150;
        peer.setAnswer("S582", "s582", hex("01"));
        connect_statuses();
    }

    // Each "S581" gets the next status of `statuses`; the last one repeats.
    // A status of -1 is answered with silence, -2 with a damaged CRC.
    void connect_statuses() {
        // The signal arrives before the board answers, so the status chosen here applies to the
        // very frame being reported.
        QObject::connect(&peer, &SimBusPeer::frameSeen, &peer, [this](const SeenBusFrame& f) {
            if (f.command != "S581")
                return;
            // The count passed on includes the page just seen, so the first page reports 1.
            if (afterPage)
                afterPage(static_cast<int>(pageFrames().size()));
            // The queue must never be empty. While more than one status is left the front one is
            // used up; the last stays, so {0, 1} fails once and then succeeds for good.
            const int status = statuses.size() > 1 ? statuses.front() : statuses.back();
            if (statuses.size() > 1)
                statuses.pop_front();
            if (status == -1)
                peer.failNext(BusFault::Silence);
            else if (status == -2)
                peer.failNext(BusFault::BadCrc);
            // A fault is paired with status 1, so a window that ignored the damaged CRC would
            // wrongly count the page as written.
            peer.setAnswer("S581", "s581",
                           QByteArray(1, static_cast<char>(status < 0 ? 1 : status)));
        });
    }

    // The file is closed when the function returns, so the whole content is on disk before the
    // window reads it.
    QString write(const QByteArray& bytes, const char* name = "image.bin") {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::unique_ptr<Frm_6217PhasenmodulBootloader> openWindow() {
        auto w = std::make_unique<Frm_6217PhasenmodulBootloader>(nullptr);
        activate(w.get());
        return w;
    }

    QList<SeenBusFrame> pageFrames() const {
        QList<SeenBusFrame> pages;
        for (const SeenBusFrame& f : peer.frames())
            if (f.command == "S581")
                pages.append(f);
        return pages;
    }
    QByteArrayList commands() const {
        QByteArrayList list;
        for (const SeenBusFrame& f : peer.frames())
            list.append(f.command);
        return list;
    }
    // Serves labels and the trace box alike: the name is tried as a label first, and only then as
    // a text edit.
    static QString text(const QWidget* w, const char* name) {
        if (auto* label = w->findChild<QLabel*>(QString::fromUtf8(name)))
            return label->text();
        return find_child<QPlainTextEdit>(w, QString::fromUtf8(name))->toPlainText();
    }

    std::deque<int> statuses{1};
    // Called while a click is still running the download. Tests whose hook refers to locals of a
    // loop pass reset it before those go out of scope.
    std::function<void(int)> afterPage;
};

TEST_F(PhaseModuleBootloaderTest, ImageOf257BytesGoesAsTwoPagesThenTheConfigBit) {
    auto w = openWindow();
    const QByteArray image = counting_image(257);
    boxes.answerFile(write(image));
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Load_File");

    // Boot mode is requested once, not per page, and the config bit comes only after the last
    // page.
    EXPECT_EQ(commands(), (QByteArrayList{"G580", "S581", "S581", "S582"}));
    // After two leading bytes comes the length, high byte first, counting the command, its data
    // and the two CRC bytes: 4 + 0 + 2 = 6. For a page it is 4 + 258 + 2 = 264, or 0x0108.
    EXPECT_EQ(peer.frames().first().raw, hex("0301000647353830 4E5D"));
    EXPECT_EQ(peer.frames().last().raw, hex("0301000653353832 81E8"));
    const QList<SeenBusFrame> pages = pageFrames();
    ASSERT_EQ(pages.size(), 2);
    for (const SeenBusFrame& page : pages) {
        EXPECT_TRUE(page.crcOk);
        EXPECT_EQ(page.raw.left(4), hex("03010108")); // length field 264
    }
    EXPECT_EQ(pages[0].data, phase_page_data(image, 0));
    EXPECT_EQ(pages[1].data, hex("0001") + image.right(1) + QByteArray(255, '\0'));
    EXPECT_EQ(text(w.get(), "Lbl_Pages"), "2");
    // The page number counts from 0, so it ends at 1, while the labels for pages and written pages
    // are counts and end at 2.
    EXPECT_EQ(text(w.get(), "Lbl_PageNr"), "1");
    EXPECT_EQ(text(w.get(), "Lbl_PageOk"), "2");
    EXPECT_EQ(text(w.get(), "Lbl_WriteError"), "0");
    // The file dialog is recorded as a box too, with an empty text.
    EXPECT_EQ(boxes.texts(),
              (QStringList{"", "Flash successful. Set Atmel config to boot from flash",
                           "Config bit successful changed"}));
    EXPECT_EQ(boxes.shown().last().title, "Bootloading ok");
}

TEST_F(PhaseModuleBootloaderTest, ConfigBitNotConfirmedIsAnError) {
    // The silent case has to come last, because the handler it connects stays on the board for the
    // rest of the test.
    for (const QByteArray& answer : {hex("00"), QByteArray()}) {
        peer.clearFrames();
        boxes.clear();
        if (answer.isEmpty())
            QObject::connect(&peer, &SimBusPeer::frameSeen, &peer, [this](const SeenBusFrame& f) {
                if (f.command == "S582")
                    peer.failNext(BusFault::Silence);
            });
        else
            peer.setAnswer("S582", "s582", answer);
        auto w = openWindow();
        boxes.answerFile(write(counting_image(1)));
        boxes.answer(PromptAnswer::Ok);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Load_File");
        EXPECT_EQ(commands(), (QByteArrayList{"G580", "S581", "S582"}));
        EXPECT_EQ(boxes.texts().last(), "Config bit can't be changed");
        EXPECT_EQ(boxes.shown().last().title, "Bootloading error!");
    }
}

// Whatever the reason, a page that was not written goes again with identical data before the next
// one is sent, and each failure counts as one write error.
TEST_F(PhaseModuleBootloaderTest, StatusesThatDoNotWriteRetryTheSamePage) {
    const struct {
        int status;
        const char* traceEnd;
        bool whole;       // the trace is this text alone
        int bootRequests; // "G580" after the first
    } cases[] = {
        {255, "Com OK\nPhM proceeding startup sequence.", false, 0},
        {254, "Com OK\nPhM not in Bootloadmode", false, 1},
        {0, "Com OK\nPage write error", false, 0},
        {7, "Unknown response", true, 0},
        {-1, "Waiting for dataTimeOut or Wrong CRC", true, 0},
        {-2, "Error: CRC checksumTimeOut or Wrong CRC", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        peer.clearFrames();
        boxes.clear();
        // One failure, then success: 300 bytes make two pages, so three page frames are expected
        // in all.
        statuses = {c.status, 1};
        auto w = openWindow();
        // The trace box is overwritten as the download goes on, so its texts are collected at each
        // change; afterwards the one from the failed attempt would be gone.
        QStringList traces; // every text the trace box showed
        auto* trace = find_child<QPlainTextEdit>(w.get(), "Txt_Trace");
        QObject::connect(trace, &QPlainTextEdit::textChanged, trace,
                         [&] { traces.append(trace->toPlainText().remove(u'\r')); });
        boxes.answerFile(write(counting_image(300)));
        boxes.answer(PromptAnswer::Ok);
        boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Load_File");

        const QList<SeenBusFrame> pages = pageFrames();
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(pages[0].data.left(2), hex("0000"));
        EXPECT_EQ(pages[1].data, pages[0].data); // the same page again
        EXPECT_EQ(pages[2].data.left(2), hex("0001"));
        // Only status 254, a board not in boot mode, makes the window ask for boot mode again.
        EXPECT_EQ(commands().count("G580"), 1 + c.bootRequests);
        EXPECT_EQ(commands().last(), "S582");
        const QString end = QString::fromUtf8(c.traceEnd);
        // What the first attempt left in the box before the page went again.
        EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [&](const QString& t) {
            // The whole comparison also proves that no earlier line such as Com OK stands before
            // the text, which a check of the ending would let through.
            return c.whole ? t == end : t.endsWith(end);
        })) << traces.join(" | ").toStdString();
        EXPECT_EQ(text(w.get(), "Lbl_WriteError"), "1");
        EXPECT_EQ(text(w.get(), "Lbl_PageOk"), "2");
        EXPECT_EQ(boxes.texts().last(), "Config bit successful changed");
    }
}

TEST_F(PhaseModuleBootloaderTest, StartUpAndBootModeWaitBeforeTheRetry) {
    // The two waits are far above the fixture's 40 ms and differ from each other, so using the
    // wrong one for a status shows.
    HalvikTiming& timing = halvik_bus().timing();
    timing.startup_retry_ms = 400;
    timing.boot_mode_ms = 600;
    for (const int status : {255, 254}) {
        peer.clearFrames();
        boxes.clear();
        statuses = {status, 1};
        QElapsedTimer clock;
        qint64 first = -1, second = -1;
        // Times are taken when the board sees each attempt, so the difference covers the reply as
        // well as the wait.
        afterPage = [&](int seen) { (seen == 1 ? first : second) = clock.elapsed(); };
        auto w = openWindow();
        boxes.answerFile(write(counting_image(1)));
        boxes.answer(PromptAnswer::Ok);
        boxes.answer(PromptAnswer::Ok);
        clock.start();
        click(w.get(), "But_Load_File");
        afterPage = nullptr;
        ASSERT_GE(second, 0);
        // Only a lower limit is checked, since a busy machine can lengthen the gap but not shorten
        // it.
        EXPECT_GE(second - first, status == 255 ? 400 : 600) << status;
    }
}

TEST_F(PhaseModuleBootloaderTest, PageNeverWrittenStopsAfterTenAttemptsWithoutSuccess) {
    // A single status repeats without end, so only the window's own limit can stop the run.
    statuses = {0};
    auto w = openWindow();
    boxes.answerFile(write(counting_image(600)));
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Load_File");

    const QList<SeenBusFrame> pages = pageFrames();
    // The image has three pages, but all attempts go to page 0: a page that fails for good is not
    // skipped.
    ASSERT_EQ(pages.size(), kPhaseMaxAttempts);
    for (const SeenBusFrame& page : pages)
        EXPECT_EQ(page.data.left(2), hex("0000"));
    EXPECT_FALSE(commands().contains("S582"));
    ASSERT_EQ(boxes.shown().size(), 2); // the file dialog and the one box
    // The message names the page by its number counted from 0.
    EXPECT_TRUE(boxes.texts().last().contains("Page 0")) << boxes.texts().last().toStdString();
    EXPECT_EQ(boxes.shown().last().title, "Bootloading error!");
    EXPECT_EQ(text(w.get(), "Lbl_WriteError"), "10");
    EXPECT_EQ(text(w.get(), "Lbl_PageOk"), "0");
}

TEST_F(PhaseModuleBootloaderTest, CancelStopsBetweenAttemptsAndShowsNoSuccess) {
    auto w = openWindow();
    auto* cancel = find_child<QPushButton>(w.get(), "But_Abbrechen");
    EXPECT_FALSE(cancel->isEnabled());
    // The button is usable only while a download runs, which is checked here from inside the run
    // and again before and after it.
    afterPage = [&](int seen) {
        if (seen == 2) {
            EXPECT_TRUE(cancel->isEnabled());
            // Queued, so the click is handled from the event loop after this handler has returned,
            // not in the middle of the board's frame handling.
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        }
    };
    boxes.answerFile(write(counting_image(256 * 5)));
    click(w.get(), "But_Load_File");

    // Five pages were chosen; the cancel takes effect before a third is sent.
    EXPECT_EQ(pageFrames().size(), 2);
    EXPECT_FALSE(commands().contains("S582"));
    EXPECT_TRUE(boxes.shown().size() == 1); // only the file dialog
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(PhaseModuleBootloaderTest, ClosingDuringADownloadCancelsItAndTheWindowStays) {
    const struct {
        const char* how;
        std::function<void(QWidget*)> close;
    } cases[] = {
        {"close box", [](QWidget* w) { w->close(); }},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Also restarts the page count, so that the hook fires at the second page of each case.
        peer.clearFrames();
        boxes.clear();
        auto w = openWindow();
        afterPage = [&](int seen) {
            // The close is put off to the event loop, and with the window as context it lapses if
            // the window is gone.
            if (seen == 2)
                QTimer::singleShot(0, w.get(), [&] { c.close(w.get()); });
        };
        boxes.answerFile(write(counting_image(256 * 5)));
        click(w.get(), "But_Load_File");
        afterPage = nullptr;

        // The close request was turned into a cancel. A second one, with no download running,
        // really closes the window.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(pageFrames().size(), 2);
        EXPECT_FALSE(commands().contains("S582"));
        EXPECT_EQ(boxes.shown().size(), 1); // only the file dialog
        EXPECT_FALSE(find_child<QPushButton>(w.get(), "But_Abbrechen")->isEnabled());
        // Once the run has stopped, the window closes as asked.
        c.close(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(pageFrames().size(), 2);
    }
}

TEST_F(PhaseModuleBootloaderTest, UnusableFileChoiceSendsNothing) {
    const QString empty = write({}, "empty.bin");
    // The limit is 1024 pages of 256 bytes, 262144 in all; this file is one byte over it.
    const QString big = write(counting_image(262145), "big.bin");
    const QString full = write(counting_image(262144), "full.bin");
    const QString missing = dir.filePath("missing.bin");
    // The null path is a dismissed file dialog. That is no error, so no box follows the dialog,
    // whereas the other three each bring one that names the file.
    for (const QString& path : {QString(), empty, big, missing}) {
        SCOPED_TRACE(path.toStdString());
        peer.clearFrames();
        boxes.clear();
        auto w = openWindow();
        boxes.answerFile(path);
        if (!path.isEmpty())
            boxes.answer(PromptAnswer::Ok);
        click(w.get(), "But_Load_File");
        // The file is judged before any traffic, so not even the boot mode request goes out.
        EXPECT_TRUE(peer.frames().isEmpty());
        EXPECT_EQ(boxes.shown().size(), path.isEmpty() ? 1 : 2);
        if (!path.isEmpty()) {
            EXPECT_EQ(boxes.shown().last().title, "Bootloading error!");
            EXPECT_TRUE(boxes.texts().last().contains(QFileInfo(path).fileName()));
        }
    }
    // The largest and smallest usable images are only read, which tests both limits without
    // sending 1024 pages.
    EXPECT_TRUE(read_phase_image(full).error.isEmpty());
    EXPECT_EQ(read_phase_image(full).bytes.size(), 262144);
    EXPECT_EQ(read_phase_image(write(counting_image(1), "one.bin")).bytes.size(), 1);
}
