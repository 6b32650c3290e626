#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <optional>
#include <span>

// The V6172 pH/mV controller as the program sees it: numbered parameters,
// 16-bit words and 32-bit values, read and written one by one. A scaled
// parameter is held as the controller's integer (pH x 100, temperature x 10,
// output mA x 1000); three 32-bit parameters pack a range's minimum (high
// half) and maximum (low half).
namespace v6172 {

constexpr qint32 kIdentity = 0x6172;

constexpr int kIdentityParam = 0;
constexpr int kSerialParam = 1;
constexpr int kFlags1Param = 2;
constexpr int kFlags2Param = 3;
constexpr int kVariantParam = 53;
constexpr int kFirmwareParam = 54;
constexpr int kSensorParam = 66;
constexpr int kMvRangeParam = 74;
constexpr int kPhRangeParam = 75;
constexpr int kOutputRangeParam = 76;

// In which window layout a parameter's control is shown.
enum class Layout {
    Both,         // not switched by the layout
    Limit,        // limit-switch layout only
    Controller,   // controller layout only
    ControllerPh, // controller layout in pH mode only
    ControllerMv, // controller layout in mV mode only
};

struct Param {
    int number;
    bool wide; // 32-bit: read_long / write_long
    qint32 demo;
    Layout layout;
};

// Every parameter the window reads, by number.
const std::span<const Param> params();
// The parameter of that number (nothing for a number the controller lacks).
std::optional<Param> param(int number);

// The orders of the three transfers; they differ.
const std::span<const int> read_all_order();
const std::span<const int> program_order();
const std::span<const int> file_load_order();

// Flag word 1 (parameter 2): 16 bits, each kept as read; undriven bits go
// back unchanged. Flag word 2 (parameter 3): bits 0 to 18 kept, 19 to 31 not.
using Flags1 = std::bitset<16>;
using Flags2 = std::bitset<19>;
Flags1 read_iflags(qint32 value);
qint32 write_iflags(const Flags1& bits);
Flags2 read_igwbereich(qint32 value);
qint32 write_igwbereich(const Flags2& bits);

// Packed ranges: minimum's 16-bit pattern high, maximum's low.
struct Range {
    qint32 min = 0;
    qint32 max = 0;
};
qint32 pack_range(qint32 min, qint32 max);
Range unpack_range(qint32 packed);

// Variant codes 0, 2, 3, 5, 7, 9, 11 and 13 are the four-relay limit switch;
// every other code (negative ones too) is the controller.
bool is_limit_layout(qint32 variant);

// Whether a control of `layout` is shown in the layout of `variant` with the
// measuring mode of `mvMode`.
bool shown_in(Layout layout, qint32 variant, bool mvMode);

// A box's text as the parameter's integer: the number (with "," or "." as the
// decimal separator) times 10^decimals, halves to the even neighbour.
// Nothing when the text is no number or the result leaves the 32-bit range.
std::optional<qint32> text_value(const QString& text, int decimals);

} // namespace v6172
