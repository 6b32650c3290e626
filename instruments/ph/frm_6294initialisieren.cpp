/*
 * Puts the V6294/V6549 calibration window together and fills it from the instrument. The step
 * table goes to the base class, which makes a button and a box for each step and runs the
 * captures; build() adds the output correction, the option frames and the serial number around
 * them. load() relies on the widgets build() made, because both values and read errors are shown
 * in them. The serial number takes its own path: take_serial() turns the typed text into m_serial,
 * and the set button hands that member to write_serial(), not the text in the box.
 */
#include "instruments/ph/frm_6294initialisieren.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "common/word_bits.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/option_frames.h"
#include "instruments/ph/meter_values.h"
#include "instruments/ph/meter_words.h"
#include "link/link.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The steps in chain order.
enum Step6294 { kStepMinus1000, kStepZero, kStepPlus1000, kStepPt100Zero, kStepPt100Full };

// The rows must stand in the order of Step6294, because its values index this list and the buttons
// and boxes made from it. A row moved here alone would put another step's button in the grid place
// named by the enum. The order is also the order of the chain: finishing row 0 offers row 1, and
// so on to the Pt100 at 100 °C.
QList<CaptureStep> steps_6294() {
    return {
        {"But_n1000mV", "-1000mV", "Txt_n1000mV", "C0", meter_words_6294::kMinus1000mV, 101, 534},
        {"But_0mV", "0mV", "Txt_0mV", "C1", meter_words_6294::kZeroMv, 7560, 543},
        {"But_p1000mV", "+1000mV", "Txt_p1000mV", "C2", meter_words_6294::kPlus1000mV, 15788,
         15567},
        {"But_temp0", "Pt-100 0C", "Txt_temp0", "A2", meter_words_6294::kPt100Zero, 322, 345},
        {"But_temp100", "Pt-100 100C", "Txt_temp100", "A7", meter_words_6294::kPt100Full, 15688,
         15533},
    };
}

// The current output is driven with these codes and corrected to 1 and 20 mA.
constexpr OutputSetPoints kOutputSetPoints{27000, 58000};

} // namespace

// assemble() is called from this body and not from a base constructor: virtual calls reach this
// class's build() and load() only once the base classes are constructed.
Frm_6294Initialisieren::Frm_6294Initialisieren(QWidget* owner)
    : MeterCalibrationWindow(owner, QStringLiteral("Frm_6294Initialisieren"),
                             {"Konfiguration der Hardware: V6294", "Hardware configuration: V6294"},
                             steps_6294()) {
    assemble({.offsetTwips = 600, .sizeTwips = {7650, 7065}});
}

void Frm_6294Initialisieren::build() {
    QLabel* heading = input_heading(ui);
    // Each place takes two columns, the button in the one named and its box in the next. The Pt100
    // steps share row 3: the zero step fills columns 0 and 1, so the full step starts at column 2
    // and has its box in column 3.
    QGridLayout* steps = make_step_grid({{kStepMinus1000, 0, 0},
                                         {kStepZero, 1, 0},
                                         {kStepPlus1000, 2, 0},
                                         {kStepPt100Zero, 3, 0},
                                         {kStepPt100Full, 3, 2}});

    QLayout* output = build_output();
    QLayout* options = build_options();

    Txt_Serial = ui->field(QStringLiteral("Txt_Serial"));
    Txt_Serial->setAlignment(Qt::AlignCenter);
    // Never narrower than the highest serial number, whose leading digits
    // would otherwise be cut off, or than why its read failed.
    make_room(Txt_Serial, QStringList{serial_text(0xFFFF)} + Link::failure_texts());
    // Takes over the minimum width, so it must come after make_room(). With both limits equal the
    // layout can neither stretch nor squeeze the field.
    Txt_Serial->setMaximumWidth(Txt_Serial->minimumWidth());
    But_Serial_set = ui->button(QStringLiteral("But_Serial_set"), "Serienummer setzen");
    EntryField::watch(Txt_Serial, [this] { take_serial(); });
    // m_serial is read at the click, not when the connection is made, so the button hands over the
    // number taken last, or none if the read failed and nothing valid was typed.
    connect(But_Serial_set, &QPushButton::clicked, this,
            [this] { write_serial(meter_words_6294::kSerial, m_serial); });
    add_standard_values_button("Setzt Grenzwerte = 0, Hysterese = 5, Gain = 100%, Null = 0%");
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");
    // The button is looked up by its object name, so this name and the one given to
    // add_end_buttons() must change together; a name that is not found yields a null pointer.
    findChild<QPushButton*>(QStringLiteral("But_initloeschen"))->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Txt_Serial);
    bottom->addWidget(But_Serial_set);
    lay_out_end_buttons(bottom);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(heading);
    layout->addLayout(steps);
    layout->addLayout(output);
    layout->addLayout(options);
    layout->addStretch();
    layout->addLayout(bottom);
}

QLayout* Frm_6294Initialisieren::build_output() {
    QLabel* heading = ui->label(QStringLiteral("Lbl_Stromausgang"), "Stromausgang Kalibrieren");
    QPushButton* low = ui->button(QStringLiteral("But_MinI"), "Min. I-Ausg.");
    QPushButton* high = ui->button(QStringLiteral("But_MaxI"), "Max. I-Ausg.");
    QLineEdit* lowBox = ui->field(QStringLiteral("Txt_MinI"));
    QLineEdit* highBox = ui->field(QStringLiteral("Txt_MaxI"));
    Lbl_FW = ui->label(QStringLiteral("Lbl_FW"), "FW:");

    auto* grid = new QGridLayout;
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(ui->label(QStringLiteral("Lbl_1mA"), "Eichen 1mA"), 1, 0);
    grid->addWidget(ui->label(QStringLiteral("Lbl_20mA"), "Eichen 20mA"), 1, 2);
    grid->addWidget(low, 2, 0);
    grid->addWidget(lowBox, 2, 1);
    grid->addWidget(high, 2, 2);
    grid->addWidget(highBox, 2, 3);
    grid->addWidget(Lbl_FW, 2, 5);
    // The empty column 4 takes the spare width, which keeps the buttons and boxes together on the
    // left and pushes the firmware label in column 5 to the right edge.
    grid->setColumnStretch(4, 1);

    // Each side ties one button and box to a command, a code and a target: A4 with code 27000
    // belongs to 1 mA, A9 with code 58000 to 20 mA. Swapping only one of these between the sides
    // would correct the output against the wrong end.
    add_output_row(low, lowBox, high, highBox,
                   {.lowCommand = QStringLiteral("A4"),
                    .highCommand = QStringLiteral("A9"),
                    .setPoints = [] { return kOutputSetPoints; },
                    .lowTarget = 1.0,
                    .highTarget = 20.0,
                    // The message names the 0 to 20 mA range of the V5294's
                    // output, as both meters' windows always did.
                    .lowRule = overrange_reading_rule(5.0),
                    .highRule = overrange_reading_rule(15.0),
                    .highAnytime = true});
    // Links the two parts of the window: after the last capture run_step() enables this button and
    // gives it the focus, so the chain of input steps leads on into the output correction.
    set_after_steps(low);
    return grid;
}

QLayout* Frm_6294Initialisieren::build_options() {
    const auto option = [this](const char* name, const char* caption) {
        return ui->option(QString::fromUtf8(name), caption);
    };
    Opt_ADCINT = option("Opt_ADCINT", "ADC intern");
    Opt_ADCEXT = option("Opt_ADCEXT", "ADC extern");
    // This frame runs the other way round from the other bit frames: a set bit belongs to the
    // second button, Opt_ADCEXT, and a clear one to the first. load_options() decides in the same
    // sense, so the two places must be changed together.
    Fra_ADC =
        m_frames->bit_frame("Fra_ADC", "ADC", Opt_ADCINT, Opt_ADCEXT, meter_words_6294::kConfig,
                            meter_words_6294::kExternalConverterBit, false);
    Opt_Modbus = option("Opt_Modbus", "mit Modbus");
    Opt_noModbus = option("Opt_noModbus", "ohne Modbus");
    Fra_Modbus = m_frames->bit_frame("Fra_Modbus", "Modbus", Opt_Modbus, Opt_noModbus,
                                     meter_words_6294::kOptions, meter_words_6294::kModbusBit);
    Opt_6294 = option("Opt_6294", "V6294");
    Opt_6549 = option("Opt_6549", "V6549");
    // The type is no single bit but a whole identity word, so each button is paired with its full
    // value instead of a bit mask.
    Fra_Typ = m_frames->frame("Fra_Typ", "Typ", {Opt_6294, Opt_6549});
    m_frames->add_type(Opt_6294, meter_words_6294::kType6294);
    m_frames->add_type(Opt_6549, meter_words_6294::kType6549);
    Opt_GW = option("Opt_GW", "GW ein");
    Opt_noGW = option("Opt_noGW", "GW aus");
    Fra_Grenzwerte =
        m_frames->bit_frame("Fra_Grenzwerte", "Grenzwerte", Opt_GW, Opt_noGW,
                            meter_words_6294::kOptions, meter_words_6294::kLimitContactsBit);
    Opt_USB = option("Opt_USB", "mit USB");
    opt_noUSB = option("opt_noUSB", "ohne USB");
    Fra_USB = m_frames->bit_frame("Fra_USB", "USB", Opt_USB, opt_noUSB, meter_words_6294::kOptions,
                                  meter_words_6294::kUsbBit);

    QLabel* note = ui->label(QStringLiteral("Label1"),
                             "Nachdem der Typ umgestellt wurde, muss der Knopf \"Standartwerte\" "
                             "gedrückt werden um einen Factoryreset auszulösen");
    wrapped(note);

    auto* grid = new QGridLayout;
    grid->addWidget(Fra_ADC, 0, 0);
    grid->addWidget(Fra_Modbus, 0, 2);
    grid->addWidget(Fra_Typ, 1, 0);
    grid->addWidget(Fra_Grenzwerte, 1, 1);
    grid->addWidget(Fra_USB, 1, 2);
    grid->addWidget(note, 1, 3);
    // The note's column takes the spare width, so that the long wrapped text needs fewer lines
    // while the frames keep their size.
    grid->setColumnStretch(3, 1);
    return grid;
}

// --- Opening ----------------------------------------------------------------

void Frm_6294Initialisieren::load() {
    const WaitCursor hourglass;
    // Runs before the steps are read because its errors go to the box of the -1000 mV step, which
    // read_steps_at_opening() fills afterwards. In the other order an option's error would replace
    // the converter value just shown there.
    load_options();
    read_steps_at_opening();
    if (const auto firmware = read_word_value(
            meter_words_6294::kFirmware, 528,
            ReadFailure::status([this](const QString& error) { Lbl_FW->setText(error); }))) {
        // Only a successful read replaces the shared version. After a failure it keeps its earlier
        // value, while the label shows the error.
        shared().instrument.g_firmware_version = *firmware;
        Lbl_FW->setText(meter_firmware_text(*firmware));
    }
    start_chain();
}

void Frm_6294Initialisieren::load_options() {
    // The frames show what the instrument holds and write nothing: a click
    // changes a word, reading it again first.
    const ReadFailure told = shown_in(step_box(kStepMinus1000));
    // A word that matches neither type passes a null button, so that no type is claimed for an
    // unknown identity. A failed read skips the call altogether.
    if (const auto type = read_word_value(meter_words_6294::kIdentity, 0, told))
        m_frames->show_held(Fra_Typ, *type == meter_words_6294::kType6294   ? Opt_6294
                                     : *type == meter_words_6294::kType6549 ? Opt_6549
                                                                            : nullptr);
    // A failed read of the serial number leaves nothing to write until one
    // is typed.
    if (const auto serial = read_serial(meter_words_6294::kSerial, Txt_Serial))
        m_serial = serial;
    if (const auto config = read_word_value(meter_words_6294::kConfig, 0, told))
        m_frames->show_held(Fra_ADC, has_bit(*config, meter_words_6294::kExternalConverterBit)
                                         ? Opt_ADCEXT
                                         : Opt_ADCINT);
    // One read serves three frames, so they show the same state of the word. If it fails, none of
    // the three is updated.
    if (const auto options = read_word_value(meter_words_6294::kOptions, 0, told)) {
        m_frames->show_held(Fra_USB,
                            has_bit(*options, meter_words_6294::kUsbBit) ? Opt_USB : opt_noUSB);
        m_frames->show_held(Fra_Modbus, has_bit(*options, meter_words_6294::kModbusBit)
                                            ? Opt_Modbus
                                            : Opt_noModbus);
        m_frames->show_held(Fra_Grenzwerte, has_bit(*options, meter_words_6294::kLimitContactsBit)
                                                ? Opt_GW
                                                : Opt_noGW);
    }
}

// --- Serial number ----------------------------------------------------------

void Frm_6294Initialisieren::take_serial() {
    // Only what the user typed is checked: a text the window put there (an
    // error of the opening) is no entry.
    if (!Txt_Serial->isModified())
        return;
    // Marks the text as taken before it is judged, so that a second call on the same text stops at
    // the check above.
    Txt_Serial->setModified(false);
    // A text that is no number keeps the number the window holds.
    NumberRule rule =
        calibration_rule(0.0, 65535.0, m_serial.value_or(0),
                         QStringLiteral("Es sind nur Werte zwischen 0 und 65535 möglich!"));
    // With no decimals the parts of the result are the serial number itself, not tenths or
    // hundredths of it.
    rule.decimals = 0;
    // A half goes to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    rule.halfEven = true;
    rule.belowText = QStringLiteral("Die Serienummer ist zu klein, sie wird angepasst");
    // Judged separately before check_number_field() gets to the field, because that check would
    // adjust the number to the limit. An entry of 70000 therefore ends here and never reaches
    // m_serial.
    if (evaluate_number(Txt_Serial->text(), rule).outcome == NumberCheck::Outcome::Above) {
        // The word holds no more. Cut to 65535 the number would be the erased
        // word's 0xFFFF, which the next opening takes for no number at all:
        // refused, and nothing is left to write until a number is typed.
        m_serial.reset();
        Txt_Serial->clear();
        // The number and the box are already empty when the message appears, so the window holds
        // nothing outdated while the user reads it.
        prompts().message(rule.invalidText, rule.invalidTitle, rule.invalidIcon);
        return;
    }
    const NumberCheck check = check_number_field(Txt_Serial, rule);
    if (check.outcome == NumberCheck::Outcome::NotANumber && !m_serial) {
        Txt_Serial->clear();
        return;
    }
    // The limits of the rule keep the number within 0 to 65535, so the cast cannot overflow.
    m_serial = static_cast<qint32>(check.parts);
}
