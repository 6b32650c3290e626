#pragma once

#include <QtGlobal>
#include <iterator>

// The parameter words of the V5537 isolating transducer. All are 16-bit,
// read signed with read_word and written with write_word; programming is
// opened with "T8" and the write-unlock word and closed with "T7" and 0.
namespace v5537 {

constexpr qint32 kTypeCode = 0x5537;

// The instrument's time to take the unlock before the first write.
constexpr int kUnlockPauseMs = 500;

// One row per word: what it holds and the bounds a window shows it within.
struct WordEntry {
    int word;
    const char* content;
    qint32 low;
    qint32 high;
};

enum Word : int {
    kIdentity = 0,        // the type code, written back by every programming run
    kZero100C = 1,        // calibration points: raw converter values the
    kGain100C = 2,        // instrument stores on its capture commands
    kZero300C = 3,        //
    kGain300C = 4,        //
    kZero1V = 5,          //
    kGain1V = 6,          //
    kZero10V = 7,         //
    kGain10V = 8,         //
    kZero20mA = 9,        //
    kGain20mA = 10,       //
    kRangeStart = 11,     // 0 to 10000 = 0 to 100 % of the input full scale
    kRangeEnd = 12,       //
    kFrequency1Zero = 13, // output parts (one per Hz) with switch 5 off
    kFrequency1Gain = 14, //
    kFrequency2Zero = 15, // the same with switch 5 on
    kFrequency2Gain = 16, //
    kInputSetting = 17,   // 0: 0 to 20 mA, 1: 0 to 1 V, 2: 0 to 10 V
};

inline constexpr WordEntry kWords[] = {
    {kIdentity, "type code 0x5537", kTypeCode, kTypeCode},
    {kZero100C, "zero 0 to 100 °C (A6)", 0, 4096},
    {kGain100C, "gain 0 to 100 °C (A7)", 0, 4096},
    {kZero300C, "zero 0 to 300 °C (A8)", 0, 4096},
    {kGain300C, "gain 0 to 300 °C (A9)", 0, 4096},
    {kZero1V, "zero 0 to 1 V (A2)", 0, 4096},
    {kGain1V, "gain 0 to 1 V (A3)", 0, 4096},
    {kZero10V, "zero 0 to 10 V (A4)", 0, 4096},
    {kGain10V, "gain 0 to 10 V (A5)", 0, 4096},
    {kZero20mA, "zero 0 to 20 mA (A0)", 0, 4096},
    {kGain20mA, "gain 0 to 20 mA (A1)", 0, 4096},
    {kRangeStart, "linear range start", 0, 10000},
    {kRangeEnd, "linear range end", 0, 10000},
    {kFrequency1Zero, "F-Out_1 at the range start", 0, 8000},
    {kFrequency1Gain, "F-Out_1 at the range end", 0, 8000},
    {kFrequency2Zero, "F-Out_2 at the range start", 0, 8000},
    {kFrequency2Gain, "F-Out_2 at the range end", 0, 8000},
    {kInputSetting, "input setting", 0, 2},
};

static_assert(
    [] {
        for (int i = 0; i < static_cast<int>(std::size(kWords)); ++i)
            if (kWords[i].word != i)
                return false;
        return true;
    }(),
    "one row per word, in word order");

constexpr const WordEntry& word_entry(int word) {
    return kWords[word];
}

// The output frequencies' defaults at the range end, by switch 5.
constexpr qint32 kFrequency1Default = 2000;
constexpr qint32 kFrequency2Default = 1000;

} // namespace v5537
