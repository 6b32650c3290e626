#pragma once

#include "instruments/calibration/calibration_values.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <optional>

// The arithmetic and word map of the V5307/V5376 factory calibration (also
// the V5768's, with its conductive and its inductive probe), apart from its
// window.
namespace conductivity_words_5307 {
constexpr int kIdentity = 0;
constexpr int kConfig = 1;
constexpr int kProbeFactor = 5; // x 1000
constexpr int kPt100Zero = 7;   // AD value at 0 °C
constexpr int kPt100Full = 8;   // AD value at 100 °C
constexpr int kSecondMinimum = 29;
constexpr int kKFactor = 40; // x 1 000 000

constexpr qint32 kType5307 = 0x5307;
constexpr qint32 kType5376 = 0x5376;
constexpr qint32 kType5768 = 0x5768;

constexpr int kInductiveBit = 8; // of the configuration word of a V5768
constexpr int kConductiveBase = 9;
constexpr int kInductiveBase = 38;
} // namespace conductivity_words_5307

// The word whose AD value the opening shows first, the stage words follow it:
// an inductive V5768 keeps its AD values from word 38 on, every other
// instrument from word 9.
int ad_base_word(qint32 identity, qint32 config);

// A V5768 switched to the inductive probe has bit 8 set and its range bits 0
// to 3 cleared; switched back, only bit 8 is cleared.
qint32 probe_config(qint32 config, bool inductive);

// The factory defaults of an instrument whose probe factor (word 5) lies
// outside 0.5 to 1.5, that is erased or never set: (word, value) in the order
// written.
bool needs_factory_defaults(qint32 probeFactor);
const QList<QPair<int, qint32>>& factory_defaults();

// The linearisation correction (K factor) of the V5307: the word holds the
// factor x 1 000 000; 0.015584 is the Pt100's. The box accepts what one
// signed 16-bit word holds, so what is sent reads back.
constexpr qint32 kKFactorPt100 = 15584;
constexpr double kKFactorLow = -0.032768;
constexpr double kKFactorHigh = 0.032767;
// The word of a typed factor (halves to even); nothing outside the bounds.
std::optional<qint32> k_factor_word(double factor);
// "0.015584": six decimals.
QString k_factor_text(qint32 word);
// The factor a word read at opening stands for: an erased word (-1) is the
// Pt100's.
qint32 k_factor_at_opening(qint32 word);

// One capture step of the input: its command, the words the instrument
// stores it in and the button's captions with either probe.
struct RangeCapture5307 {
    const char* button;    // "But_20uS"
    const char* box;       // "Txt_20uS": full-scale value of the first stage
    const char* secondBox; // "Txt_20uS100": full-scale value of the second stage
    const char* command;   // "A1"
    int word;              // first stage, conductive probe
    int secondWord;        // second stage, conductive probe
    int inductiveWord;     // the V5768's inductive probe
    const char* caption;   // conductive
    const char* captionInductive;
    qint32 demoAtOpening; // the demo value of the box's read at opening
};
const QList<RangeCapture5307>& range_captures_5307();

// The minimum step "A0" fills the minimum boxes: box i (0 to 9) from word
// 9 + 2i with the conductive probe, boxes 12 to 15 from words 38, 40, 42 and
// 44 with the inductive one.
constexpr int kConductiveMinimumBoxes = 10;
constexpr int kFirstInductiveMinimumBox = 12;
constexpr int kInductiveRanges = 4;
int conductive_minimum_word(int box);
int inductive_minimum_word(int box);

// The three output rows: index 0 and 2 calibrate the conductivity output, 1
// the temperature output. Each drives its output with N and N + D and sends
// the codes for 0 mA and 20 mA with the same two commands.
struct OutputRow5307 {
    int index;
    const char* lowCommand;
    const char* highCommand;
    qint32 n;
    qint32 d;
    const char* lowCaption;
    const char* highCaption;
    OutputSetPoints setPoints() const { return {n, n + d}; }
};
const QList<OutputRow5307>& output_rows_5307();
constexpr double kLowTarget5307 = 0.0;
constexpr double kHighTarget5307 = 20.0;
