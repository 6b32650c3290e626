#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The line parameters a settings text such as "9600,N,8,1" stands for: baud
// rate, parity letter, data bits and stop bits, separated by commas.
struct LineSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    bool operator==(const LineSettings&) const = default;
};

// Parity N/E/O/M/S, 5 to 8 data bits, 1, 1.5 or 2 stop bits and a positive
// baud rate; anything else is not understood.
std::optional<LineSettings> parse_line_settings(const QString& text);

// Time of one character on the line in nanoseconds: start bit, data bits,
// parity bit where there is one, stop bits.
qint64 character_ns(const LineSettings& line);
