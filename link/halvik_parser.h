#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What one receive event's bytes amounted to.
enum class HalvikParseResult {
    ComOk,            // an intact frame, handed to the dispatcher
    CrcError,         // a complete frame whose CRC does not match: not dispatched
    Incomplete,       // the bytes end within a frame; the parser keeps its place
    WrongDestination, // parser reset, rest of the bytes dropped
    WrongSource,      // the same
    BadLength,        // length field outside 6 to 1024: the same
    TooLong,          // 1024 bytes or more in one event: refused, parser reset
};

// The trace text of a result (English, as the modules' service staff read it).
QString halvik_result_text(HalvikParseResult result);

// Feeds received bytes to the frame parser, whose state (in BusState) survives
// between calls. Frames must come to `ownAddress` from `peerAddress`. Writes the
// trace, dispatches an intact frame, and drops bytes after a complete frame.
// Empties `text` when it is refused as too long.
HalvikParseResult parse_halvik_frame(QByteArray& text, quint8 ownAddress, quint8 peerAddress);

// The next byte is taken as a destination byte.
void reset_halvik_parser();
