#pragma once

#include <QList>
#include <QtGlobal>

// What a device-data read-out window reads, in order: the three display
// generations differ only in their words, widths and demo values.

// Where a read value goes.
enum class ReadoutTarget {
    ConfigWord,
    Gain,
    Zero,
    OutputMin, // value / 100, mA
    OutputMax,
    Limit1,
    Limit2,
    Hysteresis1,
    Hysteresis2,
    Firmware,
    BusAddress,
    Filter,
    ResponseTime,
    OutputDisplayStart,
    OutputDisplayEnd,
    FrequencyFullScale,
};

// How a read value is bounded before it is stored.
enum class ReadoutBound {
    None,
    BusAddress, // 1 to 127, clamped
    Power,      // 1 to 64, else 4
    FullScale,  // 1 to 1000, clamped
};

struct ReadoutStep {
    int word = 0;
    bool wide = false; // 32-bit read
    qint32 demo = 0;
    ReadoutTarget target = ReadoutTarget::ConfigWord;
    ReadoutBound bound = ReadoutBound::None;
    int progress = 0; // the bar after the step
    // The response time sits in the bus-address word on firmware 0x107.
    bool responseWordByFirmware = false;
};

struct ReadoutPlan {
    QList<ReadoutStep> steps;
    bool wideTable = false; // 32-bit table points
    int tableInWord = 62;
    int tableOutWord = 95;
};

const ReadoutPlan& readout_plan_6281();
const ReadoutPlan& readout_plan_5281();
const ReadoutPlan& readout_plan_5173();

// The demo value of table point i (both tables).
constexpr qint32 readout_table_demo(int point) {
    return 300 * point;
}

// The word a step reads on a firmware.
int readout_word(const ReadoutStep& step, qint32 firmware);

// The value a step stores.
qint32 readout_bounded(ReadoutBound bound, qint32 value);
