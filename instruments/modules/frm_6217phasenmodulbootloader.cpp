/*
 * Flashes the phase module from a chosen file. load_file checks the image, sends "G580" to start
 * the bootloader, waits and hands the bytes to flash_phase_module, which repeats send_page until
 * each page is acknowledged and then has set_boot_config switch the boot bit. Replies arrive in
 * the shared bus state: a sender clears g_halvik_reply_ok, sends, waits, and acknowledged_status
 * then reads the receive buffer. The busy flag taken in load_file keeps the window open and a
 * second run out until the first has ended.
 */
#include "instruments/modules/frm_6217phasenmodulbootloader.h"

#include "common/back_color.h"
#include "common/cancellable_run.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/modules/phase_module_pages.h"
#include "instruments/modules/trace_box.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_trace.h"
#include "link/port_mode.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Equals kPhasePageLength without the 258 bytes of page number and page content: 264 - 258 = 6.
constexpr int kPlainLength = 6;       // a request without data
constexpr int kBootReplyBytes = 11;   // what "G580" gets back
constexpr int kStatusReplyBytes = 12; // "s581" and "s582" with their status byte

const QString kBootTitle = QStringLiteral("Bootloading ok");
const QString kBootErrorTitle = QStringLiteral("Bootloading error!");

// The status byte of an intact acknowledgement `command`, or nothing.
std::optional<quint8> acknowledged_status(const char* command) {
    const BusState& bus = shared().bus;
    if (!bus.g_halvik_reply_ok)
        return std::nullopt;
    // The four command characters are compared as well as the intact flag, so a good reply to
    // another command, such as "s582" while "s581" is awaited, counts as no answer. The status
    // byte follows directly at index 4.
    const QByteArray received(reinterpret_cast<const char*>(bus.g_halvik_rx_buffer.data()), 4);
    if (received != command)
        return std::nullopt;
    return bus.g_halvik_rx_buffer[4];
}

} // namespace

Frm_6217PhasenmodulBootloader::Frm_6217PhasenmodulBootloader(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_6217PhasenmodulBootloader"), "PhasenModul Bootloader",
                    Controls::DemoMark::Spared);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Info"),
                                        "Bootloader um Phasenmodul über das Applikationboard zu "
                                        "flashen. Max. 1024 Pages à 256Bytes")));
    layout->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Hinweis"),
                                        "Phasenmodul muss im normalen Modus arbeiten, damit es "
                                        "geflasht werden kann.")));

    auto* grid = new QGridLayout;
    // Makes a caption and value pair in one row; "Pages" yields the labels Lbl_PagesText and
    // Lbl_Pages. Only the value label is returned, since the caption does not change.
    const auto counter = [&](int row, const char* caption, const char* name) {
        grid->addWidget(
            ui->label(QStringLiteral("Lbl_%1Text").arg(QString::fromUtf8(name)), caption), row, 0);
        QLabel* value = ui->label(QStringLiteral("Lbl_%1").arg(QString::fromUtf8(name)), "0");
        grid->addWidget(value, row, 1);
        return value;
    };
    m_pages = counter(0, "Total Pages", "Pages");
    m_pageNr = counter(1, "Page Nr.", "PageNr");
    m_writeError = counter(2, "Write error #", "WriteError");
    m_pageOk = counter(3, "Write ok #", "PageOk");
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // Has to exist before talk_to_module at the end of the constructor, which receives it as the
    // target of the trace.
    m_trace = ui->make<TraceBox>(QStringLiteral("Txt_Trace"));
    m_trace->setReadOnly(true);
    set_back_color(m_trace, QColor(0xC0, 0xC0, 0xC0));
    layout->addWidget(m_trace, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* load = ui->button(QStringLiteral("But_Load_File"), "Load Bin File");
    m_cancel = ui->button(QStringLiteral("But_Abbrechen"), {"&Abbrechen", "&Cancel"});
    // Nothing can be cancelled until flash_phase_module hands this button to its CancellableRun;
    // no slot of this class is connected to it.
    m_cancel->setEnabled(false);
    buttons->addWidget(load);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &Frm_6217PhasenmodulBootloader::load_file);

    // Load: the board passes the pages on; this window's box shows the bus trace.
    talk_to_module(kTraceBootloader, m_trace);
    ui->place(300);
}

void Frm_6217PhasenmodulBootloader::closeEvent(QCloseEvent* event) {
    // A run waits inside this window: closing asks it to stop, and the window
    // stays until it has.
    if (m_busy.busy()) {
        // A disabled button ignores click(). While load_file is busy but no run exists yet, as
        // during the wait for boot mode, this only keeps the window open.
        m_cancel->click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a QDialog here without a close event, so the busy check of closeEvent is needed a
// second time.
void Frm_6217PhasenmodulBootloader::reject() {
    if (m_busy.busy()) {
        m_cancel->click();
        return;
    }
    QDialog::reject();
}

void Frm_6217PhasenmodulBootloader::port_lost() {
    tell_port_lost();
}

// The flag is cleared and the threshold set before sending, so an older reply cannot pass for the
// new one and a quick answer meets the right threshold. It does not wait; the caller does.
bool Frm_6217PhasenmodulBootloader::send_plain(const char* command, int threshold) {
    shared().bus.g_halvik_reply_ok = false;
    set_halvik_receive_threshold(threshold);
    return send_halvik_request_nowait(command, kPlainLength);
}

void Frm_6217PhasenmodulBootloader::load_file() {
    // The guard lives until load_file returns, so it covers the file dialog, the boot wait and the
    // whole flash run. It tests false when a run is already active.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const QString path =
        prompts().openFileName(QStringLiteral("Open HEX File"), QString(),
                               QStringLiteral(".bin Files (*.bin);;All Files (*.*)"));
    if (path.isEmpty())
        return;
    const PhaseImage image = read_phase_image(path);
    if (!image.error.isEmpty()) {
        prompts().message(image.error, kBootErrorTitle, PromptIcon::Critical);
        return;
    }
    // The module restarts into its bootloader; its answer is not evaluated.
    if (!send_plain("G580", kBootReplyBytes)) {
        port_lost();
        return;
    }
    // A fixed wait, as no reply is looked at; a module not ready after it reports 254 or 255 to
    // the first page, which send_page handles.
    halvik_wait(halvik_bus().timing().boot_mode_ms);
    flash_phase_module(image.bytes);
}

void Frm_6217PhasenmodulBootloader::show_counters() {
    m_writeError->setText(QString::number(m_failedAttempts));
    m_pageOk->setText(QString::number(m_pagesWritten));
}

// Makes one attempt and leaves counting and repeating to flash_phase_module. Failed means that the
// same page may be sent again; PortLost and Cancelled end the run.
Frm_6217PhasenmodulBootloader::Attempt
Frm_6217PhasenmodulBootloader::send_page(const QByteArray& image, int page, CancellableRun& run) {
    BusState& bus = shared().bus;
    const QByteArray data = phase_page_data(image, page);
    // The send call gets only the command and a length, so the page data has to be in the shared
    // buffer beforehand. It needs room for 258 bytes: two for the page number and 256 of the
    // image.
    std::copy(data.begin(), data.end(), bus.g_byte_buffer.begin());
    bus.g_halvik_reply_ok = false;
    if (!open_halvik_port())
        return Attempt::PortLost; // its box has told it
    set_halvik_receive_threshold(kStatusReplyBytes);
    if (!send_halvik_request_nowait("S581", kPhasePageLength)) {
        port_lost();
        return Attempt::PortLost;
    }
    // The page has already gone out here. A cancel therefore leaves its reply unread and the page
    // in neither counter.
    if (!run.next(page))
        return Attempt::Cancelled;
    const HalvikTiming& timing = halvik_bus().timing();
    halvik_wait_reply(timing.page_reply_ms);
    const std::optional<quint8> status = acknowledged_status("s581");
    if (!status) {
        halvik_trace_append(QStringLiteral("TimeOut or Wrong CRC"));
        return Attempt::Failed;
    }
    const PhasePageStatus decision = phase_page_status(*status);
    if (decision == PhasePageStatus::Unknown) {
        halvik_trace_set(phase_page_trace(decision));
        return Attempt::Failed;
    }
    halvik_trace_append(kTraceNewLine + phase_page_trace(decision));
    // Unknown has returned above, so the default branch is reached by WriteError alone, which
    // needs no wait before the page is repeated.
    switch (decision) {
    case PhasePageStatus::Written:
        return Attempt::Written;
    case PhasePageStatus::NotInBootMode:
        if (!send_plain("G580", kBootReplyBytes)) {
            port_lost();
            return Attempt::PortLost;
        }
        // The module needs the same restart time as after the first "G580". The attempt still ends
        // as Failed, so a module that keeps answering 254 uses up the page's ten attempts instead
        // of looping for ever.
        halvik_wait(timing.boot_mode_ms);
        break;
    case PhasePageStatus::StartingUp:
        halvik_wait(timing.startup_retry_ms);
        break;
    default:
        break;
    }
    return Attempt::Failed;
}

bool Frm_6217PhasenmodulBootloader::flash_phase_module(const QByteArray& image) {
    const int pages = phase_page_count(image.size());
    m_pages->setText(QString::number(pages));
    m_pagesWritten = 0;
    m_failedAttempts = 0;
    show_counters();
    // Guards direct callers, as this method is public: an empty image gives 0 pages, one of 262145
    // bytes gives 1025.
    if (pages == 0 || pages > kPhaseMaxPages)
        return false; // read_phase_image refuses such a file before anything is sent

    CancellableRun run(nullptr, m_cancel, pages);
    for (int page = 0; page < pages; ++page) {
        m_pageNr->setText(QString::number(page));
        // Counts for this page only, while m_failedAttempts runs over the whole image: three
        // failures on page 0 and two on page 1 leave 2 here and 5 there.
        int failed = 0;
        for (;;) {
            const Attempt attempt = send_page(image, page, run);
            if (attempt == Attempt::PortLost || attempt == Attempt::Cancelled)
                return false;
            if (attempt == Attempt::Written)
                ++m_pagesWritten;
            else
                ++m_failedAttempts;
            show_counters();
            if (attempt == Attempt::Written)
                break;
            // The tenth failure ends the run, so a page is sent at most ten times. Pages written
            // before it stay in the flash.
            if (++failed >= kPhaseMaxAttempts) {
                prompts().message(
                    lang(QStringLiteral("Page %1 wurde nach %2 Versuchen nicht geschrieben. "
                                        "Flashen abgebrochen.")
                             .arg(page)
                             .arg(kPhaseMaxAttempts),
                         QStringLiteral("Page %1 was not written after %2 attempts. "
                                        "Flashing stopped.")
                             .arg(page)
                             .arg(kPhaseMaxAttempts)),
                    kBootErrorTitle, PromptIcon::Critical);
                return false;
            }
        }
    }
    // The last point to cancel: the pages are written by then, but the boot configuration has not
    // been touched.
    if (!run.next(pages))
        return false;
    prompts().message(QStringLiteral("Flash successful. Set Atmel config to boot from flash"),
                      kBootTitle);
    // The answer for the configuration bit becomes the result, so false is also possible with all
    // pages written; pages_written() tells the two apart.
    return set_boot_config();
}

// A request that did not go out, a missing or damaged reply and a status other than 1 all end in
// the same message. It is tried once, without the repeats a page gets.
bool Frm_6217PhasenmodulBootloader::set_boot_config() {
    bool changed = false;
    if (send_plain("S582", kStatusReplyBytes)) {
        halvik_wait_reply(halvik_bus().timing().config_reply_ms);
        const std::optional<quint8> status = acknowledged_status("s582");
        changed = status && phase_page_status(*status) == PhasePageStatus::Written;
    }
    if (changed)
        prompts().message(QStringLiteral("Config bit successful changed"), kBootTitle);
    else
        prompts().message(QStringLiteral("Config bit can't be changed"), kBootErrorTitle);
    return changed;
}
