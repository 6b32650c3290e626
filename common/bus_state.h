#pragma once

#include <QtGlobal>
#include <array>

// Values answered to "G100" when the program plays the digital oxygen sensor:
// element 1 a fixed 50.0, 8 the oxygen value, 12 Tm, 13 Tb; the rest stay 0.
struct HalvikG100Block {
    std::array<float, 16> values{};
};

// Values answered to "G100" when the program plays the phase module.
struct HalvikSimBlock {
    float PhaseF = 0;
    float PhaseR = 0;
    float PhaseDelta = 0;
    float MagnitudeF = 0;
    float MagnitudeR = 0;
    float Temperature = 0;
};

// State of the binary bus shared by the bus module and the module windows.
struct BusState {
    static constexpr int kBufferSize = 1025; // positions 0 to 1024

    // The receive path takes bytes only while this is set (see HalvikSession).
    bool g_halvik_active = false;
    // Destination and source a received frame must carry; they do not change the
    // addresses of the frames the program sends.
    quint8 g_halvik_own_address = 0;
    quint8 g_halvik_peer_address = 0;

    // Receive parser, kept across receive events so a frame may arrive in pieces.
    quint16 g_halvik_crc = 0;           // running CRC of the frame being sent or received
    int g_halvik_rx_count = 0;          // bytes of the current frame seen (1 = destination)
    int g_halvik_rx_length = 0;         // length field - 2: command and data bytes
    int g_halvik_rx_position = 0;       // next position in the receive buffer
    quint16 g_halvik_rx_crc = 0;        // received CRC, high byte first
    quint8 g_halvik_frame_complete = 0; // 255 once the last CRC byte arrived
    // Command bytes 0 to 3, data from 4, then the two CRC bytes of the last frame.
    std::array<quint8, kBufferSize> g_halvik_rx_buffer{};

    // Data bytes of the next outgoing frame; also scratch for byte-order changes.
    std::array<quint8, kBufferSize> g_byte_buffer{};

    bool g_halvik_timer_expired = false; // the transmission wait has run out
    // Window whose trace box (and lamp) the bus writes: 10, 11 or 12; others none.
    int g_form_context = 0;

    int g_halvik_sim_mode = 0;      // 0 master or sensor simulation, 1 phase module
    bool g_halvik_reply_ok = false; // raised by an accepted acknowledgement; windows reset it
    HalvikG100Block g_halvik_block_g100;
    HalvikSimBlock g_halvik_block_sim;
    quint8 g_halvik_sim_status = 0;  // status byte sent after HalvikSimBlock
    quint8 g_halvik_status_byte = 0; // sensor type answered to "G124"
    float g_halvik_float_scratch = 0;

    int g_halvik_sessions = 0; // open bus windows; the last one to close ends the bus
};
