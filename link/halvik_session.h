#pragma once

// A bus window's claim on the serial line. While at least one session is open,
// g_halvik_active is set and the bus receive path owns the received bytes. When
// the last one ends (the window closes, or switches back to the ASCII protocol),
// the bus lets go of the line: g_halvik_active is cleared, receive events stop
// (threshold 0) and a half-received frame is dropped, so an ASCII transaction
// afterwards gets its reply without a restart.
class HalvikSession {
public:
    HalvikSession();
    ~HalvikSession();
    HalvikSession(const HalvikSession&) = delete;
    HalvikSession& operator=(const HalvikSession&) = delete;

    // Ends the claim early; later calls and the destructor do nothing more.
    void release();
    bool active() const { return m_active; }

private:
    bool m_active = true;
};

// Lets go of the line whatever sessions are open (program start-up).
void halvik_release();
