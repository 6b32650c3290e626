/*
 * Calibrates the meter's inputs and current outputs and sets its hardware options. build makes the
 * controls, largely from tables of capture points and steps; load opens a change session, selects
 * the options by the instrument's words and shows the stored values. A minimum or range capture
 * sends a command and, on success, rereads the words into their boxes. These captures and the
 * output rows share m_busy, so that they do not overlap. m_serial holds the serial number last
 * read or accepted until its button writes it.
 */
#include "instruments/conductivity/frm_6307initialisieren.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/prompts.h"
#include "common/settings_field.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "common/word_bits.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/output_row.h"
#include "instruments/conductivity/calibration_6307.h"
#include "link/link.h"
#include "link/program_run.h"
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

// Row 0 captures the 0 °C point with A2, row 1 the 100 °C point with A7. The row number also
// indexes m_temperatureBoxes, so the order here ties each box to its word. The list is static, so
// references into it stay valid.
const QList<CaptureStep>& v6307_temperature_steps() {
    static const QList<CaptureStep> steps{
        {"But_temp0", "Pt-100 0C", "Txt_temp0", "A2", conductivity_words_6307::kPt100Zero, 445,
         432},
        {"But_temp100", "Pt-100 100C", "Txt_temp100", "A7", conductivity_words_6307::kPt100Full,
         15789, 15554},
    };
    return steps;
}

// Capture boxes hold a 32-bit value, "-2147483648" at the widest.
constexpr int kLongBoxDigits = 11;

} // namespace

// assemble is called from this body, when the base part and the members exist; during the base
// constructor, virtual calls would not yet reach this class.
Frm_6307Initialisieren::Frm_6307Initialisieren(QWidget* owner)
    : CalibrationWindow(
          owner, QStringLiteral("Frm_6307Initialisieren"),
          {"Konfiguration der Hardware: V6307/R6573", "Hardware configuration: V6307/R6573"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {0, 0}}); // as large as its controls need
}

void Frm_6307Initialisieren::build() {
    Lbl_Eingang = input_heading(ui);

    Lbl_FW = add_firmware_label(QStringLiteral("Lbl_FW"), "FW:");
    add_standard_values_button("Setzt Grenzwerte = 0, Hysterese = 5, Gain = 100%, Null = 0%");
    add_end_buttons(QStringLiteral("But_Initloeschen"), "Initialisierung Löschen");

    auto* left = new QVBoxLayout;
    left->addWidget(Lbl_Eingang);
    left->addLayout(build_captures());
    left->addWidget(build_outputs());
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(build_options());

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Lbl_FW);
    lay_out_end_buttons(bottom);
    QLabel* logo = ui->label(QStringLiteral("Lbl_Logo"),
                             "Um Logo zu ändern -> V6281/R6573 Init gehen und dort ändern");

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->addWidget(logo);
}

// The point boxes are made first, from the list of capture points, and filed by name in
// m_pointBoxes. The steps then place them by looking up those names, so the names in both tables
// must agree.
QLayout* Frm_6307Initialisieren::build_captures() {
    // The minimum boxes in a grid by range; the step buttons to the right
    // with their range points (each first value above its second), the LF
    // and HF points beside the 2 mS pair.
    auto* grid = new QGridLayout;
    But_uSmin = ui->button(QStringLiteral("But_uSmin"), "Leitwert minimum");
    connect(But_uSmin, &QPushButton::clicked, this, &Frm_6307Initialisieren::capture_minimum);
    grid->addWidget(But_uSmin, 0, 1, 1, 2);
    for (int i = 0; i < kMinimumBoxes; ++i)
        Txt_uSmin << capture_box(ui, Controls::element(QStringLiteral("Txt_uSmin"), i),
                                 kLongBoxDigits, WhyFailed::Elided);
    for (const CapturePoint6307& p : capture_points_6307()) {
        // The tooltip gives the minimum's word as the one just before the word of its point.
        Txt_uSmin[p.minimumBox]->setToolTip(QStringLiteral("Wort %1").arg(p.word - 1));
        QLineEdit* box =
            capture_box(ui, QString::fromUtf8(p.box), kLongBoxDigits, WhyFailed::Elided);
        box->setToolTip(QStringLiteral("Wort %1").arg(p.word));
        m_pointBoxes.insert(QString::fromUtf8(p.box), box);
    }

    const QList<CaptureStep6307>& steps = range_steps_6307();
    for (int i = 0; i < steps.size(); ++i) {
        const CaptureStep6307& step = steps[i];
        // Each step takes two grid rows below the minimum button in row 0. Step 2 starts at row 1
        // + 2 * 2 = 5, with minimum boxes 2 and 4 + 2 = 6 beside it and its first two points in
        // rows 5 and 6.
        const int row = 1 + 2 * i;
        grid->addWidget(ui->label(Controls::element(QStringLiteral("Label5"), i),
                                  QString::fromUtf8(step.caption) + QLatin1Char(':')),
                        row, 0, 2, 1);
        grid->addWidget(Txt_uSmin[i], row, 1, 2, 1);
        grid->addWidget(Txt_uSmin[4 + i], row, 2, 2, 1);
        QPushButton* button =
            ui->button(QString::fromUtf8(step.button), QString::fromUtf8(step.caption));
        connect(button, &QPushButton::clicked, this, [this, i] { capture_range(i); });
        m_stepButtons << button;
        grid->addWidget(button, row, 5, 2, 1);
        grid->addWidget(point_box(step.boxes[0]), row, 6);
        grid->addWidget(point_box(step.boxes[1]), row + 1, 6);
        // A step with more than two boxes must have four, since boxes[2] and boxes[3] are both
        // placed. Its extra minima are boxes 8 and 9, after the eight that belong to the ranges'
        // pairs.
        if (step.boxes.size() > 2) {
            grid->addWidget(Txt_uSmin[8], row, 3, 2, 1);
            grid->addWidget(Txt_uSmin[9], row, 4, 2, 1);
            grid->addWidget(point_box(step.boxes[2]), row, 7);
            grid->addWidget(point_box(step.boxes[3]), row + 1, 7);
        }
    }

    auto* temperature = new QGridLayout;
    // The action looks up m_temperatureBoxes only when it runs, so the list can be filled after
    // the rows are made.
    const QList<CaptureRow> rows =
        add_capture_rows(ui, temperature, v6307_temperature_steps(), [this](int row) {
            capture_unlocked(m_temperatureBoxes[row], v6307_temperature_steps()[row]);
        });
    for (const CaptureRow& r : rows) {
        r.box->setText(QStringLiteral("AD-Val"));
        m_temperatureBoxes << r.box;
    }
    temperature->setColumnStretch(2, 1);
    auto* captures = new QVBoxLayout;
    captures->addLayout(grid);
    captures->addLayout(temperature);
    return captures;
}

QWidget* Frm_6307Initialisieren::build_outputs() {
    QGroupBox* outputs = ui->frame(QStringLiteral("Fra_Stromausgang"));
    auto* grid = new QGridLayout(outputs);
    const struct {
        const char* heading;
        const char* low;
        const char* high;
    } rows[] = {
        {"Stomausgang für den vollen Bereich kalibrieren", "Eichen 4mA", "Eichen 20mA"},
        {"Stromausgang für den halben Bereich kalibrieren", "Eichen 2mA", "Eichen 10mA"},
    };
    for (int r = 0; r < 2; ++r) {
        const auto name = [r](const char* array) {
            return Controls::element(QString::fromUtf8(array), r);
        };
        QLabel* heading = ui->label(name("Lbl_Stromausgang"), rows[r].heading);
        QPushButton* low = ui->button(name("But_Eichen_mAmin"), "Min. I-Ausg.");
        QPushButton* high = ui->button(name("But_Eichen_mAmax"), "Max. I-Ausg.");
        QLineEdit* lowBox = ui->field(name("Txt_0mA"));
        QLineEdit* highBox = ui->field(name("Txt_20mA"));
        for (QLineEdit* box : {lowBox, highBox})
            box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("8")) * 10);
        const int line = 3 * r;
        grid->addWidget(heading, line, 0, 1, 4);
        grid->addWidget(ui->label(name("Lbl_mAmin"), rows[r].low), line + 1, 0);
        grid->addWidget(ui->label(name("Lbl_maxmA"), rows[r].high), line + 1, 2);
        grid->addWidget(low, line + 2, 0);
        grid->addWidget(lowBox, line + 2, 1);
        grid->addWidget(high, line + 2, 2);
        grid->addWidget(highBox, line + 2, 3);
        // Only the full-range boxes are kept, because load_captures shows the stored output codes
        // there.
        if (r == 0) {
            m_outputLowCode = lowBox;
            m_outputHighCode = highBox;
        }
        // The set points are passed as a function because the row is built before load reads the
        // firmware version; a value computed here would rest on whatever version was held before.
        // r selects the full or the half range.
        auto* row = new OutputRow(
            low, lowBox, high, highBox,
            {.lowCommand = QStringLiteral("A4"),
             .highCommand = QStringLiteral("A9"),
             // The converter is decided by the firmware read at opening.
             .setPoints =
                 [r] { return output_set_points_6307(shared().instrument.g_firmware_version, r); },
             .lowTarget = kLowTarget6307,
             .highTarget = kHighTarget6307,
             .lowRule = current_reading_rule(20.0, 5.0),
             .highRule = current_reading_rule(21.0, 15.0),
             .highAnytime = true},
            m_busy, this);
        row->on_codes_sent([this] { exit_button()->setFocus(); });
    }
    grid->setColumnStretch(4, 1);
    return outputs;
}

QLayout* Frm_6307Initialisieren::build_options() {
    Opt_6307 = ui->option(QStringLiteral("Opt_6307"), "V6307");
    Opt_6573LW = ui->option(QStringLiteral("Opt_6573LW"), "R6573 LW");
    Fra_Typ = m_frames->frame("Fra_Typ", "Typ", {Opt_6307, Opt_6573LW});
    // Ties each option to its type word; load_options compares the identity it reads with the same
    // two constants.
    m_frames->add_type(Opt_6307, conductivity_words_6307::kType6307);
    m_frames->add_type(Opt_6573LW, conductivity_words_6307::kType6573LW);
    m_hardware = add_hardware_frames(ui, *m_frames);

    auto* options = new QGridLayout;
    options->addWidget(m_hardware.Fra_ADC, 0, 0);
    options->addWidget(m_hardware.Fra_Digit, 0, 1);
    options->addWidget(m_hardware.Fra_Modbus, 1, 0);
    options->addWidget(Fra_Typ, 1, 1);
    options->addWidget(m_hardware.Fra_Grenzwerte, 2, 0);
    options->addWidget(m_hardware.Fra_USB, 2, 1);

    Txt_Serial = ui->field(QStringLiteral("Txt_Serial"));
    But_Serial_set = ui->button(QStringLiteral("But_Serial_set"), "Serienummer setzen");
    EntryField::watch(Txt_Serial, [this] { take_serial(); });
    // The button writes m_serial, not the text in the box, so an entry counts only once
    // take_serial has accepted it.
    connect(But_Serial_set, &QPushButton::clicked, this,
            [this] { write_serial(conductivity_words_6307::kSerial, m_serial); });
    options->addWidget(Txt_Serial, 3, 0);
    options->addWidget(But_Serial_set, 3, 1);
    options->setRowStretch(4, 1);
    return options;
}

// Gives a null pointer for a name that build_captures has not filed.
QLineEdit* Frm_6307Initialisieren::point_box(const char* name) const {
    return m_pointBoxes.value(QString::fromUtf8(name));
}

// --- Opening ----------------------------------------------------------------

void Frm_6307Initialisieren::load() {
    const WaitCursor hourglass;
    // The change session is open from here on.
    open_changes();
    // Has to follow open_changes, because selecting an option while loading also writes its word
    // back to the instrument.
    load_options();
    load_captures();
    load_firmware(conductivity_words_6307::kFirmware, 528);
}

void Frm_6307Initialisieren::load_options() {
    // An identity that matches neither type passes nullptr instead of picking one by default; a
    // failed read leaves the frame as it was built.
    if (const auto type =
            read_word_value(conductivity_words_6307::kIdentity, 2, ReadFailure::nowhere()))
        m_frames->show_held(Fra_Typ, *type == conductivity_words_6307::kType6573LW ? Opt_6573LW
                                     : *type == conductivity_words_6307::kType6307 ? Opt_6307
                                                                                   : nullptr);
    // After a failed read m_serial stays empty, which tells take_serial that there is no number to
    // restore.
    if (const auto serial = read_serial(conductivity_words_6307::kSerial, Txt_Serial))
        m_serial = serial;
    const HardwareFrames& h = m_hardware;
    using namespace hardware_bits;
    load_bits(kFlagsWord, {{kExternalConverter, h.Opt_ADCEXT, h.Opt_ADCINT},
                           {kFiveDigits, h.Opt_5Digit, h.Opt_4Digit}});
    load_bits(kOptionWord, {{kUsb, h.Opt_USB, h.opt_noUSB},
                            {kModbus, h.Opt_Modbus, h.Opt_noModbus},
                            {kLimitContacts, h.Opt_GW, h.Opt_noGW}});
}

void Frm_6307Initialisieren::load_bits(int word, const QList<BitChoice>& choices) {
    // Selecting an option acts as the user's click on it: its action reads
    // the word again and writes it back with the bit as it stands. Each next
    // option follows the word as that action read it; a word that could not
    // be read selects nothing, so no bit is ever written from a guess.
    std::optional<qint32> value = read_word_value(word, 0, ReadFailure::nowhere());
    if (!value)
        return;
    for (const BitChoice& c : choices) {
        // A set bit selects the on option, a clear one the off option. For the flags word, the
        // converter is chosen from the read above and the digits from the word as the converter's
        // action read it.
        ui->set_checked(has_bit(*value, c.bit) ? c.on : c.off, true);
        // If that read failed, the remaining choices stay unselected, while those already made
        // stand.
        value = m_frames->last_bit_read();
        if (!value)
            return;
    }
}

// Shows what the instrument already holds and sends no capture command. Step boxes are found by
// name, and a name without a capture point is skipped.
void Frm_6307Initialisieren::load_captures() {
    for (int i = 0; i < kMinimumBoxes; ++i)
        read_into(Txt_uSmin[i], minimum_word_6307(i), 345);
    // Step by step, as the steps capture them.
    for (const CaptureStep6307& step : range_steps_6307())
        for (const char* name : step.boxes)
            if (const CapturePoint6307* p = capture_point_6307(name))
                read_into(point_box(name), p->word, 15000);
    for (int i = 0; i < v6307_temperature_steps().size(); ++i)
        read_into(m_temperatureBoxes[i], v6307_temperature_steps()[i].word,
                  v6307_temperature_steps()[i].demoAtOpening);
    // The output codes run from 0 to 65535.
    read_into(m_outputLowCode, conductivity_words_6307::kOutputLowCode, 15789, WordRead::Unsigned);
    // Read as a signed 16-bit value, a code such as 40000 would appear as 40000 - 65536 = -25536.
    read_into(m_outputHighCode, conductivity_words_6307::kOutputHighCode, 15789,
              WordRead::Unsigned);
}

// --- Captures ---------------------------------------------------------------

void Frm_6307Initialisieren::capture_minimum() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    open_changes();
    // One command serves all the minima, so every minimum box is reread after it. If sending
    // fails, the method stops here, and neither the reread nor the move of focus takes place.
    if (!send_capture(Txt_uSmin.front(), QStringLiteral("AA")))
        return;
    // The minima of the four ranges' two values are 32-bit captures.
    for (int i = 0; i < kMinimumBoxes; ++i)
        read_into(Txt_uSmin[i], minimum_word_6307(i), 0, i < 8 ? WordRead::Long : WordRead::Signed);
    m_stepButtons.front()->setFocus();
}

// Runs one entry of range_steps_6307: sends its command, then rereads each of its points.
// step.wide goes to both the sending and the reading, so a wide step is read back as 32-bit
// values. Focus then moves to the next step's button; after the last step index + 1 equals the
// number of buttons and focus stays.
void Frm_6307Initialisieren::capture_range(int index) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const CaptureStep6307& step = range_steps_6307()[index];
    open_changes();
    if (!send_capture(point_box(step.boxes.front()), QString::fromLatin1(step.command), step.wide))
        return;
    for (const char* name : step.boxes)
        if (const CapturePoint6307* p = capture_point_6307(name))
            read_into(point_box(name), p->word, 0, step.wide ? WordRead::Long : WordRead::Signed);
    if (index + 1 < m_stepButtons.size())
        m_stepButtons[index + 1]->setFocus();
}

// --- Serial number, standard values, leaving --------------------------------

void Frm_6307Initialisieren::take_serial() {
    // Only what the user typed is checked: a text the window put there (an
    // error of the opening) is no entry.
    if (!Txt_Serial->isModified())
        return;
    // Cleared before any message appears, so a second call for the same text returns at the check
    // above instead of reporting it twice.
    Txt_Serial->setModified(false);
    const std::optional<double> number = parse_number(Txt_Serial->text());
    // A negative entry such as -5 becomes 0, and that 0 is kept as the serial number; other
    // unusable entries are refused below and leave m_serial unchanged.
    if (number && *number < 0) {
        m_serial = 0;
        Txt_Serial->setText(serial_text(0));
        prompts().message(QStringLiteral("Die Serienummer ist zu klein, sie wird angepasst"),
                          calibration_texts::kAdjustTitle, PromptIcon::Information);
        return;
    }
    // Empty both for a text that is no number and for a number that serial_word cannot turn into a
    // word.
    const std::optional<qint32> word = number ? serial_word(*number) : std::nullopt;
    if (!word) {
        // Puts back the number last read or accepted, or clears the box if there is none.
        Txt_Serial->setText(m_serial ? serial_text(*m_serial) : QString());
        // As the settings windows tell a text that is no number.
        prompts().message(SettingsField::non_number_text(SettingsField::values_start(),
                                                         QStringLiteral("0"),
                                                         QStringLiteral("65535")),
                          shared().texts.g_invalid_title, PromptIcon::Critical);
        return;
    }
    // The text is rewritten from the accepted word, so the box shows the number that the button
    // will write.
    m_serial = *word;
    Txt_Serial->setText(serial_text(*word));
}
