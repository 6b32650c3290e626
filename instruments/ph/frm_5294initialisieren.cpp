/*
 * Calibrates the V5294's inputs and current output. steps_5294() describes the seven input steps
 * and the base class receives them at construction; build() places them by their index and adds
 * two pairs of output buttons with reading boxes. load() then reads the steps, offers to reset the
 * setup values and starts the chain, in that order. The Step constants, the step list and the grid
 * positions depend on one another and have to be changed together.
 */
#include "instruments/ph/frm_5294initialisieren.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/prompts.h"
#include "instruments/ph/meter_values.h"
#include "instruments/ph/meter_words.h"
#include "link/program_run.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The steps in chain order.
enum Step { kMinus1000, kZero, kPlus1000, kPlus518, kMinus518, kPt100Zero0, kPt100Full100 };

// The position in this list is the step's index, so it must match the Step enum: the fourth entry
// is kPlus518 and the fifth kMinus518. The codes do not follow that order, A4 stands before A3.
// 518.26 mV is the voltage of an ideal pH electrode 7 pH from its zero at pH 7 and 100 °C, about
// 74.04 mV per pH; it is positive towards 0 pH and negative towards 14 pH.
QList<CaptureStep> steps_5294() {
    return {
        {"But_n1000mV", "-1000mV", "Txt_n1000mV", "A0", meter_words_5294::kMinus1000mV, 101, 534},
        {"But_0mV", "0mV", "Txt_0mV", "A1", meter_words_5294::kZeroMv, 7560, 543},
        {"But_p1000mV", "+1000mV", "Txt_p1000mV", "A2", meter_words_5294::kPlus1000mV, 15788,
         15567},
        {"But_p518mV", "+518.26mV  (0pH/100C)", "Txt_p518mV", "A4", meter_words_5294::kPlus518mV,
         11123, 7654},
        {"But_n518mV", "-518.26mV  (14pH/100C)", "Txt_n518mV", "A3", meter_words_5294::kMinus518mV,
         3567, 765},
        {"But_temp0", "Pt-100 0C", "Txt_temp0", "A5", meter_words_5294::kPt100Zero, 322, 345},
        {"But_temp100", "Pt-100 100C", "Txt_temp100", "A6", meter_words_5294::kPt100Full, 15688,
         15533},
    };
}

// The two pairs of drive codes of the current output (elements 0 and 2).
struct OutputPair {
    // Goes into the control names and also decides the grid columns, so it is 0 or 2 and not a
    // running number.
    int index;
    const char* lowCaption;
    const char* highCaption;
    // The values for the low and the high button of this pair, in that order.
    OutputSetPoints setPoints;
};
constexpr OutputPair kPairs[] = {
    {0, "3.5 mA", "18.5mA", {1500, 3500}},
    {2, "1.0 mA", "9.5 mA", {1150, 2350}},
};

} // namespace

// The base class holds the steps before assemble() is called, as a base is initialised ahead of
// the constructor body.
Frm_5294Initialisieren::Frm_5294Initialisieren(QWidget* owner)
    : MeterCalibrationWindow(owner, QStringLiteral("Frm_5294Initialisieren"),
                             {"Konfiguration der Hardware: V5294", "Hardware configuration: V5294"},
                             steps_5294()) {
    assemble({.offsetTwips = 600, .sizeTwips = {6120, 7785}});
}

void Frm_5294Initialisieren::build() {
    // In the grid below, the entries use columns 0 and 2, so a step can take two columns. The Step
    // constants are indices into steps_5294().
    QLabel* heading = input_heading(ui);
    // The mV steps in three rows, the negative and positive ones side by
    // side; the Pt100 row below them.
    QGridLayout* steps = make_step_grid({{kMinus1000, 0, 0},
                                         {kMinus518, 0, 2},
                                         {kZero, 1, 0},
                                         {kPlus1000, 2, 0},
                                         {kPlus518, 2, 2},
                                         {kPt100Zero0, 3, 0},
                                         {kPt100Full100, 3, 2}});

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QLayout* outputs = build_outputs();
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung Löschen");
    auto* end = new QHBoxLayout;
    lay_out_end_buttons(end);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(heading);
    layout->addLayout(steps);
    layout->addWidget(line);
    layout->addLayout(outputs);
    layout->addStretch();
    layout->addLayout(end);
}

// Returns a layout without a parent; it gets its owner when build() adds it to the window's
// layout.
QLayout* Frm_5294Initialisieren::build_outputs() {
    auto* column = new QVBoxLayout;
    column->addWidget(ui->label(QStringLiteral("Lbl_Stromausgang"), "Stromausgang Kalibrieren:"));
    const char* steps[] = {
        "1. Eichen Minimum anklicken",
        "2. Messwert auf mA-Meter ablesen, ins Fenster eintragen und TAB Taste drücken",
        "3. Eichen Maximum anklicken",
        "4. Messwert auf mA-Meter ablesen, ins Fenster eintragen und TAB Taste drücken",
    };
    // The bound must equal the number of texts in `steps`. The names count from 1, Label1 to
    // Label4.
    for (int i = 0; i < 4; ++i) {
        column->addWidget(wrapped(ui->label(QStringLiteral("Label%1").arg(i + 1), steps[i])));
    }

    // Rows 0 and 2 hold the instructions across four columns; the low buttons and boxes go into
    // row 1, the high ones into row 3.
    auto* grid = new QGridLayout;
    grid->addWidget(ui->label(QStringLiteral("Lbl_mAmin"),
                              "Messwert Minimum mA eingeben und TAB-Taste drücken"),
                    0, 0, 1, 4);
    grid->addWidget(ui->label(QStringLiteral("Lbl_maxmA"),
                              "Messwert Maximum mA eingeben und TAB - Taste drücken"),
                    2, 0, 1, 4);
    // Remembers the low button of the first pair, 3.5 mA, for set_after_steps() below.
    QPushButton* firstOutput = nullptr;
    for (const OutputPair& pair : kPairs) {
        // Captures `pair` by reference, which is sound because the lambda is used only within this
        // pass of the loop.
        const auto name = [&pair](const char* array) {
            return Controls::element(QString::fromUtf8(array), pair.index);
        };
        QPushButton* low = ui->button(name("But_Eichen_mAmin"), pair.lowCaption);
        QPushButton* high = ui->button(name("But_Eichen_mAmax"), pair.highCaption);
        QLineEdit* lowBox = ui->field(name("Txt_0mA"));
        QLineEdit* highBox = ui->field(name("Txt_20mA"));
        // Element 0 fills columns 0 and 1, element 2 fills columns 2 and 3.
        const int column0 = pair.index == 0 ? 0 : 2;
        grid->addWidget(low, 1, column0);
        grid->addWidget(lowBox, 1, column0 + 1);
        grid->addWidget(high, 3, column0);
        grid->addWidget(highBox, 3, column0 + 1);
        if (!firstOutput)
            firstOutput = low;
        // Copied so that the lambda handed over below carries its own set points and does not
        // depend on the loop variable. The set points are all that differs between the two rows:
        // commands, targets and rules are the same.
        const OutputSetPoints points = pair.setPoints;
        add_output_row(low, lowBox, high, highBox,
                       {.lowCommand = QStringLiteral("A7"),
                        .highCommand = QStringLiteral("A8"),
                        .setPoints = [points] { return points; },
                        .lowTarget = 0.0,
                        .highTarget = 20.0,
                        .lowRule = current_reading_rule(20.0, 5.0),
                        .highRule = current_reading_rule(20.0, 15.0)});
    }
    // The empty column 4 takes the spare width, so the buttons and boxes stay together at the
    // left.
    grid->setColumnStretch(4, 1);
    set_after_steps(firstOutput);
    column->addLayout(grid);
    return column;
}

// The offer comes before start_chain(), so a reset is written before the chain starts. Declining
// it skips only the reset; the chain starts either way.
void Frm_5294Initialisieren::load() {
    read_steps_at_opening();
    offer_setup_reset();
    start_chain();
}

void Frm_5294Initialisieren::offer_setup_reset() {
    const PromptAnswer answer =
        prompts().message(QStringLiteral("Setupwerte rücksetzen?"),
                          QStringLiteral("Bereich, Handtemperatur, Grenzwerte, pH7, mV/pH und "
                                         "Isothermenschnittpunkt rücksetzen?"),
                          PromptIcon::None, PromptButtons::YesNo);
    // Any answer but Yes leaves the instrument's setup values as they are.
    if (answer != PromptAnswer::Yes)
        return;
    // unlock() has to precede the first write and finish() follows the last. The words and their
    // order come from setup_reset_5294().
    ProgramRun run;
    run.unlock();
    for (const SetupWord& w : setup_reset_5294())
        run.write(w.word, w.value);
    run.finish();
}
