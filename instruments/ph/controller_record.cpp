/*
 * Translates between the window's values, keyed by parameter number, and the flat parameter block
 * of a curve table file. One table, kRecord, drives both directions and the check, so they cannot
 * disagree about which element is which. The conversions test no bounds and fill gaps with 0;
 * record_refusal() is what tells a short or unfitting block from a good one, and it has to see the
 * block before record_to_values() for its answer to be of use.
 */
#include "instruments/ph/controller_record.h"

#include "common/texts.h"
#include "instruments/ph/controller_fields.h"
#include "instruments/ph/controller_params.h"

#include <QStringList>

namespace v6172 {

namespace {

// Where an element of the record comes from: a parameter, or one half of a
// packed range.
struct RecordElement {
    // Index in the file's block. The numbers are part of the file format: changing one makes
    // existing files read differently.
    int element;
    int param;
    // Min or Max for a packed range, whose parameter then stands in two rows; None takes the value
    // whole.
    Half half;
};

// 49 whole values and three ranges of two halves make the 55 elements. Parameter 74, for example,
// supplies elements 35 (minimum) and 36 (maximum).
constexpr RecordElement kRecord[] = {
    {0, 19, Half::None},  {1, 20, Half::None},  {2, 81, Half::None},  {3, 82, Half::None},
    {4, 66, Half::None},  {5, 18, Half::None},  {6, 89, Half::None},  {7, 2, Half::None},
    {8, 3, Half::None},   {9, 41, Half::None},  {10, 42, Half::None}, {11, 43, Half::None},
    {12, 44, Half::None}, {13, 85, Half::None}, {14, 86, Half::None}, {15, 87, Half::None},
    {16, 88, Half::None}, {17, 90, Half::None}, {18, 91, Half::None}, {19, 92, Half::None},
    {20, 36, Half::None}, {21, 52, Half::None}, {22, 37, Half::None}, {23, 38, Half::None},
    {24, 96, Half::None}, {25, 25, Half::None}, {26, 69, Half::None}, {27, 23, Half::None},
    {28, 21, Half::None}, {29, 26, Half::None}, {30, 70, Half::None}, {31, 24, Half::None},
    {32, 22, Half::None}, {33, 93, Half::None}, {34, 94, Half::None}, {35, 74, Half::Min},
    {36, 74, Half::Max},  {37, 75, Half::Min},  {38, 75, Half::Max},  {39, 27, Half::None},
    {40, 28, Half::None}, {41, 83, Half::None}, {42, 84, Half::None}, {43, 35, Half::None},
    {44, 51, Half::None}, {45, 31, Half::None}, {46, 32, Half::None}, {47, 29, Half::None},
    {48, 30, Half::None}, {49, 76, Half::Min},  {50, 76, Half::Max},  {51, 33, Half::None},
    {52, 71, Half::None}, {53, 34, Half::None}, {54, 72, Half::None},
};

static_assert(std::size(kRecord) == kRecordElements);

// Both param and half must match, because the two halves of a range share their parameter number.
// A null result sends bounds_of() to its own list.
const Field* field_of(const RecordElement& e) {
    for (const Field& f : fields())
        if (f.param == e.param && f.half == e.half)
            return &f;
    return nullptr;
}

// Both ends are allowed values. They are 64 bits wide, as is the value compared with them.
struct Bounds {
    qint64 low;
    qint64 high;
    QString name;
};

// simplified() goes first: it strips the blanks at the end, so that a colon before them becomes
// the last character and can be cut.
QString caption_name(const char* caption) {
    QString name = QString::fromUtf8(caption).simplified();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

Bounds bounds_of(const RecordElement& e) {
    if (const Field* f = field_of(e))
        return {scaled_low(*f), scaled_high(*f), caption_name(f->caption)};
    // Reached by parameters without an entry field. The default answers with the bounds and name
    // of flag word 2 for whatever is left, so a new record parameter needs a field or a case of
    // its own.
    switch (e.param) {
    // The bounds cover both readings of a 16-bit word: 0xFFFF is accepted as 65535 and as -1.
    case kSensorParam: // read as a signed word, kept whatever its code
        return {-32768, 0xFFFF, QStringLiteral("Sensortyp")};
    case kFlags1Param:
        return {0, 0xFFFF, lang(QStringLiteral("Flagwort 1"), QStringLiteral("Flag word 1"))};
    default:
        return {0, 0x7FFFF, lang(QStringLiteral("Flagwort 2"), QStringLiteral("Flag word 2"))};
    }
}

} // namespace

// A parameter absent from `values` is written as 0. A span shorter than 55 gets only the elements
// that fit, and in a longer one the elements from 55 on are left untouched.
void values_to_record(const Values& values, std::span<qint32> params) {
    for (const RecordElement& e : kRecord) {
        const auto it = values.find(e.param);
        const qint32 v = it == values.end() ? 0 : it->second;
        // A packed range is looked up once for each half: 0xFC1803E8 under 74 puts -1000 into
        // element 35 and 1000 into element 36.
        qint32 element = v;
        if (e.half == Half::Min)
            element = unpack_range(v).min;
        else if (e.half == Half::Max)
            element = unpack_range(v).max;
        if (e.element < static_cast<int>(params.size()))
            params[static_cast<size_t>(e.element)] = element;
    }
}

// The result holds all 52 parameters whatever the length of the block, with 0 for missing
// elements.
Values record_to_values(std::span<const qint32> params) {
    Values values;
    // The halves arrive as separate elements, so they are gathered here and packed once the loop
    // has seen both.
    std::map<int, Range> ranges;
    for (const RecordElement& e : kRecord) {
        const qint32 v = e.element < static_cast<int>(params.size())
                             ? params[static_cast<size_t>(e.element)]
                             : 0;
        if (e.half == Half::Min)
            ranges[e.param].min = v;
        else if (e.half == Half::Max)
            ranges[e.param].max = v;
        else
            values[e.param] = v;
    }
    for (const auto& [param, range] : ranges)
        values[param] = pack_range(range.min, range.max);
    return values;
}

// Goes through the elements in order and reports the first that fails. With a count of 20,
// elements 0 to 19 are tested and element 20 is named as missing.
std::optional<QString> record_refusal(std::span<const qint32> params, int count) {
    for (const RecordElement& e : kRecord) {
        const Bounds b = bounds_of(e);
        // This test must stay ahead of the access to params below. Both limits are needed, since
        // `count` may be smaller than the span that carries the block.
        if (e.element >= count || e.element >= static_cast<int>(params.size()))
            return lang(QStringLiteral("Die Datei enthält keine V6172-Parameter: Element %1 "
                                       "(%2) fehlt."),
                        QStringLiteral("The file holds no V6172 parameters: element %1 (%2) "
                                       "is missing."))
                .arg(e.element)
                .arg(b.name);
        const qint64 v = params[static_cast<size_t>(e.element)];
        // Each arg() fills the lowest placeholder still open, so the chain has to follow the order
        // element, name, value, low, high.
        if (v < b.low || v > b.high)
            return lang(QStringLiteral("Die Datei passt nicht zum V6172: Element %1 (%2) ist "
                                       "%3, erlaubt sind %4 bis %5."),
                        QStringLiteral("The file does not fit the V6172: element %1 (%2) is "
                                       "%3, allowed are %4 to %5."))
                .arg(e.element)
                .arg(b.name)
                .arg(v)
                .arg(b.low)
                .arg(b.high);
    }
    return std::nullopt;
}

} // namespace v6172
