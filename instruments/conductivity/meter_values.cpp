/*
 * Builds, arranges, loads and programs the entry fields that two conductivity meters have in
 * common, and fills the shared limit context for their contact dialog. make_meter_values creates
 * the controls, and layout then places them in a grid. load and program both take a Words table of
 * addresses, so one set of fields serves instruments with different word maps. Loading clamps
 * integer words and divides them into display numbers, while programming takes a word back from
 * each field. read_contact_limits uses no MeterValues and needs both limit addresses in
 * shared().limits beforehand.
 */
#include "instruments/conductivity/meter_values.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/shared.h"
#include "instruments/settings/settings_fields.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

// Bounds and default are in display units. Factor 100 fits the two decimals, so 2.25 stands for
// word 225 and the upper bound 8.00 for word 800, the same range to which load clamps.
SettingsField::Rule slope_rule() {
    return {.low = 0.0,
            .high = 8.0,
            .fallback = 2.25,
            .decimals = 2,
            .factor = 100,
            .lowText = QStringLiteral("0.00"),
            .highText = QStringLiteral("8.00"),
            .above = {"Die eingegebene Temperatursteilheit ist zu hoch, sie wird angepasst!",
                      "The temperature slope is out of range from the upper limit, it will be "
                      "corrected!"},
            .below = {"Die eingegebene Temperatursteilheit ist zu tief, sie wird angepasst!",
                      "The temperature slope is out of range from the lower limit, it will be "
                      "corrected!"}};
}

// Three decimals go with factor 1000: 0.500 to 1.500 stands for words 500 to 1500, which is also
// the clamp range in load.
SettingsField::Rule probe_factor_rule() {
    return {.low = 0.5,
            .high = 1.5,
            .fallback = 1.0,
            .decimals = 3,
            .factor = 1000,
            .lowText = QStringLiteral("0.500"),
            .highText = QStringLiteral("1.500"),
            .above = {"Der eingegebene Sondenfaktor ist zu gross, er wird angepasst!",
                      "The cell factor ist out of range from the upper limit, it will be "
                      "corrected!"},
            .below = {"Der eingegebene Sondenfaktor ist zu klein, er wird angepasst!",
                      "The cell factor ist out of range from the lower limit, it will be "
                      "corrected!"}};
}

FieldRow make_slope_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Steilheit"), {"Steilheit %/°C", "Slope %/°C"},
                          QStringLiteral("Txt_Steilheit"), slope_rule());
}

FieldRow make_probe_factor_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Cell"), {"Sondenfaktor", "Cell facor"},
                          QStringLiteral("Txt_Sondenfaktor"), probe_factor_rule());
}

MeterValues make_meter_values(Controls* ui, SettingsField::Bound limitLow) {
    MeterValues v;
    v.temperature = make_temperature_row(ui);
    v.slope = make_slope_row(ui);
    v.probeFactor = make_probe_factor_row(ui);
    v.output = ui->frame(QStringLiteral("Fra_Stromausgangneu"), {"Stromausgang", "Current output"});
    v.minimum = make_field_row(ui, QStringLiteral("Lbl_Imin"), "min", QStringLiteral("Txt_Imin"),
                               current_rule(0.0, 21.0, 0.0, QStringLiteral("21.0")));
    v.maximum = make_field_row(ui, QStringLiteral("Lbl_Imax"), "max", QStringLiteral("Txt_Imax"),
                               current_rule(0.0, 21.0, 20.0, QStringLiteral("21.0")));
    // Constructed with the frame as parent, the grid becomes the frame's own layout, so both
    // current rows move and hide together with it.
    auto* grid = new QGridLayout(v.output);
    v.minimum.add_to(grid, 0);
    v.maximum.add_to(grid, 1);
    v.limitCaption = ui->label(QStringLiteral("Lbl_Limitieren"),
                               {"Stromausgang begrenzen, bei Werten grösser als:",
                                "Limit current output, when value larger than:"});
    wrapped(v.limitCaption);
    // limitLow is moved into the rule and must not be used after this. The row's label carries the
    // unit, so layout places it to the right of the field instead of calling add_to.
    v.limit = make_field_row(ui, QStringLiteral("Lbl_Einheit"), "mA", QStringLiteral("Txt_ILimit"),
                             current_rule(std::move(limitLow), 22.0, 20.0, QStringLiteral("22.0")));
    v.firmware = ui->label(QStringLiteral("Lbl_Firmware"));
    return v;
}

// The grid is returned without a parent; the caller has to install it in a widget or add it to
// another layout.
QGridLayout* MeterValues::layout(QWidget* sharesOutputPlace) const {
    auto* grid = new QGridLayout;
    temperature.add_to(grid, 0);
    grid->addWidget(temperature.pt100, 0, 2);
    slope.add_to(grid, 1);
    probeFactor.add_to(grid, 2);
    // Rows 0 to 2 are fixed and the rest count on from here: the output frame lands in row 3, or
    // in row 4 when sharesOutputPlace takes row 3.
    int row = 3;
    if (sharesOutputPlace)
        grid->addWidget(sharesOutputPlace, row++, 0, 1, 3);
    grid->addWidget(output, row++, 0, 1, 3);
    grid->addWidget(limitCaption, row++, 0, 1, 3);
    // row is not advanced here because the unit label on the next line belongs in the same row.
    grid->addWidget(limit.text, row, 1);
    grid->addWidget(limit.label, row++, 2);
    grid->addWidget(firmware, row++, 0, 1, 3);
    // row is now one past the firmware label; stretching this empty row takes up spare height and
    // keeps the values together at the top.
    grid->setRowStretch(row, 1);
    return grid;
}

// Each word is clamped before it is scaled, so a limit word of 2500 becomes 2200 and reaches its
// field as 22.0. The divisors must match the factors of the field rules.
void MeterValues::load(LoadReads& reads, const Words& words) const {
    temperature.field->load(loaded_temperature(reads.read(words.temperature, 250)));
    slope.field->load(loaded_value(reads.read(words.slope, 225), 0, 800, 100.0));
    probeFactor.field->load(loaded_value(reads.read(words.probeFactor, 1010), 500, 1500, 1000.0));
    limit.field->load(loaded_value(reads.read(words.limit, 2000), 0, 2200, 100.0));
    minimum.field->load(loaded_value(reads.read(words.minimum, 400), 0, 2100, 100.0));
    maximum.field->load(loaded_value(reads.read(words.maximum, 2000), 0, 2100, 100.0));
}

// Only writes the six words; unlocking, locking and finishing the run stay with the caller. The
// Words table must be the one used for load, or values end up in other words.
void MeterValues::program(ProgramRun& run, const Words& words) const {
    run.write(words.temperature, temperature.field->word());
    run.write(words.slope, slope.field->word());
    run.write(words.probeFactor, probeFactor.field->word());
    run.write(words.limit, limit.field->word());
    run.write(words.minimum, minimum.field->word());
    run.write(words.maximum, maximum.field->word());
}

void read_contact_limits() {
    LimitDialogContext& c = shared().limits;
    c.g_limit_lower = 0;
    c.g_limit_upper = 2000;
    // The bounds are set first because the clamp uses them: a read 2300 is stored as 2000. An
    // empty result skips the assignment, and the second limit is still read.
    if (const auto limit =
            read_word_value(c.g_limit_addr1, 500, ReadFailure::box(PromptIcon::None)))
        c.g_limit1 = std::clamp(*limit, c.g_limit_lower, c.g_limit_upper);
    if (const auto limit =
            read_word_value(c.g_limit_addr2, 600, ReadFailure::box(PromptIcon::None)))
        c.g_limit2 = std::clamp(*limit, c.g_limit_lower, c.g_limit_upper);
}
