/*
 * Converts curve points between the percentages in an editor's cells and the integers in the
 * shared tables, and derives the range selection and scroll bar geometry that go with them. A type
 * code is first reduced to one of three encodings, and encoding, decoding and re-encoding work
 * from that alone. The functions compute from their arguments, except store_curve_range_code,
 * which writes to the shared state.
 */
#include "instruments/isolating/curve_points.h"

#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "instruments/isolating/range_model.h"

#include <algorithm>

PointScale input_scale(int code) {
    switch (code) {
    case 2:
        return PointScale::ZeroToFive;
    case 6:
        return PointScale::FourToTwenty;
    default:
        return PointScale::Percent;
    }
}

PointScale output_scale(int code) {
    switch (code) {
    case 2:
        return PointScale::ZeroToFive;
    case 5:
        return PointScale::FourToTwenty;
    default:
        return PointScale::Percent;
    }
}

// 50 % becomes 2500 as ZeroToFive, 6000 as FourToTwenty and 5000 as Percent. Ties go to the even
// number: under ZeroToFive 0.25 % gives 12.5 and is stored as 12, while 0.75 % gives 37.5 and is
// stored as 38.
qint32 encode_percent(double percent, PointScale scale) {
    switch (scale) {
    case PointScale::ZeroToFive:
        return static_cast<qint32>(round_half_even(50.0 * percent));
    case PointScale::FourToTwenty:
        return static_cast<qint32>(round_half_even(2000.0 + 80.0 * percent));
    case PointScale::Percent:
        break;
    }
    return static_cast<qint32>(round_half_even(100.0 * percent));
}

double decode_point(qint32 point, PointScale scale) {
    switch (scale) {
    case PointScale::ZeroToFive:
        return point / 50.0;
    case PointScale::FourToTwenty:
        // A point below 2000 decodes to a negative percentage: 1600 gives -5.
        return (point - 2000) / 80.0;
    case PointScale::Percent:
        break;
    }
    return point / 100.0;
}

QString point_text(qint32 point, PointScale scale) {
    return format_pattern(decode_point(point, scale), QStringLiteral("##0.00"));
}

namespace {

// Types and flags are matched by index, so the flags must stand in the order of the type list.
// Several types can share an encoding and then set the same member.
template <size_t N>
FlaggedScales flagged(const std::array<StandardType, N>& types, const std::array<bool, N>& flags,
                      PointScale (*scale)(int)) {
    FlaggedScales f;
    for (size_t i = 0; i < N; ++i) {
        if (!flags[i])
            continue;
        switch (scale(types[i].code)) {
        case PointScale::Percent:
            f.percent = true;
            break;
        case PointScale::ZeroToFive:
            f.zeroToFive = true;
            break;
        case PointScale::FourToTwenty:
            f.fourToTwenty = true;
            break;
        }
    }
    return f;
}

double to_even(double v) {
    return static_cast<double>(round_half_even(v));
}

} // namespace

FlaggedScales flagged_input_scales(const std::array<bool, 6>& flags) {
    return flagged(kInputTypes, flags, input_scale);
}

FlaggedScales flagged_output_scales(const std::array<bool, 5>& flags) {
    return flagged(kOutputTypes, flags, output_scale);
}

// From Percent to FourToTwenty 5000 becomes 5000 / 100 x 80 + 2000 = 6000, and the way back gives
// 5000 again. No case tests the flag of its own target encoding, which is why an unchanged
// encoding alters nothing.
qint32 reencode_point(qint32 point, const FlaggedScales& from, PointScale to) {
    double x = point;
    switch (to) {
    case PointScale::Percent:
        if (from.zeroToFive)
            x = to_even(x / 50.0 * 100.0);
        if (from.fourToTwenty)
            x = to_even((x - 2000.0) / 80.0 * 100.0);
        break;
    case PointScale::ZeroToFive:
        if (from.percent)
            x = to_even(x / 100.0 * 50.0);
        if (from.fourToTwenty)
            x = to_even((x - 2000.0) / 80.0 * 50.0);
        break;
    case PointScale::FourToTwenty:
        if (from.percent)
            x = to_even(x / 100.0 * 80.0 + 2000.0);
        if (from.zeroToFive)
            x = to_even(x / 50.0 * 80.0 + 2000.0);
        break;
    }
    return static_cast<qint32>(x);
}

QString fixed_percent_text(int row) {
    // Multiplying before the integer division keeps the decimals: row 1 gives 10000 / 32 = 312,
    // shown as 3.12.
    return format_parts(static_cast<qint64>(row) * 10000 / 32, 2);
}

const std::array<int, 33> kCellCheckOrder{0,  1, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                          19, 2, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                          29, 3, 30, 31, 32, 4,  5,  6,  7,  8,  9};

CurveCellCheck evaluate_curve_cell(const QString& text, PointScale scale) {
    using Outcome = CurveCellCheck::Outcome;
    CurveCellCheck c;
    const QString t = text.trimmed();
    if (!t.isEmpty() && t != QStringLiteral("-")) {
        const std::optional<double> n = parse_number(t);
        if (!n)
            c.outcome = Outcome::NotANumber;
        else if (*n < -105.0 || *n > 105.0)
            c.outcome = Outcome::OutOfRange;
        else
            c.percent = *n;
    }
    // Reached after a rejection too, with percent still 0: a refused entry is stored as 2000 under
    // FourToTwenty and as 0 under the other two encodings.
    c.point = encode_percent(c.percent, scale);
    c.text = format_pattern(c.percent, QStringLiteral("##0.#0"));
    return c;
}

// The high four bits of the low byte choose the input, the low four the output; the end points
// separate types that share a range. With 0x12, in32 = 5000 and out0 = 2000 the result is input 1
// and output 4. Bits without a case give index 0.
CurveTypes recognise_curve_types(qint32 rangeWord, qint32 in0, qint32 in32, qint32 out0,
                                 qint32 out32) {
    CurveTypes t;
    switch (rangeWord & 0xF0) {
    case 0x10:
        t.input = in32 == 5000 ? 1 : 2;
        break;
    case 0x20:
        t.input = 3;
        break;
    case 0x30:
        t.input = in0 == 0 ? 4 : 5;
        break;
    default:
        t.input = 0;
        break;
    }
    switch (rangeWord & 0x0F) {
    case 1:
        t.output = out32 == 5000 ? 1 : 2;
        break;
    case 2:
        t.output = out0 == 2000 ? 4 : 3;
        break;
    default:
        t.output = 0;
        break;
    }
    return t;
}

void store_curve_range_code(std::optional<int> inputIndex, std::optional<int> outputIndex) {
    qint32& word = shared().instrument.g_config_word;
    auto& params = shared().tables.g_table_params;
    // Cleared first because the sides add their bits with |=; bits of an earlier selection would
    // otherwise remain.
    word = 0;
    if (inputIndex) {
        params[1] = kInputTypes[*inputIndex].code;
        word |= kInputTypes[*inputIndex].rangeBits;
    }
    if (outputIndex) {
        params[2] = kOutputTypes[*outputIndex].code;
        word |= kOutputTypes[*outputIndex].rangeBits;
    }
    params[0] = word;
}

ScrollRange curve_scroll_range(int designTwips, int windowTwips) {
    ScrollRange r;
    // The lower limit also covers a window larger than designed. A design size of 9000 in a window
    // of 8000 gives 1000, 200 and 20; at 9000 or more the result is 50, 10 and 1.
    r.max = std::max(designTwips - windowTwips, 50);
    r.large = static_cast<int>(round_half_even(r.max / 5.0));
    r.small = static_cast<int>(round_half_even(r.max / 50.0));
    return r;
}

CurveBars curve_bars(const CurveEditorLayout& layout, int windowWidth, int windowHeight) {
    CurveBars b;
    b.hVisible = windowWidth < layout.designWidth;
    b.vVisible = windowHeight < layout.designHeight;
    // The bar keeps its designed distance to the window's size: a bar of 8700 in a design width of
    // 9000 becomes 7700 wide in a window of 8000.
    b.hWidth = windowWidth - (layout.designWidth - layout.hscrollWidth);
    b.vHeight = windowHeight - (layout.designHeight - layout.vscrollHeight);
    b.h = curve_scroll_range(layout.designWidth, windowWidth);
    b.v = curve_scroll_range(layout.designHeight, windowHeight);
    return b;
}
