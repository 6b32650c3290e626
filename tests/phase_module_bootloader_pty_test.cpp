#include "common/shared.h"
#include "instruments/modules/frm_6217phasenmodulbootloader.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "support/bus_pty_fixture.h"
#include "support/pty_peer.h"
#include "support/sim_bus_peer.h"
#include "support/wait_until.h"
#include "support/widgets.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// The phase-module download over the real serial port path (COM 3, a pty) to
// the simulated application board, for what a vanishing line does to it.
class PhaseModuleBootloaderPty : public BusPtyTest {
protected:
    void SetUp() override {
        BusPtyTest::SetUp();
        if (HasFatalFailure())
            return;
        HalvikTiming& timing = halvik_bus().timing();
        timing.boot_mode_ms = 40;
        timing.page_reply_ms = 400;
        timing.config_reply_ms = 400;
        board.answer_delay_ms = 60; // the echo has passed as a frame of its own
        board.setAnswer("S581", "s581", QByteArray(1, '\x01'));
        board.setAnswer("S582", "s582", QByteArray(1, '\x01'));
        bridge.emplace(pty.masterFd(), &board, PtyPeer::Options{.baud = kHalvikBaud, .echo = true});
    }
    void release_bus() override {
        window.reset();
        halvik_release();
    }

    void openWindow() {
        window = std::make_unique<Frm_6217PhasenmodulBootloader>(nullptr);
        activate(window.get());
        ASSERT_TRUE(port.isOpen());
    }
    // An image of `pages` whole pages, chosen in the file dialog next.
    void chooseImage(int pages) {
        const QString path = dir.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(256 * pages, '\x5A'));
        file.close();
        boxes.answerFile(path);
    }
    // The line drops: the board is gone and the program's device with it.
    void dropLine() {
        bridge.reset();
        pty.closeMaster();
    }
    int seen(const QByteArray& command) const {
        int n = 0;
        for (const SeenBusFrame& f : board.frames())
            n += f.command == command ? 1 : 0;
        return n;
    }
    QString label(const char* name) const {
        return find_child<QLabel>(window.get(), QString::fromUtf8(name))->text();
    }
    // After a failed download the window is ready for the next one.
    void expectIdle() {
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(find_child<QPushButton>(window.get(), "But_Load_File")->isEnabled());
        EXPECT_FALSE(find_child<QPushButton>(window.get(), "But_Abbrechen")->isEnabled());
        boxes.answerFile(QString());
        click(window.get(), "But_Load_File");
        EXPECT_FALSE(boxes.pending()) << "the file dialog came again";
    }

    SimBusPeer board{kHalvikModule};
    std::unique_ptr<Frm_6217PhasenmodulBootloader> window;
};

const QString kPortGone = QStringLiteral("Serialport nicht mehr verfügbar!");

TEST_F(PhaseModuleBootloaderPty, TheLineDroppingDuringADownloadEndsItWithOneBox) {
    openWindow();
    // The line drops once the board has seen the second page.
    QObject::connect(&board, &SimBusPeer::frameSeen, &board, [this](const SeenBusFrame& f) {
        if (f.command == "S581" && seen("S581") == 2)
            QTimer::singleShot(0, window.get(), [this] { dropLine(); });
    });
    chooseImage(4);
    boxes.answer(PromptAnswer::Ok);
    click(window.get(), "But_Load_File");

    EXPECT_EQ(seen("G580"), 1);
    EXPECT_EQ(seen("S581"), 2);
    EXPECT_EQ(seen("S582"), 0);
    ASSERT_EQ(boxes.shown().size(), 2); // the file dialog and the one box
    EXPECT_EQ(boxes.shown()[1].text, kPortGone);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Kommunikationsfehler"));
    EXPECT_EQ(label("Lbl_PageNr"), QStringLiteral("1"));
    EXPECT_EQ(label("Lbl_PageOk"), QStringLiteral("1"));
    EXPECT_EQ(label("Lbl_WriteError"), QStringLiteral("1")) << "the page the line took along";
    expectIdle();
}

TEST_F(PhaseModuleBootloaderPty, ALineGoneBeforeTheDownloadSendsNothingAndSaysSo) {
    openWindow();
    dropLine();
    ASSERT_TRUE(wait_until([this] { return !port.isOpen(); }));
    chooseImage(1);
    boxes.answer(PromptAnswer::Ok);
    click(window.get(), "But_Load_File");

    EXPECT_TRUE(board.frames().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, kPortGone);
    EXPECT_EQ(label("Lbl_PageOk"), QStringLiteral("0"));
    expectIdle();
}

} // namespace
