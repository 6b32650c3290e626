/*
 * Builds the calibration window, fills it from the instrument and corrects the current output from
 * two typed readings. That correction is a chain in which each step opens the next: drive_low(),
 * take_low(), drive_high(), take_high(), which writes the new codes. A reading is taken on leaving
 * its box or on Enter, and the checked flags keep one entry from being taken twice. Methods that
 * talk to the instrument hold m_busy meanwhile and give up if it is already held. m_lowReading and
 * m_serial are empty as long as there is no valid value.
 */
#include "instruments/display/frm_6281initialisieren.h"
#include "instruments/calibration/refusal.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "common/word_bits.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/serial_bar.h"
#include "instruments/display/calibration_6281.h"
#include "instruments/display/calibration_fields.h"
#include "link/link.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kSettingsSection = QStringLiteral("V6281Initialisieren");

} // namespace

const QList<CaptureStep>& Frm_6281Initialisieren::capture_steps() {
    return eight_capture_steps();
}

Frm_6281Initialisieren::Frm_6281Initialisieren(QWidget* owner)
    : CalibrationWindow(
          owner, QStringLiteral("Frm_6281Initialisieren"),
          {"Konfiguration der Hardware: V6281/R6573", "Hardware configuration: V6281/R6573"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {7500, 7390}});
}

void Frm_6281Initialisieren::build() {
    // The parts are made in tab order.
    QBoxLayout* left = build_captures();
    // The options are made before the output box, although that box goes into the left column
    // under the captures: the order of the calls gives the tab order, the layouts give the place.
    QLayout* options = build_options();
    left->addWidget(build_output());
    left->addStretch();
    QLayout* entries = build_entries();
    Lbl_FW = add_firmware_label(QStringLiteral("Lbl_FW"), "FW: V");
    add_standard_values_button();
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");

    auto* right = new QVBoxLayout;
    right->addLayout(options);
    right->addLayout(entries);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Lbl_FW);
    lay_out_end_buttons(bottom);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(columns);
    layout->addStretch();
    layout->addLayout(bottom);
}

QBoxLayout* Frm_6281Initialisieren::build_captures() {
    auto* column = new QVBoxLayout;
    column->addWidget(input_heading(ui));
    auto* steps = new QGridLayout;
    // But_MinI is not made until build_output() runs, so the rows get a function that looks it up
    // when called; the pointer itself would have no value yet.
    m_rows = add_eight_capture_rows(ui, steps, m_busy, [this] { return But_MinI; });
    column->addLayout(steps);
    return column;
}

QLayout* Frm_6281Initialisieren::build_options() {
    Opt_6281 = ui->option(QStringLiteral("Opt_6281"), "V6281");
    Opt_6573 = ui->option(QStringLiteral("Opt_6573"), "R6573");
    Fra_Typ = m_frames->frame("Fra_Typ", "Typ", {Opt_6281, Opt_6573});
    Opt_Vornix = ui->option(QStringLiteral("Opt_Vornix"), "Vornix");
    Opt_Drell = ui->option(QStringLiteral("Opt_Drell"), "Drell Control");
    Opt_Quilbendo = ui->option(QStringLiteral("Opt_Quilbendo"), "Quilbendo");
    Fra_Logo = m_frames->frame("Fra_Logo", "Logo", {Opt_Vornix, Opt_Drell, Opt_Quilbendo});
    m_hardware = add_hardware_frames(ui, *m_frames);
    m_frames->add_type(Opt_6281, display_words::kType6281);
    m_frames->add_type(Opt_6573, display_words::kType6573);
    // Ties each button to the value it stands for. load_options() tests the same 1, 2 and 3 to
    // show the held logo, so a new logo has to be added in both places.
    m_frames->add_value(Opt_Vornix, display_words::kLogo, 1);
    m_frames->add_value(Opt_Drell, display_words::kLogo, 2);
    m_frames->add_value(Opt_Quilbendo, display_words::kLogo, 3);

    auto* options = new QGridLayout;
    options->addWidget(Fra_Typ, 0, 0);
    options->addWidget(Fra_Logo, 0, 1, 2, 1);
    options->addWidget(m_hardware.Fra_ADC, 1, 0);
    options->addWidget(m_hardware.Fra_Digit, 2, 0);
    options->addWidget(m_hardware.Fra_Grenzwerte, 2, 1);
    options->addWidget(m_hardware.Fra_USB, 3, 0);
    options->addWidget(m_hardware.Fra_Modbus, 3, 1);
    options->setRowStretch(4, 1);
    return options;
}

QWidget* Frm_6281Initialisieren::build_output() {
    Fra_Stromausgang =
        ui->frame(QStringLiteral("Fra_Stromausgang"), QStringLiteral("Stromausgang Kalibrieren"));
    But_MinI = ui->button(QStringLiteral("But_MinI"), QStringLiteral("Min. I-Ausg."));
    But_MaxI = ui->button(QStringLiteral("But_MaxI"), QStringLiteral("Max. I-Ausg."));
    Txt_MinI = ui->field(QStringLiteral("Txt_MinI"));
    Txt_MaxI = ui->field(QStringLiteral("Txt_MaxI"));
    QLabel* Lbl_MinI = ui->label(QStringLiteral("Lbl_MinI"), QStringLiteral("Eichen 1mA"));
    QLabel* Lbl_MaxI = ui->label(QStringLiteral("Lbl_MaxI"), QStringLiteral("Eichen 20mA"));
    for (QLineEdit* reading : {Txt_MinI, Txt_MaxI})
        reading->setMinimumWidth(reading->fontMetrics().horizontalAdvance(QStringLiteral("8")) * 9);
    auto* output = new QGridLayout(Fra_Stromausgang);
    output->addWidget(But_MinI, 0, 0);
    output->addWidget(Lbl_MinI, 0, 1);
    output->addWidget(Txt_MinI, 0, 2);
    output->addWidget(But_MaxI, 1, 0);
    output->addWidget(Lbl_MaxI, 1, 1);
    output->addWidget(Txt_MaxI, 1, 2);
    // The readings are typed only once their set point drives the output.
    But_MaxI->setEnabled(false);
    Txt_MinI->setEnabled(false);
    Txt_MaxI->setEnabled(false);
    connect(But_MinI, &QPushButton::clicked, this, &Frm_6281Initialisieren::drive_low);
    connect(But_MaxI, &QPushButton::clicked, this, &Frm_6281Initialisieren::drive_high);
    // After Enter, take_low() has set the flag and moved the focus on; the box is left by that,
    // and this call then finds the reading already taken.
    EntryField::watch(Txt_MinI, [this] {
        if (!m_lowChecked)
            take_low();
    });
    EntryField::watch(Txt_MaxI, [this] {
        if (!m_highChecked)
            take_high();
    });
    // textEdited comes only from the user's typing, not from setText() or clear(). Code that
    // empties a box therefore has to reset the flag itself, as drive_low(), drive_high() and the
    // Escape key do.
    connect(Txt_MinI, &QLineEdit::textEdited, this, [this] { m_lowChecked = false; });
    connect(Txt_MaxI, &QLineEdit::textEdited, this, [this] { m_highChecked = false; });
    // Qt asks the filter installed last first, so Enter and Escape reach eventFilter() before
    // filters installed on these boxes earlier.
    Txt_MinI->installEventFilter(this);
    Txt_MaxI->installEventFilter(this);
    return Fra_Stromausgang;
}

QLayout* Frm_6281Initialisieren::build_entries() {
    Txt_Serial = ui->field(QStringLiteral("Txt_Serial"));
    But_Serial_set = ui->button(QStringLiteral("But_Serial_set"), "Serienummer setzen");
    EntryField::watch(Txt_Serial, [this] { take_serial(); });
    // m_serial is looked up at the click, not when the connection is made. It is the number
    // take_serial() last accepted, or the one read at opening, so a refused text cannot be
    // written.
    connect(But_Serial_set, &QPushButton::clicked, this,
            [this] { write_serial(display_words::kSerial, m_serial); });

    QLabel* Lbl_Tmin = ui->label(QStringLiteral("Lbl_Tmin"), "Minimale Zeit F-Eingang");
    Txt_Tmin = ui->field(QStringLiteral("Txt_Tmin"));
    watch_minimum_time(Txt_Tmin, m_busy);
    QLabel* Lbl_Gain931 = ui->label(QStringLiteral("Lbl_Gain931"), "Ver.9.31 Gain 2.Bereich");
    Txt_Gain931 = ui->field(QStringLiteral("Txt_Gain931"));
    watch_second_range_gain(Txt_Gain931, m_busy);

    auto* entries = new QGridLayout;
    entries->addWidget(Txt_Serial, 0, 0);
    entries->addWidget(But_Serial_set, 0, 1);
    entries->addWidget(Lbl_Tmin, 1, 1);
    entries->addWidget(Txt_Tmin, 1, 0);
    entries->addWidget(Lbl_Gain931, 2, 1);
    entries->addWidget(Txt_Gain931, 2, 0);
    return entries;
}

// --- Opening ----------------------------------------------------------------

void Frm_6281Initialisieren::load() {
    const WaitCursor hourglass;
    // Comes before the reads because the repairs further down may have to write words.
    open_changes();
    load_options();
    OpeningRepair repair;
    load_capture_words(m_rows, repair);
    load_output_codes();
    repair_words(repair);
    load_firmware(display_words::kFirmware, 0x210);
    load_minimum_time(Txt_Tmin, repair);
    // The filter has no box in this window; it is read only so that a value out of range can be
    // repaired.
    repair.word(display_words::kFilter, 4,
                [](qint32 value) { return repaired_at_opening(display_words::kFilter, value); });
    load_second_range_gain(Txt_Gain931, repair);
}

void Frm_6281Initialisieren::load_options() {
    // The option frames have no place for an error text, so a failed read is reported in the box
    // of the first capture row.
    const ReadFailure errors = shown_in(m_rows.front().box);
    // What the instrument holds is shown, not chosen: nothing is written here.
    if (const auto type = read_word_value(display_words::kIdentity, 0, errors))
        m_frames->show_held(Fra_Typ, *type == display_words::kType6281   ? Opt_6281
                                     : *type == display_words::kType6573 ? Opt_6573
                                                                         : nullptr);
    if (const auto logo = read_word_value(display_words::kLogo, 0, errors))
        m_frames->show_held(Fra_Logo, *logo == 1   ? Opt_Vornix
                                      : *logo == 2 ? Opt_Drell
                                      : *logo == 3 ? Opt_Quilbendo
                                                   : nullptr);
    // The serial number has a box of its own for the error text. m_serial stays empty in that
    // case, so done() saves nothing unless a number is typed later.
    const ReadFailure serialError =
        ReadFailure::status([this](const QString& text) { show_line(Txt_Serial, text); });
    if (const auto serial = read_word_value(display_words::kSerial, 0, serialError)) {
        // Brings a word that was read as negative back into 0 to 65535: -1 & 0xFFFF is 65535.
        m_serial = *serial & 0xFFFF;
        Txt_Serial->setText(serial_text(*m_serial));
    }
    const HardwareFrames& h = m_hardware;
    if (const auto flags = read_word_value(display_words::kFlags, 0, errors))
        m_frames->show_held(h.Fra_ADC, has_bit(*flags, hardware_bits::kExternalConverter)
                                           ? h.Opt_ADCEXT
                                           : h.Opt_ADCINT);
    // One word holds both the USB and the Modbus bit, so a failed read leaves both frames as they
    // are.
    if (const auto option = read_word_value(display_words::kOptions, 0, errors)) {
        m_frames->show_held(h.Fra_USB,
                            has_bit(*option, hardware_bits::kUsb) ? h.Opt_USB : h.opt_noUSB);
        m_frames->show_held(
            h.Fra_Modbus, has_bit(*option, hardware_bits::kModbus) ? h.Opt_Modbus : h.Opt_noModbus);
    }
    if (const auto flags = read_word_value(display_words::kFlags, 0, errors))
        m_frames->show_held(
            h.Fra_Digit, has_bit(*flags, hardware_bits::kFiveDigits) ? h.Opt_5Digit : h.Opt_4Digit);
    if (const auto option = read_word_value(display_words::kOptions, 0, errors))
        m_frames->show_held(h.Fra_Grenzwerte, has_bit(*option, hardware_bits::kLimitContacts)
                                                  ? h.Opt_GW
                                                  : h.Opt_noGW);
}

void Frm_6281Initialisieren::load_output_codes() {
    // Output codes run from 0 to 65535.
    read_into(Txt_MinI, display_words::kOutputLowCode, 1056, WordRead::Unsigned);
    read_into(Txt_MaxI, display_words::kOutputHighCode, 3567, WordRead::Unsigned);
}

void Frm_6281Initialisieren::repair_words(OpeningRepair& repair) {
    // None of these words has a box here, so the user sees no sign of them in this window. Each is
    // paired with the value that stands in for it in demo mode.
    const struct {
        int word;
        qint32 demo;
    } checked[] = {
        {display_words::kOutputDisplayStart, 0},    {display_words::kOutputDisplayEnd, 9999},
        {display_words::kOutputMin, 400},           {display_words::kOutputMax, 2000},
        {display_words::kFrequencyFullScale, 1000},
    };
    for (const auto& c : checked)
        repair.word(c.word, c.demo,
                    [&c](qint32 value) { return repaired_at_opening(c.word, value); });
}

// --- Current output ---------------------------------------------------------

bool Frm_6281Initialisieren::drive(const QString& command, qint32 code) {
    // One command makes a run of its own, and the result of finish() tells the caller whether to
    // open the reading box or give the button back.
    ProgramRun run;
    run.command(command, code);
    return run.finish();
}

void Frm_6281Initialisieren::drive_low() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    But_MinI->setEnabled(false);
    But_MaxI->setEnabled(false);
    Txt_MaxI->setEnabled(false);
    // Dropped before the output moves, so that a failed drive leaves no old low reading for
    // take_high() to pair with a new high one.
    m_lowReading.reset();
    // The code of the set point depends on the firmware version. take_high() calls
    // output_set_points() again for the correction, so the version must not change between driving
    // and correcting.
    if (!drive(QStringLiteral("A4"),
               output_set_points(shared().instrument.g_firmware_version).low)) {
        // Only the first button comes back. The high step stays closed, since it needs a low
        // reading and that has just been dropped.
        But_MinI->setEnabled(true);
        return;
    }
    show_normal(Txt_MinI, QString());
    Txt_MinI->setEnabled(true);
    // The empty box counts as unchecked on purpose: leaving it untyped runs take_low(), which
    // finds no number and enables But_MinI again. Otherwise both buttons would stay disabled.
    m_lowChecked = false;
    Txt_MinI->setFocus();
}

void Frm_6281Initialisieren::take_low() {
    // Set first, because moving the focus below leaves the box and would otherwise call this
    // method a second time.
    m_lowChecked = true;
    But_MinI->setEnabled(false);
    const NumberCheck c = check_number_field(Txt_MinI, overrange_reading_rule(0));
    if (c.outcome == NumberCheck::Outcome::NotANumber) {
        // A reading that was never typed must not become one.
        Txt_MinI->clear();
        m_lowReading.reset();
        But_MinI->setEnabled(true);
        But_MaxI->setEnabled(false);
        return;
    }
    m_lowReading = c.value;
    But_MaxI->setEnabled(true);
    But_MaxI->setFocus();
}

void Frm_6281Initialisieren::drive_high() {
    // Enter in the low box calls this even when take_low() has just refused the entry, so the
    // missing reading is caught here and not only by the disabled button.
    if (!m_lowReading)
        return;
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    But_MaxI->setEnabled(false);
    if (!drive(QStringLiteral("A9"),
               output_set_points(shared().instrument.g_firmware_version).high)) {
        // The low reading is kept, so the high step can be tried again alone.
        But_MaxI->setEnabled(true);
        return;
    }
    show_normal(Txt_MaxI, QString());
    Txt_MaxI->setEnabled(true);
    m_highChecked = false;
    Txt_MaxI->setFocus();
}

void Frm_6281Initialisieren::take_high() {
    m_highChecked = true;
    // Done before the entry is checked, so the user can drive a point again even if the text turns
    // out to be no number. The high point still needs a low reading.
    But_MinI->setEnabled(true);
    But_MaxI->setEnabled(m_lowReading.has_value());
    const NumberCheck c = check_number_field(Txt_MaxI, overrange_reading_rule(0));
    if (c.outcome == NumberCheck::Outcome::NotANumber) {
        Txt_MaxI->clear();
        return;
    }
    if (!m_lowReading)
        return;
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const OutputCorrection codes = output_correction(
        output_set_points(shared().instrument.g_firmware_version), *m_lowReading, c.value);
    // A refusal ends here, before the run below is made, so no corrected code has been sent.
    if (codes.outcome != OutputCorrection::Outcome::Codes) {
        tell_refusal(correction_refusal(codes.outcome, calibration_texts::kWrongEntryTitle));
        return;
    }
    // The commands that drove the set points now carry the corrected codes. Both go into one run,
    // so a single finish() covers the pair, and the focus moves to the exit button only if it
    // succeeds.
    ProgramRun run;
    run.command(QStringLiteral("A4"), codes.lowCode);
    run.command(QStringLiteral("A9"), codes.highCode);
    if (run.finish())
        exit_button()->setFocus();
}

// --- Serial number ------------------------------------------------------------

void Frm_6281Initialisieren::take_serial() {
    // Only what the user typed is checked: a text the window put there (an
    // error of the opening) is no entry.
    if (!Txt_Serial->isModified())
        return;
    // A text that is no number and a number that serial_word() turns down end in the same refusal:
    // "abc" fails at the first step, 70000 at the second.
    const std::optional<double> number = parse_number(Txt_Serial->text());
    const std::optional<qint32> word = number ? serial_word(*number) : std::nullopt;
    if (!word) {
        // The last good number returns before the message appears. setText() also clears the
        // modified mark, so when the message takes the focus from the box, the entry is not
        // refused again.
        Txt_Serial->setText(m_serial ? serial_text(*m_serial) : QString());
        prompts().message(QStringLiteral("Es sind nur Serienummern von 0 bis 65535 möglich!"),
                          calibration_texts::kWrongEntryTitle, PromptIcon::Critical);
        return;
    }
    // Only remembered here; the instrument gets it when But_Serial_set is clicked.
    m_serial = *word;
    Txt_Serial->setText(serial_text(*word));
}

// --- Leaving ----------------------------------------------------------------

void Frm_6281Initialisieren::done(int result) {
    // A second call of done() must not save again. Without a number the setting saved earlier
    // stays; a number typed but not sent to the instrument is saved too.
    if (!m_closed) {
        m_closed = true;
        if (m_serial)
            settings().save(kSettingsSection, kSerialSettingsKey, *m_serial);
    }
    QDialog::done(result);
}

bool Frm_6281Initialisieren::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != Txt_MinI && watched != Txt_MaxI))
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool low = watched == Txt_MinI;
    // Consumed here because QDialog closes on Escape; in a reading box the key only discards the
    // entry. The flag is reset so that leaving the empty box is checked again.
    if (key == Qt::Key_Escape) {
        (low ? Txt_MinI : Txt_MaxI)->clear();
        (low ? m_lowChecked : m_highChecked) = false;
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in the low box goes straight on to the high set point, whereas leaving the box only
    // enables But_MaxI and waits for a click.
    if (low) {
        // A reading its check had to correct ends the Enter there.
        if (EntryField::run_guarded([this] {
                if (!m_lowChecked)
                    take_low();
            }))
            drive_high();
    } else {
        EntryField::run_guarded([this] {
            if (!m_highChecked)
                take_high();
        });
        // take_high() has enabled this button again. After Enter it is switched off once more,
        // which leaves But_MinI as the way to start another correction.
        But_MaxI->setEnabled(false);
    }
    // Passed on, Enter would reach the dialog, which clicks its default button.
    return true;
}
