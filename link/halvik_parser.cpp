/*
 * Parses received bytes one at a time, with g_halvik_rx_count telling which header byte is due.
 * After the four header bytes, g_halvik_rx_position steps through command, data and CRC. This
 * state sits in BusState, so a frame split over several calls continues where it stopped. A
 * completed frame is dispatched if its CRC matches, and then the parser starts over.
 */
#include "link/halvik_parser.h"

#include "common/shared.h"
#include "link/halvik_crc.h"
#include "link/halvik_dispatch.h"
#include "link/halvik_frame.h"
#include "link/halvik_trace.h"

#include <utility>

namespace {

// A chunk this long cannot be a frame the windows expect.
constexpr int kTooLongChunk = 1024;

// An error that ends the frame at this byte: the trace shows the characters so
// far and the message between two line breaks, and the parser starts over.
HalvikParseResult abandon(const QString& raw, HalvikParseResult result) {
    reset_halvik_parser();
    halvik_trace_append(raw + kTraceNewLine + halvik_result_text(result) + kTraceNewLine);
    return result;
}

} // namespace

QString halvik_result_text(HalvikParseResult result) {
    switch (result) {
    case HalvikParseResult::ComOk:
        return QStringLiteral("Com OK");
    case HalvikParseResult::CrcError:
        return QStringLiteral("Error: CRC checksum");
    case HalvikParseResult::Incomplete:
        return QStringLiteral("Error: not all data received");
    case HalvikParseResult::WrongDestination:
        return QStringLiteral("Error: Wrong Destination Address");
    case HalvikParseResult::WrongSource:
        return QStringLiteral("Error: Wrong Source Address");
    case HalvikParseResult::BadLength:
        return QStringLiteral("Error: Invalid record length");
    case HalvikParseResult::TooLong:
        return QStringLiteral("Error: Received record to long");
    }
    return {};
}

void reset_halvik_parser() {
    // Clearing the count is enough: byte 1 sets up the CRC and the complete flag again, bytes 3
    // and 4 the length, and byte 4 the position.
    shared().bus.g_halvik_rx_count = 0;
}

HalvikParseResult parse_halvik_frame(QByteArray& text, quint8 ownAddress, quint8 peerAddress) {
    BusState& bus = shared().bus;
    if (text.size() >= kTooLongChunk) {
        bus.g_halvik_rx_count = 0;
        bus.g_halvik_frame_complete = 0;
        text.clear();
        halvik_trace_set(halvik_result_text(HalvikParseResult::TooLong));
        return HalvikParseResult::TooLong;
    }

    halvik_trace_set(QString());
    QString raw; // characters of this chunk not yet written to the trace
    HalvikParseResult result = HalvikParseResult::Incomplete;
    for (char c : std::as_const(text)) {
        // Plain char may be signed; without the cast, bytes from 128 up would turn negative and
        // spoil the address comparison and the length.
        const auto b = static_cast<quint8>(c);
        raw.append(QChar(b));
        ++bus.g_halvik_rx_count;
        if (bus.g_halvik_rx_count == 1) {
            if (b != ownAddress)
                return abandon(raw, HalvikParseResult::WrongDestination);
            bus.g_halvik_rx_crc = 0;
            // The sum starts here but takes in nothing until the command, so addresses and length
            // stay outside it.
            bus.g_halvik_crc = kHalvikCrcStart;
            bus.g_halvik_frame_complete = 0;
        } else if (bus.g_halvik_rx_count == 2) {
            if (b != peerAddress)
                return abandon(raw, HalvikParseResult::WrongSource);
        } else if (bus.g_halvik_rx_count == 3) {
            bus.g_halvik_rx_length = b * 256;
        } else if (bus.g_halvik_rx_count == 4) {
            const int length = bus.g_halvik_rx_length | b;
            // A length the buffer cannot hold would leave the parser waiting for
            // bytes forever; give up on the frame instead.
            if (length < kHalvikMinLength || length > kHalvikMaxLength)
                return abandon(raw, HalvikParseResult::BadLength);
            // Now the index of the first CRC byte, counted from the command. For "G100" without
            // data, length 6 becomes 4: positions 0 to 3 enter the CRC, 4 is its high byte and 5
            // its low byte. The largest length, 1024, ends at position 1023.
            bus.g_halvik_rx_length = length - 2;
            bus.g_halvik_rx_position = 0;
        } else {
            const int position = bus.g_halvik_rx_position;
            bus.g_halvik_rx_buffer[static_cast<size_t>(position)] = b;
            if (position < bus.g_halvik_rx_length) {
                bus.g_halvik_crc = update_crc16(bus.g_halvik_crc, b);
            } else if (position == bus.g_halvik_rx_length) {
                bus.g_halvik_rx_crc = b;
            } else {
                bus.g_halvik_rx_crc = static_cast<quint16>(bus.g_halvik_rx_crc * 256 + b);
                bus.g_halvik_frame_complete = 255;
                // Equal sums cancel to 0, which is the value dispatch_halvik_frame tests as well.
                bus.g_halvik_crc ^= bus.g_halvik_rx_crc;
            }
            ++bus.g_halvik_rx_position;
        }

        if (bus.g_halvik_frame_complete == 255) {
            // Written before dispatching because an answer appends its own trace. Clearing raw
            // keeps the final append from repeating these characters.
            halvik_trace_append(raw);
            raw.clear();
            if (bus.g_halvik_crc == 0) {
                dispatch_halvik_frame();
                result = HalvikParseResult::ComOk;
            } else {
                // A damaged frame is neither acknowledged nor answered.
                result = HalvikParseResult::CrcError;
            }
            // After a CRC error this is the reset that counts, as the dispatcher, which does its
            // own, was not called.
            bus.g_halvik_frame_complete = 0;
            reset_halvik_parser();
            break;
        }
    }

    // For an incomplete frame raw still holds this chunk's characters, and the count is left alone
    // so that the next call carries on.
    halvik_trace_append(raw + kTraceNewLine + halvik_result_text(result));
    halvik_lamp(result == HalvikParseResult::ComOk ? kLampGreen : kLampRed);
    return result;
}
