/*
 * Acts on the frame the parser has just completed. dispatch_halvik_frame copies the command, takes
 * the CRC verdict and resets the parser, then either raises the reply flag or answers. To answer,
 * a pack function fills the shared g_byte_buffer and answer() sends from its start, so packing has
 * to come directly before sending.
 */
#include "link/halvik_dispatch.h"

#include "common/shared.h"
#include "link/halvik_frame.h"
#include "link/halvik_parser.h"
#include "link/halvik_port.h"

#include <QByteArrayList>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int kG100Bytes = 96;
constexpr int kStatusBytes = 80;
constexpr int kStatusPosition = 52;
constexpr int kIdentificationBytes = 38;

void put_float(int position, float value) {
    // Swapping the bit pattern puts the sign and exponent byte first: 1.0f is 3F800000 hex and
    // goes out as 3F 80 00 00.
    const quint32 bits = qToBigEndian(std::bit_cast<quint32>(value));
    std::memcpy(shared().bus.g_byte_buffer.data() + position, &bits, sizeof bits);
}

void clear_buffer(int count) {
    auto& buffer = shared().bus.g_byte_buffer;
    std::fill(buffer.begin(), buffer.begin() + count, quint8{0});
}

// An answer carries `dataBytes` bytes of g_byte_buffer and the trailer byte 0.
void answer(const char* command, int dataBytes) {
    // The 7 covers four command bytes, the trailer and two CRC bytes: 96 data bytes give a length
    // field of 103, and 107 bytes on the line with the four header bytes.
    send_halvik_answer(command, kHalvikModule, dataBytes + 7, 0);
}

} // namespace

void pack_g100_block() {
    clear_buffer(kG100Bytes);
    const auto& values = shared().bus.g_halvik_block_g100.values;
    for (size_t k = 0; k < values.size(); ++k)
        put_float(static_cast<int>(4 * k), values[k]);
}

void pack_sim_block() {
    const BusState& bus = shared().bus;
    const HalvikSimBlock& block = bus.g_halvik_block_sim;
    const float values[] = {block.PhaseF,     block.PhaseR,     block.PhaseDelta,
                            block.MagnitudeF, block.MagnitudeR, block.Temperature};
    int position = 0;
    for (float value : values) {
        put_float(position, value);
        position += 4;
    }
    shared().bus.g_byte_buffer[24] = bus.g_halvik_sim_status;
}

void pack_identification_block() {
    auto& buffer = shared().bus.g_byte_buffer;
    std::fill(buffer.begin(), buffer.begin() + kIdentificationBytes + 1, quint8{' '});
    const auto put = [&buffer](int position, const char* text) {
        // strlen leaves out the terminator, so the blanks between fields survive: "MODEL" fills 0
        // to 4, byte 5 stays blank and "0815" starts at 6.
        std::memcpy(buffer.data() + position, text, std::strlen(text));
    };
    put(0, "MODEL");
    put(6, "0815");
    put(14, "SN");
    put(29, "0.06");
    put(34, "0.01");
}

void pack_status_byte() {
    clear_buffer(kStatusBytes);
    shared().bus.g_byte_buffer[kStatusPosition] = shared().bus.g_halvik_status_byte;
}

void swap_bytes32(int position) {
    auto& buffer = shared().bus.g_byte_buffer;
    if (position < 0 || position + 4 > static_cast<int>(buffer.size()))
        return;
    std::reverse(buffer.begin() + position, buffer.begin() + position + 4);
}

void dispatch_halvik_frame() {
    BusState& bus = shared().bus;
    // This constructor copies the four bytes, so the command stays valid if the receive buffer is
    // written again.
    const QByteArray command(reinterpret_cast<const char*>(bus.g_halvik_rx_buffer.data()), 4);
    const bool intact = bus.g_halvik_crc == 0;
    const int mode = bus.g_halvik_sim_mode;
    // The next byte starts a new frame, also while an answer goes out below.
    bus.g_halvik_frame_complete = 0;
    reset_halvik_parser();
    if (!intact)
        return;

    static const QByteArrayList acknowledgements = {"s133", "s581", "s582", "g053",
                                                    "g054", "g100", "g517"};
    if (acknowledgements.contains(command)) {
        // The flag is only raised here; halvik_wait_reply polls it when a frame has been taken.
        // Matching is case-sensitive, so "g100" is an acknowledgement and "G100" a request.
        bus.g_halvik_reply_ok = true;
    } else if (command == "G100") {
        if (mode == 0) {
            pack_g100_block();
            answer("g100", kG100Bytes);
        } else {
            pack_sim_block();
            answer("g100", 25);
        }
    } else if (command == "G110" && mode == 1) {
        pack_identification_block();
        answer("g110", kIdentificationBytes);
    } else if (command == "G124" && mode == 0) {
        pack_status_byte();
        answer("g124", kStatusBytes);
    } else if (mode == 1 && (command == "S120" || command == "S132" || command == "S134")) {
        // Without data the length field is 7, the smallest send_halvik_answer accepts. The
        // lowercase temporary lives until the call returns, so its pointer stays valid.
        answer(command.toLower().constData(), 0);
    }
}
