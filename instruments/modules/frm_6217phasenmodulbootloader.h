#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "link/halvik_session.h"

#include <QByteArray>
#include <QDialog>

class Controls;
class CancellableRun;
class TraceBox;

// Writes a firmware image into the flash of the V6217 application board's
// phase module: the board (bus address 3) passes the pages on. The file is
// chosen and checked before the module is switched into boot mode, so a
// cancelled or unusable choice leaves the module running.
class Frm_6217PhasenmodulBootloader : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6217PhasenmodulBootloader(QWidget* owner);

    int pages_written() const { return m_pagesWritten; }
    int failed_attempts() const { return m_failedAttempts; }

    // Flashes `image` page by page and sets the boot configuration bit. False
    // when the run stopped (a page not written after its attempts, the port
    // lost, or "Abbrechen").
    bool flash_phase_module(const QByteArray& image);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    enum class Attempt { Written, Failed, PortLost, Cancelled };

    void load_file(); // But_Load_File
    // The user's input is let through (`run`) while the page is on the line,
    // not between the reply and the next page: the window's painting then
    // happens while the line is busy anyway.
    Attempt send_page(const QByteArray& image, int page, CancellableRun& run);
    // Sends a request without data after the threshold of its reply; false when
    // it did not go out.
    bool send_plain(const char* command, int threshold);
    bool set_boot_config();
    void show_counters();
    void port_lost();

    Controls* ui;
    BusyFlag m_busy;
    HalvikSession m_session;
    QPushButton* m_cancel = nullptr;
    TraceBox* m_trace = nullptr;
    QLabel* m_pages = nullptr;
    QLabel* m_pageNr = nullptr;
    QLabel* m_writeError = nullptr;
    QLabel* m_pageOk = nullptr;
    int m_pagesWritten = 0;
    int m_failedAttempts = 0;
};
