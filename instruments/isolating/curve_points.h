#pragma once

#include "common/isolating_state.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The support points of a curve as the curve editors show them: every cell is
// a percentage of the signal range selected for its column, while the shared
// tables hold the point in 1/100 % of the hardware full scale that carries the
// range. Three encodings cover the eleven standard types.
enum class PointScale {
    Percent,      // 0..1 V, 0..10 V, 0..100 V, 0..20 mA: 100 x p
    ZeroToFive,   // 0..5 V on the 10 V range: 50 x p
    FourToTwenty, // 4..20 mA on the 20 mA range: 2000 + 80 x p
};

// The encoding of a type code of the range-code record (input 1 to 6, output
// 1 to 5); a code outside the list counts as a percent type.
PointScale input_scale(int code);
PointScale output_scale(int code);

// The stored point of a percentage, halves to even.
qint32 encode_percent(double percent, PointScale scale);
// The percentage a stored point stands for.
double decode_point(qint32 point, PointScale scale);
// The percentage as a cell shows it: two decimals, halves away from zero.
QString point_text(qint32 point, PointScale scale);

// Which encodings the current-type flags of a side name (normally one).
struct FlaggedScales {
    bool percent = false;
    bool zeroToFive = false;
    bool fourToTwenty = false;
};
FlaggedScales flagged_input_scales(const std::array<bool, 6>& flags);
FlaggedScales flagged_output_scales(const std::array<bool, 5>& flags);

// A stored point re-encoded from the flagged encodings to `to`, so that its
// percentage stays: the two other encodings are tested in a fixed order, the
// second working on the result of the first, each result rounded halves to
// even. Nothing flagged, or the same encoding, leaves the point as it is.
qint32 reencode_point(qint32 point, const FlaggedScales& from, PointScale to);

// The text of the locked column of row 0 to 32: row x 100 / 32 cut, not
// rounded, to two decimals ("0.00", "3.12", ..., "100.00").
QString fixed_percent_text(int row);

// The order in which a column's cells are checked when one of them loses the
// focus: the row numbers in the order of their texts.
extern const std::array<int, 33> kCellCheckOrder;

// One cell's entry as the check leaves it.
struct CurveCellCheck {
    enum class Outcome { Accepted, NotANumber, OutOfRange };
    Outcome outcome = Outcome::Accepted;
    double percent = 0; // what stands: the entry, or 0 after a rejection
    qint32 point = 0;   // the stored point of it
    QString text;       // what the cell shows: "##0.#0"
};

// Checks one cell's text: empty or a lone "-" is 0 without a message; a text
// that is no number (read with "." or ",") and a number beyond +/- 105 are
// rejected and become 0.
CurveCellCheck evaluate_curve_cell(const QString& text, PointScale scale);

// Where a standard side of the curve chooser stands, by the first and last
// stored points and the range word: an index into kInputTypes / kOutputTypes.
// The current tests differ from the standard-range window's: an input whose
// first point is 0 is 0..20 mA, an output whose first point is exactly 2000
// is 4..20 mA.
struct CurveTypes {
    int input = 0;
    int output = 0;
};
CurveTypes recognise_curve_types(qint32 rangeWord, qint32 in0, qint32 in32, qint32 out0,
                                 qint32 out32);

// The range word and the range-code record of a curve editor's selection:
// g_config_word and g_table_params elements 0 to 2. A side without a
// selection keeps its element and adds no bits.
void store_curve_range_code(std::optional<int> inputIndex, std::optional<int> outputIndex);

// The ranges of a curve editor's scroll bar: the overhang of the design size
// over the window (twips), at least 50; the large step a fifth, the small one
// a fiftieth of it, halves to even.
struct ScrollRange {
    int max = 50;
    int large = 10;
    int small = 1;
};
ScrollRange curve_scroll_range(int designTwips, int windowTwips);

// Where a curve editor's bars go for a window size (twips): the horizontal
// bar along the bottom, the vertical one along the right edge, each shown
// only while the window is smaller than designed in its direction.
struct CurveBars {
    bool hVisible = false;
    bool vVisible = false;
    int hWidth = 0;  // the horizontal bar's width
    int vHeight = 0; // the vertical bar's height
    ScrollRange h;
    ScrollRange v;
};
CurveBars curve_bars(const CurveEditorLayout& layout, int windowWidth, int windowHeight);
