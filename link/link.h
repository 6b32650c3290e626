#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Every interval of the ASCII transaction. Production uses these defaults;
// tests scale them down, never the code.
struct LinkTiming {
    int reply_ms = 500;              // each receive phase, four-wire
    int calibration_reply_ms = 3500; // each receive phase of an "A" command, four-wire
    int two_wire_reply_ms = 2000;    // each receive phase, two-wire
    int two_wire_start_pause_ms = 5; // before the first character, two-wire
    int two_wire_char_pause_ms = 2;  // after each character, two-wire
    int echo_ms = 80;                // reading back the own echo, two-wire
};

// The ASCII command/acknowledge transaction and the parameter-word operations.
// A transaction waits in a local event loop that excludes user input; one
// entered while another waits is refused (false, g_last_error_text set, no box).
class Link : public QObject {
    Q_OBJECT
public:
    static constexpr int kAttempts = 10;

    LinkTiming& timing() { return m_timing; }
    bool busy() const { return m_busy; }

    bool send_command(const QString& command, qint32 value, qint32 demoValue);
    bool send_command32(const QString& command, qint32 value, qint32 demoValue);

    bool read_word(int address, qint32 demoValue);
    bool read_long(int address, qint32 demoValue);
    bool write_word(int address, qint32 value);
    bool write_long(int address, qint32 value);
    bool write_word_verified(int address, qint32 value);

    // A plain pause on the link's timer; window events run meanwhile.
    void delay(int ms);

private:
    bool transaction(const QString& command, qint32 value, qint32 demoValue, bool wide);

    LinkTiming m_timing;
    bool m_busy = false;
};

Link& link();
