/*
 * Makes the labelled fields, option frames and buttons that the conductivity settings windows
 * share, and carries values between them and the instrument. The make_ functions create controls
 * through the window's Controls and return structs of plain pointers; add_to, layout and row then
 * place them. Values come in through LoadReads and go out through a ProgramRun, which
 * program_settings opens, brackets with unlock and lock, and finishes. MeterValues::program is
 * written to run inside such a bracket.
 */
#include "instruments/conductivity/settings_rows.h"

#include "common/controls.h"
#include "common/shared.h"
#include "instruments/conductivity/settings_fields.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// Places only the label and the field; for a TemperatureRow the caller has to place the Pt100 box
// itself, as MeterValues::layout does in column 2.
void FieldRow::add_to(QGridLayout* grid, int row) const {
    grid->addWidget(label, row, 0);
    grid->addWidget(text, row, 1);
}

FieldRow make_field_row(Controls* ui, const QString& label, const TextPair& caption,
                        const QString& field, SettingsField::Rule rule) {
    FieldRow r;
    r.label = ui->label(label, caption);
    r.text = ui->field(field);
    // Every number field the same width, wide enough for any of its values.
    r.text->setFixedWidth(r.text->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) +
                          12);
    // The rule is moved into the check object, so it must not be read after this line.
    r.field = new SettingsField(r.text, std::move(rule));
    // With a buddy set, a mnemonic in the label's caption moves the focus to the field.
    r.label->setBuddy(r.text);
    return r;
}

FieldRow make_slope_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Steilheit"), {"Steilheit %/°C", "Slope %/°C"},
                          QStringLiteral("Txt_Steilheit"), slope_rule());
}

FieldRow make_probe_factor_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Cell"), {"Sondenfaktor", "Cell facor"},
                          QStringLiteral("Txt_Sondenfaktor"), probe_factor_rule());
}

TemperatureRow make_temperature_row(Controls* ui) {
    TemperatureRow r;
    // The cast assigns just the FieldRow part of the row; pt100 stays null until the box is made
    // below.
    static_cast<FieldRow&>(r) =
        make_field_row(ui, QStringLiteral("Lbl_Temperatur"), {"Temperatur °C", "Temperature °C"},
                       QStringLiteral("Txt_Temperatur"), temperature_rule());
    r.pt100 = ui->check(QStringLiteral("Chk_Pt100"), "Pt-100");
    return r;
}

// A ticked box means the measured temperature, hence the negation. The field is set explicitly as
// well, because a box already in the wanted state runs no click action that could do it.
void TemperatureRow::show_source(Controls* ui, bool manual) const {
    ui->set_checked(pt100, !manual);
    text->setEnabled(manual);
}

// bit is a mask, not a position, and it is set for a manual temperature, the opposite of the tick.
// With word 5 and bit 4, ticking the box gives 1 and unticking it gives 5 again; the other bits
// stay as they are.
void TemperatureRow::follow_box(qint32* word, qint32 bit) const {
    const bool measured = pt100->isChecked();
    text->setEnabled(!measured);
    // Without a word only the field's enabled state follows the box.
    if (!word)
        return;
    if (measured)
        *word &= ~bit;
    else
        *word |= bit;
}

// New buttons are appended and the list is not cleared, so a button's index in options equals its
// choice position only if the list was empty before the call.
QGroupBox* make_option_frame(Controls* ui, const QString& name, const TextPair& title,
                             std::span<const OptionChoice> choices, QList<QRadioButton*>& options,
                             const std::function<void(int)>& clicked) {
    QGroupBox* frame = ui->frame(name, title);
    // The layout belongs to the frame, which makes the buttons added to it siblings; Qt keeps
    // sibling radio buttons mutually exclusive, separately from those in other frames.
    auto* layout = new QVBoxLayout(frame);
    for (size_t i = 0; i < choices.size(); ++i) {
        QRadioButton* option =
            ui->option(QString::fromLatin1(choices[i].option), choices[i].caption);
        // clicked and i are captured by value because the click comes long after this function has
        // returned; a reference to either would dangle.
        ui->on_click(option, [clicked, i] { clicked(static_cast<int>(i)); });
        layout->addWidget(option);
        options << option;
    }
    return frame;
}

// Minimum and maximum share the range 0 to 21 mA and differ in their defaults, 0 and 20; the limit
// goes up to 22 mA and takes its lower bound from the caller.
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
    auto* grid = new QGridLayout(v.output);
    v.minimum.add_to(grid, 0);
    v.maximum.add_to(grid, 1);
    v.limitCaption = ui->label(QStringLiteral("Lbl_Limitieren"),
                               {"Stromausgang begrenzen, bei Werten grösser als:",
                                "Limit current output, when value larger than:"});
    v.limitCaption->setWordWrap(true);
    // This label shows the unit and not a caption, so layout sets it behind the field; the caption
    // is the separate limitCaption above.
    v.limit = make_field_row(ui, QStringLiteral("Lbl_Einheit"), "mA", QStringLiteral("Txt_ILimit"),
                             current_rule(std::move(limitLow), 22.0, 20.0, QStringLiteral("22.0")));
    v.firmware = ui->label(QStringLiteral("Lbl_Firmware"));
    return v;
}

QGridLayout* MeterValues::layout(QWidget* sharesOutputPlace) const {
    auto* grid = new QGridLayout;
    temperature.add_to(grid, 0);
    grid->addWidget(temperature.pt100, 0, 2);
    slope.add_to(grid, 1);
    probeFactor.add_to(grid, 2);
    // Counting rows from here lets the optional widget shift all that follows by one, so the
    // firmware label is in row 6 without it and in row 7 with it.
    int row = 3;
    if (sharesOutputPlace)
        grid->addWidget(sharesOutputPlace, row++, 0, 1, 3);
    grid->addWidget(output, row++, 0, 1, 3);
    grid->addWidget(limitCaption, row++, 0, 1, 3);
    grid->addWidget(limit.text, row, 1);
    grid->addWidget(limit.label, row++, 2);
    grid->addWidget(firmware, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    return grid;
}

// Words outside the range are pulled to the nearest bound before scaling: a probe factor word of
// 400 becomes 500 and is loaded as 0.5.
void MeterValues::load(LoadReads& reads, const Words& words) const {
    temperature.field->load(loaded_temperature(reads.read(words.temperature, 250)));
    slope.field->load(loaded_value(reads.read(words.slope, 225), 0, 800, 100.0));
    probeFactor.field->load(loaded_value(reads.read(words.probeFactor, 1010), 500, 1500, 1000.0));
    limit.field->load(loaded_value(reads.read(words.limit, 2000), 0, 2200, 100.0));
    minimum.field->load(loaded_value(reads.read(words.minimum, 400), 0, 2100, 100.0));
    maximum.field->load(loaded_value(reads.read(words.maximum, 2000), 0, 2100, 100.0));
}

// Expects a run that is already unlocked and leaves locking to the caller; program_settings
// provides both around its writes callback.
void MeterValues::program(ProgramRun& run, const Words& words) const {
    run.write(words.temperature, temperature.field->word());
    run.write(words.slope, slope.field->word());
    run.write(words.probeFactor, probeFactor.field->word());
    run.write(words.limit, limit.field->word());
    run.write(words.minimum, minimum.field->word());
    run.write(words.maximum, maximum.field->word());
}

// The stretch keeps the limits button at the left edge and pushes the other two to the right; a
// null limits is skipped.
QHBoxLayout* SettingsButtons::row() const {
    auto* r = new QHBoxLayout;
    if (limits)
        r->addWidget(limits);
    r->addStretch();
    r->addWidget(program);
    r->addWidget(quit);
    return r;
}

// limits stays null when withLimits is false, which row tests for. No click actions are attached
// here, so the window has to connect the buttons.
SettingsButtons make_settings_buttons(Controls* ui, bool withLimits) {
    SettingsButtons b;
    if (withLimits)
        b.limits = ui->button(QStringLiteral("But_Grenzwerte"),
                              {"&Einstellen der Grenzwerte", "&Adjust the limit contacts"});
    b.program = ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    b.quit = ui->button(QStringLiteral("But_beenden"), {"&Beenden", "E&xit"});
    return b;
}

// Bounds, flag word and addresses are stored before either read, so the dialog context has them
// even when a read fails.
void read_contact_limits(int addr1, int addr2) {
    LimitDialogContext& c = shared().limits;
    c.g_limit_lower = 0;
    c.g_limit_upper = 2000;
    c.g_limit_addr_flags = 1;
    c.g_limit_addr1 = addr1;
    c.g_limit_addr2 = addr2;
    // Only a successful read is stored, held within 0 to 2000, so 2400 becomes 2000. The second
    // read does not depend on this one.
    if (const auto limit = LoadReads::read_value(addr1, 500, true))
        c.g_limit1 = std::clamp(*limit, c.g_limit_lower, c.g_limit_upper);
    if (const auto limit = LoadReads::read_value(addr2, 600, true))
        c.g_limit2 = std::clamp(*limit, c.g_limit_lower, c.g_limit_upper);
}

// The order matters: the writes have to fall between unlock and lock, and finish comes last
// because it reports on the whole run. The callback should only add writes to the run it is
// handed.
void program_settings(QPushButton* button, const std::function<void(ProgramRun&)>& writes) {
    // Disabled before the run starts, so a second click cannot begin another run while this one is
    // going on.
    button->setEnabled(false);
    {
        // The inner block limits the run's lifetime: it is destroyed before the button is enabled
        // again.
        ProgramRun run;
        run.unlock();
        writes(run);
        run.lock();
        run.finish(lang("Neue Werte programmiert", "New values programmed"),
                   shared().texts.g_txt_values_programmed);
    }
    button->setEnabled(true);
}
