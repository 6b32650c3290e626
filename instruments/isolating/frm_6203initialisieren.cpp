/*
 * Runs the hardware setup of a V6203 or V7203: it captures converter values, calibrates the output
 * stage and sets device type, converter, increment, sensor, potentiometer and serial number. The
 * controls are built from the lists in calibration_6203, and list positions link each button to
 * its box and its step. Opening reads the stored words and selects the matching options, which
 * acts like clicks and so writes to the instrument. Increment, converter and device choices are
 * written at once, while sensor and potentiometer wait in m_sensor and m_potiKnown until
 * before_neutral.
 */
#include "instruments/isolating/frm_6203initialisieren.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/output_row.h"
#include "instruments/isolating/calibration_6203.h"
#include "instruments/isolating/calibration_7537.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

void send(const QString& command, qint32 value) {
    link().send_command(command, value, 0);
}

// A word read as it stands in the instrument: no highlight, which marks a
// capture just made. A failed read shows the link's error. Converter
// values, output codes and the serial number are unsigned words, all shown
// alike (an erased word as 65535).
void show_read(QLineEdit* box, int word, qint32 demo) {
    if (const std::optional<qint32> v = read_word_value(word, demo, shown_in(box)))
        show_normal(box, read_back_text(word_text(*v, WordRead::Unsigned)));
}

} // namespace

Frm_6203Initialisieren::Frm_6203Initialisieren(QWidget* owner)
    : SerialBarWindow(owner, QStringLiteral("Frm_6203Initialisieren"),
                      {"Konfiguration der Hardware: V6203", "Hardware configuration: V6203"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {0, 0}});
}

// --- Controls ---------------------------------------------------------------

void Frm_6203Initialisieren::build() {
    auto* left = new QVBoxLayout;
    left->addWidget(input_heading(ui));
    left->addLayout(build_inputs());
    QLabel* outputs = ui->label(QStringLiteral("Lbl_Ausgang"), {"Konfiguration der Ausgangsstufe:",
                                                                "Configuration output circuit:"});
    // Takes the font from the first item of the left column, so the input heading has to stay the
    // first thing added there.
    outputs->setFont(left->itemAt(0)->widget()->font());
    left->addSpacing(8);
    left->addWidget(outputs);
    left->addLayout(build_outputs());
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(build_options());
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");
    lay_out_end_buttons(right);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right);
    ui->layout()->addLayout(columns);
}

// The position in captures() is at once the grid row, the index into m_captureButtons and
// m_captureBoxes, and the argument of capture(). The list may grow, but the temperature captures
// must stay together at its end, since load_values and device_chosen treat everything from
// kFirstTemperatureCapture on as such.
QLayout* Frm_6203Initialisieren::build_inputs() {
    auto* grid = new QGridLayout;
    const QList<calibration_6203::Capture>& list = calibration_6203::captures();
    for (int i = 0; i < list.size(); ++i) {
        const calibration_6203::Capture& c = list[i];
        QPushButton* b = ui->button(QString::fromLatin1(c.step.button),
                                    QString::fromUtf8(c.step.caption), QString::fromUtf8(c.tip));
        // Wide enough for the design text "AD-Wert Max." and the start of an error.
        QLineEdit* box = capture_box(ui, QString::fromLatin1(c.step.box), 12);
        box->setText(QString::fromLatin1(c.boxText));
        // The index is captured by value, because i is gone by the time the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { capture(i); });
        m_captureButtons << b;
        m_captureBoxes << box;
        grid->addWidget(b, i, 0);
        grid->addWidget(box, i, 1);
    }
    // Beside the temperature points, what each sensor is calibrated at.
    auto* temperatures = new QVBoxLayout;
    temperatures->addWidget(ui->label(QStringLiteral("Lbl_Temperatur"), "Temperatur-Fühler:"));
    const std::pair<const char*, const char*> labels[] = {
        {"Lbl_Pt100_eichen", "Pt100: Min: -100°C / Max: +400°C"},
        {"Lbl_Pt1000_eichen", "Pt1000: Min: -100°C / Max: +400°C"},
        {"Lbl_Ni1000_eichen", "Ni1000: Min: -50°C / Max: +150°C"},
        {"Lbl_Ni1000LG_eichen", "Ni1000LG: Min: -50°C / Max: +130°C"},
    };
    QLabel* last = nullptr;
    for (const auto& [name, text] : labels) {
        last = ui->label(QString::fromLatin1(name), text);
        temperatures->addWidget(last);
    }
    // Like its option, the Ni1000LG line starts greyed.
    last->setEnabled(false);
    // Starts two rows above the first temperature capture and spans four rows; aligned to the
    // bottom, the text lines end level with the row after that capture.
    grid->addLayout(temperatures, calibration_6203::kFirstTemperatureCapture - 2, 2, 4, 1,
                    Qt::AlignBottom);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* Frm_6203Initialisieren::build_outputs() {
    auto* grid = new QGridLayout;
    // The output stage gets the same m_busy that capture() enters, so the two kinds of calibration
    // step share one busy state. It has to exist before the loop asks it for its buttons, labels
    // and boxes.
    m_outputs = std::make_unique<OutputStage7537>(ui, m_busy);
    for (int i = 0; i < OutputStage7537::kPoints; ++i) {
        QLineEdit* box = m_outputs->box(i);
        // The limit follows the font: the width of the widest expected text plus 16 pixels for the
        // frame and margins.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-00.0000")) + 16);
        grid->addWidget(m_outputs->button(i), i, 0);
        grid->addWidget(m_outputs->label(i), i, 1);
        grid->addWidget(box, i, 2);
    }
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* Frm_6203Initialisieren::build_options() {
    auto* column = new QVBoxLayout;

    Opt_V6203 = ui->option(QStringLiteral("Opt_V6203"), "V6203");
    Opt_V7203 = ui->option(QStringLiteral("Opt_V7203"), "V7203");
    QGroupBox* type = ui->frame(QStringLiteral("Frame1"), "Gerätetyp");
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(Opt_V6203);
    typeRow->addWidget(Opt_V7203);
    ui->on_click(Opt_V6203, [this] { device_chosen(true); });
    ui->on_click(Opt_V7203, [this] { device_chosen(false); });
    column->addWidget(type);

    // The two converter options are a group of their own.
    auto* converter = new QWidget(this);
    auto* converterRow = new QHBoxLayout(converter);
    converterRow->setContentsMargins(0, 0, 0, 0);
    Opt_adextern = ui->option(QStringLiteral("Opt_adextern"), "AD Extern");
    Opt_adintern = ui->option(QStringLiteral("Opt_adintern"), "AD intern");
    converterRow->addWidget(Opt_adextern);
    converterRow->addWidget(Opt_adintern);
    ui->on_click(Opt_adextern, [this] { converter_chosen(false); });
    ui->on_click(Opt_adintern, [this] { converter_chosen(true); });
    column->addWidget(converter);

    Frm_speed_adint = ui->frame(QStringLiteral("Frm_speed_adint"), "Inkrement AD Intern");
    auto* incGrid = new QGridLayout(Frm_speed_adint);
    for (int i = 0; i < calibration_6203::increments().size(); ++i) {
        QRadioButton* o = ui->option(QString::fromLatin1(calibration_6203::increments()[i].option),
                                     calibration_6203::increments()[i].caption);
        // Fills three rows column by column: index 4 lands in row 1, column 1. The position in
        // increments() is also the argument of increment_chosen and the index load_options uses
        // for m_increments.
        incGrid->addWidget(o, i % 3, i / 3);
        ui->on_click(o, [this, i] { increment_chosen(i); });
        m_increments << o;
    }
    column->addWidget(Frm_speed_adint);

    QGroupBox* sensorFrame = ui->frame(QStringLiteral("Frm_Fühler"), "Fühler");
    auto* sensorGrid = new QGridLayout(sensorFrame);
    for (int i = 0; i < calibration_6203::sensors().size(); ++i) {
        QRadioButton* o = ui->option(QString::fromLatin1(calibration_6203::sensors()[i].option),
                                     calibration_6203::sensors()[i].caption);
        // Fills two columns row by row, unlike the increments above: index 3 lands in row 1,
        // column 1.
        sensorGrid->addWidget(o, i / 2, i % 2);
        const qint32 code = calibration_6203::sensors()[i].code;
        // Only remembers the code. Nothing is sent on this click; before_neutral writes the word.
        ui->on_click(o, [this, code] { m_sensor = code; });
        m_sensors << o;
    }
    m_sensors.last()->setEnabled(false);
    column->addWidget(sensorFrame);

    Opt_poti = ui->check(QStringLiteral("Opt_poti"), "Poti On");
    // A click makes the box's state a decision of the user, even if the word could not be read at
    // opening; before_neutral writes the state only once this is set.
    ui->on_click(Opt_poti, [this] { m_potiKnown = true; });
    column->addWidget(Opt_poti);
    QLabel* poti = wrapped(ui->label(QStringLiteral("Lbl_Poti"),
                                     QStringLiteral("Poti aktivieren ab Mod. 06 / FW1.60")));
    column->addWidget(poti);

    column->addSpacing(8);
    column->addWidget(ui->label(QStringLiteral("Lbl_Serienummer"), {"Serienummer", "Serial#"}));
    // The instrument's own number is given again at opening.
    SerialBar& serial =
        add_serial_bar(SerialBar::Rules{.section = QStringLiteral("6203Initialisieren"),
                                        .word = calibration_6203::kSerial,
                                        .first = calibration_6203::kFirstSerial,
                                        .highest = calibration_6203::kHighestPosition,
                                        .keeps = calibration_6203::serial_accepted,
                                        .giveFoundAgain = true,
                                        .usableStored = calibration_6203::usable_stored_serial,
                                        .placeholder = QStringLiteral("Serieno")});
    column->addWidget(serial.bar());
    column->addWidget(serial.box());
    column->addWidget(ui->label(QStringLiteral("Lbl_Version"), QStringLiteral("Firmware")));
    Txt_Version = ui->field(QStringLiteral("Txt_Version"));
    Txt_Version->setReadOnly(true);
    column->addWidget(Txt_Version);
    return column;
}

// --- Opening ----------------------------------------------------------------

void Frm_6203Initialisieren::load() {
    const WaitCursor hourglass;
    serial_bar().load();
    load_values();
    load_options();
}

void Frm_6203Initialisieren::load_values() {
    const QList<calibration_6203::Capture>& list = calibration_6203::captures();
    // In the order of their words: the input captures, the output codes,
    // the temperature points.
    for (int i = 0; i < calibration_6203::kFirstTemperatureCapture; ++i)
        show_read(m_captureBoxes[i], list[i].step.word, list[i].step.demoAtOpening);
    m_outputs->show_stored_codes();
    for (int i = calibration_6203::kFirstTemperatureCapture; i < list.size(); ++i)
        show_read(m_captureBoxes[i], list[i].step.word, list[i].step.demoAtOpening);
}

void Frm_6203Initialisieren::load_options() {
    // Selecting an option acts as the user's click: it writes the word back.
    // A word that could not be read decides nothing, so nothing is written
    // from a value that belongs to another word.
    const ReadFailure quiet = ReadFailure::nowhere();
    // A code that matches no entry selects nothing, so the stored word stays untouched. A match
    // runs increment_chosen, which writes the same code back and sends "T7".
    if (const auto code = read_word_value(calibration_6203::kIncrement, 0, quiet))
        for (int i = 0; i < calibration_6203::increments().size(); ++i)
            if (calibration_6203::increments()[i].code == *code)
                ui->set_checked(m_increments[i], true);
    // Everything but 0 counts as the internal converter, and converter_chosen then writes 1: a
    // stored 7 is replaced by 1. This follows the increment, so that an external converter leaves
    // the increment options disabled with their selection already made.
    if (const auto converter = read_word_value(calibration_6203::kConverter, 0, quiet))
        ui->set_checked(*converter == 0 ? Opt_adextern : Opt_adintern, true);
    if (const auto device = read_word_value(calibration_6203::kDevice, 0, quiet)) {
        // Kept even when the code is neither model. In that case no option is selected,
        // device_chosen does not run and the word is not written.
        shared().isolating.g_device_code = *device;
        if (*device == calibration_6203::kV6203)
            ui->set_checked(Opt_V6203, true);
        else if (*device == calibration_6203::kV7203)
            ui->set_checked(Opt_V7203, true);
    }
    // The stored code serves directly as the index into m_sensors, so sensors() has to list its
    // entries in the order of their codes, starting at 0. The range test guards that index. A code
    // outside it leaves m_sensor empty, and before_neutral then leaves the word alone unless the
    // user picks a sensor.
    if (const auto sensor = read_word_value(calibration_6203::kSensor, 0, quiet);
        sensor && *sensor >= 0 && *sensor < calibration_6203::sensors().size()) {
        m_sensor = *sensor;
        ui->set_checked(m_sensors[*sensor], true);
    }
    if (const auto firmware = read_word_value(calibration_6203::kFirmware, 220, quiet);
        firmware && *firmware >= 0) {
        // The firmware number is shown in hexadecimal: the demo value 220 appears as DC. A
        // negative or unreadable word leaves the field as it is.
        Txt_Version->setText(read_back_text(QString::number(*firmware, 16).toUpper()));
        open_changes();
    }
    // An erased instrument gets the 1 V input and output range.
    if (const auto range = read_word_value(calibration_6203::kRange, 0, quiet);
        range && *range == -1)
        send(QStringLiteral("T4"), 0);
    if (const auto poti = read_word_value(calibration_6203::kPoti, 0, quiet);
        poti && (*poti == 0 || *poti == 1)) {
        // Other values than 0 and 1 leave both the box and m_potiKnown unchanged, so an undefined
        // word is not overwritten on leaving unless the user clicks the box.
        ui->set_checked(Opt_poti, *poti == 1);
        // Set here explicitly, so the read value counts as known whether or not set_checked ran
        // the click handler.
        m_potiKnown = true;
    }
}

// --- Input captures ---------------------------------------------------------

void Frm_6203Initialisieren::capture(int index) {
    // Kept in a local for the whole function, so the state lasts until the value is read back. A
    // click that arrives while another step is running finds it taken and sends nothing.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const calibration_6203::Capture& c = calibration_6203::captures()[index];
    QLineEdit* box = m_captureBoxes[index];
    const QString command = QString::fromLatin1(c.step.command);
    // A copy, because the count is reduced below while the entry in the list must keep its value.
    // An entry of 3 makes one plain send and two checked ones; an entry of 2 makes two checked
    // ones.
    int sends = c.sends;
    // Of three sends the first only settles the instrument on the range.
    if (sends == 3) {
        // Goes through the plain send(), whose outcome is not looked at; only the sends in the
        // loop decide whether the capture counts.
        send(command, 0);
        --sends;
    }
    // A capture the instrument did not take shows its error and reads
    // nothing, so no older value looks as if it had just been captured.
    for (int i = 0; i < sends; ++i)
        if (!send_capture(box, command, false, kSentGerman))
            return;
    // Reads the word the command has just filled. In demo mode the box gets demoAfterStep instead
    // of the demoAtOpening used by load_values, so the two can show different numbers.
    read_into(box, c.step.word, c.step.demoAfterStep, WordRead::Unsigned);
}

// --- Output calibration -----------------------------------------------------

// --- Options ----------------------------------------------------------------

void Frm_6203Initialisieren::increment_chosen(int index) {
    const WaitCursor hourglass;
    // The word goes out before "T7"; the converter and device choices keep the same order.
    link().write_word(calibration_6203::kIncrement, calibration_6203::increments()[index].code);
    send(QStringLiteral("T7"), 0);
    open_changes();
}

void Frm_6203Initialisieren::converter_chosen(bool internal) {
    const WaitCursor hourglass;
    link().write_word(calibration_6203::kConverter, internal ? 1 : 0);
    send(QStringLiteral("T7"), 0);
    open_changes();
    // The range word is checked again after each converter choice, by the same rule as at opening:
    // -1 is answered with "T4" 0, any other value stays. A failed read sends nothing.
    if (const auto range = read_word_value(calibration_6203::kRange, 0, ReadFailure::nowhere());
        range && *range == -1)
        send(QStringLiteral("T4"), 0);
    // The increment belongs to the internal converter alone, so its frame and options are disabled
    // for the external one. The selected increment is kept and shows again when the internal
    // converter is chosen.
    Frm_speed_adint->setEnabled(internal);
    for (QRadioButton* o : m_increments)
        o->setEnabled(internal);
}

void Frm_6203Initialisieren::device_chosen(bool v6203) {
    // The V7203 has no temperature input.
    for (int i = calibration_6203::kFirstTemperatureCapture; i < m_captureButtons.size(); ++i)
        m_captureButtons[i]->setEnabled(v6203);
    for (QRadioButton* o : m_sensors)
        o->setEnabled(v6203);
    // The shared code is updated first and the word is then written from it, so both carry the
    // same model. Other windows of the family can read the choice from there at once.
    shared().isolating.g_device_code = v6203 ? calibration_6203::kV6203 : calibration_6203::kV7203;
    const WaitCursor hourglass;
    link().write_word(calibration_6203::kDevice, shared().isolating.g_device_code);
    send(QStringLiteral("T7"), 0);
    open_changes();
}

// --- Leaving ----------------------------------------------------------------

void Frm_6203Initialisieren::before_neutral(ProgramRun& run) {
    if (m_potiKnown)
        run.write(calibration_6203::kPoti, Opt_poti->isChecked() ? 1 : 0);
    if (m_sensor)
        run.write(calibration_6203::kSensor, *m_sensor);
}
