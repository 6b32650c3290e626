#pragma once

#include "support/calibration_fixture.h"

#include "common/prompts.h"

// What a calibration window says when the two readings of an output row give
// no codes.
inline constexpr const char* kEqualReadingsText =
    "Die beiden Messwerte sind gleich, daraus lässt sich kein Ausgangscode berechnen. Es wurde "
    "nichts gesendet.";
inline constexpr const char* kCodeOutOfRangeText =
    "Aus diesen Messwerten ergibt sich ein Ausgangscode außerhalb von 0 bis 65535. Es wurde "
    "nichts gesendet.";

// The calibration window tests with the checks that windows sharing an
// output row or a type frame make alike.
class CalibrationChecksTest : public CalibrationWindowTest {
protected:
    // The controls of one output row.
    struct OutputRowNames {
        const char* lowButton;
        const char* lowBox;
        const char* highButton;
        const char* highBox;
    };
    // Takes the row through a low and a high reading that give no codes:
    // nothing is sent after the high reading, and a box titled
    // "Falscheingabe" says `message`.
    void expect_no_codes(QWidget* w, const OutputRowNames& row, const char* low, const char* high,
                         const char* message);

    // Clicks a type option while the instrument holds another type and
    // answers the factory-reset question with `answer`: word 0 is read and
    // written with `type`, "TD" follows where `resets`, the question is asked
    // once and the option stays chosen.
    void expect_type_change(QWidget* w, const char* option, qint32 type, PromptAnswer answer,
                            bool resets);
    // Clicks the option of the type the instrument already holds: word 0 is
    // read, and nothing is written or asked.
    void expect_type_kept(QWidget* w, const char* option);
};
