#pragma once

#include <QtGlobal>

// Where the pH/rH meters keep their values: the older V5294 and the newer
// V6294 with its variant V6549.

namespace meter_words_5294 {
constexpr int kIdentity = 0;
constexpr qint32 kType = 0x5294;
constexpr int kFlags = 1;
constexpr int kManualTemperature = 2; // 0.1 °C
// The limits of pH mode (pH x 100) and of mV mode (mV).
constexpr int kLimitPh1 = 3;
constexpr int kLimitPh2 = 4;
constexpr int kLimitMv1 = 5;
constexpr int kLimitMv2 = 6;
constexpr int kFirmware = 20;

// Converter values that the calibration steps capture.
constexpr int kPt100Zero = 7;
constexpr int kPt100Full = 8;
constexpr int kMinus1000mV = 11;
constexpr int kZeroMv = 12;
constexpr int kPlus1000mV = 13;
constexpr int kMinus518mV = 14;
constexpr int kPlus518mV = 16;
// The setup values that the calibration resets.
constexpr int kPh7 = 17;
constexpr int kMvPerPh = 18;
constexpr int kIsotherm = 19;

// Bits of the flags word; every other bit is kept as read.
constexpr int kMillivoltBit = 0;         // clear: pH
constexpr int kManualTemperatureBit = 5; // clear: Pt100
constexpr int kOutput4To20mABit = 6;     // clear: 0...20 mA
constexpr int kOutputSpan2To12PhBit = 7; // clear: 0...14 pH
} // namespace meter_words_5294

namespace meter_words_6294 {
constexpr int kIdentity = 0; // also the personality
constexpr qint32 kType6294 = 0x6294;
constexpr qint32 kType6549 = 0x6549;
constexpr int kConfig = 1;
constexpr int kLimit1 = 10;
constexpr int kLimit2 = 11;
constexpr int kHysteresis1 = 12; // preset by the instrument, never written here
constexpr int kHysteresis2 = 13;
constexpr int kOutputMin = 21; // mA x 100
constexpr int kOutputMax = 22;
constexpr int kFirmware = 24;
constexpr int kOptions = 39;
constexpr int kManualTemperature = 129; // 0.1 °C
constexpr int kSerial = 132;
constexpr int kPhMin = 144; // pH x 100, whole pH values
constexpr int kPhMax = 145;
constexpr int kMvMin = 148;
constexpr int kMvMax = 149;

// Converter values that the calibration steps capture.
constexpr int kPt100Zero = 4;
constexpr int kPt100Full = 8;
constexpr int kMinus1000mV = 139;
constexpr int kZeroMv = 140;
constexpr int kPlus1000mV = 141;

// Bits of the option word; every other bit is kept as read.
constexpr int kLimitContactsBit = 0;
constexpr int kUsbBit = 1;
constexpr int kModbusBit = 2;
constexpr int kManualTemperatureBit = 7; // clear: Pt100
constexpr int kPhBit = 8;                // clear: mV
// Bit of the configuration word.
constexpr int kExternalConverterBit = 14;
} // namespace meter_words_6294
