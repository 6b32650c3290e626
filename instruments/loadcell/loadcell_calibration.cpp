/*
 * Carries out the calibration steps and service tools common to the load-cell windows: driving the
 * 4 and 20 mA outputs, capturing the input range, correcting the output codes, and reading or
 * writing stored words. build() creates the widgets, lets the derived class add its own and then
 * connects them. A button handler opens a ProgramRun, sends its commands and updates the boxes
 * after the run has succeeded, while m_steps marks what to do next. Replies arrive in the shared
 * g_reply_value, which the next read overwrites. What differs between targets, such as 16 or
 * 22-bit values, comes from the virtual profile().
 */
#include "instruments/loadcell/loadcell_calibration.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/loadcell/loadcell_model.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The 22-bit demo values: minimum 70000, maximum 2095000.
constexpr qint32 kDemoMinLow = 4464;
// Upper half of the minimum: 1 * 65536 + 4464 = 70000.
constexpr qint32 kDemoMinHigh = 1;
// The lower half is a signed 16-bit word, so it is negative from 32768 up: -2152 stands for 63384,
// and 31 * 65536 + 63384 = 2095000.
constexpr qint32 kDemoMaxLow = -2152;
constexpr qint32 kDemoMaxHigh = 31;

const QString kReadingValue = QStringLiteral("Lese Wert ...");

// The style selector carries the object name, so the border applies to the frame of that name and
// not to group boxes inside it.
QGroupBox* coloured_frame(Controls* ui, const QString& name, const QColor& colour) {
    QGroupBox* frame = ui->frame(name);
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: 2px solid %2; margin-top: 2px; }")
                             .arg(name, colour.name()));
    return frame;
}

// Disabled, as these boxes show values from the module and take no input.
QLineEdit* shown_box(Controls* ui, const QString& name) {
    QLineEdit* box = ui->field(name);
    box->setEnabled(false);
    return box;
}

} // namespace

// Stores the layout and builds nothing. The widgets have to wait for the derived constructor,
// since build_own() is virtual.
LoadCellCalibration::LoadCellCalibration(QWidget* owner, const QString& name, const QString& title,
                                         const Layout& layout)
    : CalibrationWindow(owner, name, TextPair(title)), m_layout(layout), m_readout(layout.readout) {
}

// The caller's order decides the order of the rows, not that of the table: asking for kAdcMin,
// kAdcMiddle puts the middle second although it stands near the end below. A word without a table
// entry is left out silently, and a word named twice gives two rows.
QList<LoadCellCalibration::ReadoutRow>
LoadCellCalibration::readout_rows(std::initializer_list<int> wordsInOrder) {
    static const ReadoutRow table[] = {
        {"Lbl_EingangMin", "Eingang ADC Minimum =", loadcell::words::kAdcMin, "Txt_iemin", 234},
        {"Lbl_EingangMax", "Eingang ADC Maximum =", loadcell::words::kAdcMax, "Txt_iemax", 3789},
        {"Lbl_Stromquelle4mA", "Stromquelle DAC 4mA =", loadcell::words::kDac4mA, "Txt_i4mA", 106},
        {"Lbl_Stromquelle20mA", "Stromquelle DAC 20mA =", loadcell::words::kDac20mA, "Txt_i20mA",
         3890},
        {"Lbl_AbglPoti", "Position Abgleichpoti =", loadcell::words::kPoti, "Txt_ipoti", 0},
        {"Lbl_Zero", "Zero in 1/100% =", loadcell::words::kZero, "Txt_iemin_4mA", 0},
        {"Lbl_Gain", "Gain in 1/100% = ", loadcell::words::kGain, "Txt_iemax_20mA", 10000},
        {"Lbl_Integration", "Anz. 4mS Mess. pro Reslt", loadcell::words::kIntegration,
         "Txt_ianz_mw_int", 4},
        {"Lbl_EingangMitte", "Eingang ADC Mitte =", loadcell::words::kAdcMiddle, "Txt_iemitte",
         1856},
        {"Lbl_Config", "Chip config = ", loadcell::words::kConfig, "Txt_iI16_config", 0},
    };
    QList<ReadoutRow> rows;
    for (const int word : wordsInOrder)
        for (const ReadoutRow& r : table)
            if (r.word == word)
                rows << r;
    return rows;
}

// The order is fixed: build_own() inserts into m_left, which build_shared() creates, and
// connecting and watching need the finished widgets.
void LoadCellCalibration::build() {
    build_shared();
    build_own();
    connect_steps();
    watch_fields();
}

void LoadCellCalibration::build_shared() {
    // Has to come before m_left is filled, because it also creates the measure button that is
    // added further down.
    QGridLayout* steps = build_step_captures();
    QGroupBox* raw = build_raw_frame();
    m_left = new QVBoxLayout;
    m_left->addLayout(steps);
    m_left->addWidget(raw);
    m_left->addWidget(m_output.But_Messen);
    m_left->addStretch();

    QGroupBox* integration = build_integration_frame();
    QGroupBox* readout = build_readout_frame();
    QGroupBox* single = build_single_word_frame();
    m_right = new QVBoxLayout;
    m_right->addWidget(integration);
    m_right->addWidget(readout);
    m_right->addWidget(single);
    m_right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(m_left);
    columns->addLayout(m_right);
    ui->layout()->addLayout(columns);
}

// The capture steps in the order a calibration runs them.
QGridLayout* LoadCellCalibration::build_step_captures() {
    const Layout& layout = m_layout;
    m_output.create_rows(*ui);
    But_ENull = ui->button(QStringLiteral("But_ENull"), "min. Eingang");
    Txt_Eingang_Min = ui->field(QStringLiteral("Txt_Eingang_Min"));
    But_GEingang = ui->button(QStringLiteral("But_GEingang"), "max. Eingang");
    Txt_Eingang_Max = ui->field(QStringLiteral("Txt_Eingang_Max"));
    // Without a middle capture these two widgets are not created, so code that uses them has to
    // check first, as connect_steps() does.
    if (layout.middleCapture) {
        But_EMitte = ui->button(QStringLiteral("But_EMitte"), "mitte. Eingang");
        Txt_EMitte = ui->field(QStringLiteral("Txt_EMitte"));
    }
    m_output.create_measure(*ui);
    // The middle button is not among the guided ones; the guided path runs from the minimum
    // straight to the maximum.
    m_steps = new StepHighlight(m_output.guided() << But_ENull << But_GEingang);
    // destroyed() is emitted from the QObject destructor, when the members of this class are
    // already gone. The lambda therefore holds its own copy of the pointer and does not touch
    // this.
    connect(this, &QObject::destroyed, [steps = m_steps] { delete steps; });

    auto* steps = new QGridLayout;
    // The output rows come first; the captures continue at the row place_rows() returns.
    int row = m_output.place_rows(steps, 0);
    const auto stepRow = [&](QPushButton* b, QLineEdit* box) {
        steps->addWidget(b, row, 0);
        steps->addWidget(box, row, 1);
        ++row;
    };
    stepRow(But_ENull, Txt_Eingang_Min);
    if (layout.middleCapture)
        stepRow(But_EMitte, Txt_EMitte);
    stepRow(But_GEingang, Txt_Eingang_Max);

    return steps;
}

// The two raw-data variants.
QGroupBox* LoadCellCalibration::build_raw_frame() {
    QGroupBox* raw = coloured_frame(ui, QStringLiteral("Fra_Rohdaten"), Qt::blue);
    Lbl_Rohdaten =
        ui->label(QStringLiteral("Lbl_RohdatenDirekt"), "Variante Rohdaten direkt senden:");
    But_Rohdaten = ui->button(QStringLiteral("But_Rohdaten"), "Rohdaten senden",
                              "Benützen Sie diese Taste, um direkt Rohdaten für den Endwert zu "
                              "übertragen.");
    Txt_Eingang_Rohdaten = ui->field(QStringLiteral("Txt_Eingang_Rohdaten"));
    Txt_RohdatenX = ui->field(QStringLiteral("Txt_RohdatenX"));
    Txt_Eichgewicht = ui->field(QStringLiteral("Txt_Eichgewicht"));
    Txt_EndGewicht = ui->field(QStringLiteral("Txt_EndGewicht"));
    // A doubled ampersand shows as one; a single one would mark a shortcut letter.
    But_RohdatenRechnen =
        ui->button(QStringLiteral("But_RohdatenRechnen"), "Rohdaten rechnen && übertragen");
    auto* rawGrid = new QGridLayout(raw);
    rawGrid->addWidget(Lbl_Rohdaten, 0, 0, 1, 5);
    rawGrid->addWidget(But_Rohdaten, 1, 0, 1, 2);
    rawGrid->addWidget(Txt_Eingang_Rohdaten, 1, 2, 1, 3);
    auto* line = new QFrame(raw);
    line->setObjectName(QStringLiteral("Lin_Rohdaten"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: blue;"));
    rawGrid->addWidget(line, 2, 0, 1, 5);
    rawGrid->addWidget(
        ui->label(QStringLiteral("Lbl_RohdatenRechnen"), "Variante Rohdaten aufrechnen:"), 3, 0, 1,
        5);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_GemRohdaten"), "Gem. Rohdaten"), 4, 0);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_RefGewicht"), "Ref. Gewicht"), 4, 2);
    rawGrid->addWidget(Txt_RohdatenX, 5, 0);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_bei"), "bei"), 5, 1);
    rawGrid->addWidget(Txt_Eichgewicht, 5, 2);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_kg1"), "kg"), 5, 3);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_Endgewicht"), "Gewünschtes Endgewicht:"), 6, 0,
                       1, 2);
    rawGrid->addWidget(Txt_EndGewicht, 6, 2);
    rawGrid->addWidget(ui->label(QStringLiteral("Lbl_kg2"), "kg"), 6, 3);
    rawGrid->addWidget(But_RohdatenRechnen, 7, 0, 1, 5);

    return raw;
}

// The integration count.
QGroupBox* LoadCellCalibration::build_integration_frame() {
    QGroupBox* integration = coloured_frame(ui, QStringLiteral("Fra_Integration"), Qt::red);
    QLabel* explain = wrapped(ui->label(QStringLiteral("Lbl_Integration_Text"),
                                        "Anzahl 4mS Messungen, die integriert werden, bevor ein "
                                        "neuer Wert ausgegeben wird."));
    Txt_AnzZyklen = ui->field(QStringLiteral("Txt_AnzZyklen"));
    But_VIntegrationLesen = ui->button(
        QStringLiteral("But_VIntegrationLesen"), "Auslesen",
        "Anzahl integrierte 4ms Messungen, bis ein neuer Messwert ausgegeben wird, auslesen (1 - "
        "32767).");
    But_VIntegrationSchreiben =
        ui->button(QStringLiteral("But_VIntegrationSchreiben"), "Neu schreiben",
                   "Anzahl integrierte 4ms Messungen, bis ein neuer Messwert ausgegeben wird, neu "
                   "schreiben (1 "
                   "- 32767).");
    auto* integrationGrid = new QGridLayout(integration);
    integrationGrid->addWidget(explain, 0, 0, 1, 3);
    integrationGrid->addWidget(Txt_AnzZyklen, 1, 0);
    integrationGrid->addWidget(But_VIntegrationLesen, 1, 1);
    integrationGrid->addWidget(But_VIntegrationSchreiben, 1, 2);

    return integration;
}

// The read-out of the stored words.
QGroupBox* LoadCellCalibration::build_readout_frame() {
    QGroupBox* readout = coloured_frame(ui, QStringLiteral("Fra_Auslesen"), Qt::darkGreen);
    But_EEPROMLesen =
        ui->button(QStringLiteral("But_EEPROMLesen"), "Daten aus dem EEPROM auslesen");
    // A line edit without a frame, so that it looks like a label. read_out() fills it.
    Lbl_Firmware = shown_box(ui, QStringLiteral("Lbl_Firmware"));
    Lbl_Firmware->setFrame(false);
    auto* readGrid = new QGridLayout(readout);
    readGrid->addWidget(But_EEPROMLesen, 0, 0, 1, 2);
    readGrid->addWidget(ui->label(QStringLiteral("Lbl_FirmwareText"), "Firmware = "), 1, 0);
    readGrid->addWidget(Lbl_Firmware, 1, 1);
    int readRow = 2;
    // read_out() finds these labels and boxes again by their object names and uses them without a
    // null check, so both loops must run over the same m_readout.
    for (const ReadoutRow& r : std::as_const(m_readout)) {
        readGrid->addWidget(ui->label(QString::fromLatin1(r.label), r.caption), readRow, 0);
        readGrid->addWidget(shown_box(ui, QString::fromLatin1(r.box)), readRow++, 1);
    }

    return readout;
}

// One word written directly.
QGroupBox* LoadCellCalibration::build_single_word_frame() {
    QGroupBox* single = coloured_frame(ui, QStringLiteral("Fra_EEZelle"), Qt::magenta);
    Txt_EEAdresse = ui->field(QStringLiteral("Txt_EEAdresse"));
    Txt_EEDaten = ui->field(QStringLiteral("Txt_EEDaten"));
    But_EESchreiben = ui->button(QStringLiteral("But_EESchreiben"), "EE Zelle direkt schreiben");
    auto* singleGrid = new QGridLayout(single);
    singleGrid->addWidget(ui->label(QStringLiteral("Lbl_Adresse"), "Adresse:"), 0, 0);
    singleGrid->addWidget(Txt_EEAdresse, 0, 1);
    singleGrid->addWidget(ui->label(QStringLiteral("Lbl_Daten"), "Daten:"), 1, 0);
    singleGrid->addWidget(Txt_EEDaten, 1, 1);
    singleGrid->addWidget(But_EESchreiben, 2, 0, 1, 2);

    return single;
}

void LoadCellCalibration::connect_steps() {
    // Every step and tool talks to the module alone: a click while another
    // one runs is dropped.
    const auto step = [this](QPushButton* button, std::function<void()> action) {
        // The flag is held for the whole action, including its waits and message boxes. The action
        // is moved into the connection because the local step helper is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            const auto busy = m_busy.enter();
            if (busy)
                action();
        });
    };
    step(m_output.But_20mA, [this] { drive_20mA(); });
    step(m_output.But_4mA, [this] { drive_4mA(); });
    step(But_ENull, [this] { capture(false); });
    step(But_GEingang, [this] { capture(true); });
    // Exists only in layouts with a middle capture.
    if (But_EMitte)
        step(But_EMitte, [this] { capture_middle(); });
    step(m_output.But_Messen, [this] { measure(); });
    step(But_Rohdaten, [this] { send_raw(); });
    step(But_RohdatenRechnen, [this] { compute_raw(); });
    step(But_VIntegrationLesen, [this] { read_integration(); });
    step(But_VIntegrationSchreiben, [this] { write_integration(); });
    step(But_EEPROMLesen, [this] { read_out(); });
    step(But_EESchreiben, [this] { write_single(); });
}

// A whole-number field of the tools: its bounds as the message names them.
static ModuleEntry whole_number_entry(int low, int high, int substitute) {
    return {.low = double(low),
            .high = double(high),
            .substitute = double(substitute),
            .lowText = QString::number(low),
            .highText = QString::number(high),
            .pattern = QStringLiteral("####0")};
}

// A function and not a constant, because the limit follows the hardware chosen at the moment:
// 32767, or the larger 22-bit limit.
ModuleEntry LoadCellCalibration::raw_entry() const {
    const Profile p = profile();
    return whole_number_entry(0, p.rawHigh, p.rawDefault);
}

ModuleEntry LoadCellCalibration::weight_entry() {
    return {.low = 0,
            .high = 100000,
            .substitute = 1000,
            .lowText = QStringLiteral("0.00"),
            .highText = QStringLiteral("100000.00"),
            .pattern = QStringLiteral("#####0.#0")};
}

ModuleEntry LoadCellCalibration::count_entry() {
    return whole_number_entry(loadcell::kIntegrationLow, loadcell::kIntegrationHigh, 4);
}

// Limits a directly written word to addresses 0 to 127.
ModuleEntry LoadCellCalibration::address_entry() {
    return whole_number_entry(0, 127, 0);
}

// The range of a signed 16-bit word.
ModuleEntry LoadCellCalibration::data_entry() {
    return whole_number_entry(-32768, 32767, 0);
}

void LoadCellCalibration::watch_fields() {
    // The meter readings lead on to the first input capture.
    m_output.watch(*m_steps, But_ENull);

    // The fields of the tools, on leaving and on Enter; each keeps its value.
    // Enter presses no button here.
    const auto keep = [](QLineEdit* box, std::function<ModuleEntry()> entry, double& value) {
        // entry() is called at each check, so a raw-data field is tested against the limits valid
        // then. value refers to the window's member that was passed in, not to a local, and so
        // remains usable after keep has returned.
        EntryField::watch(box, [box, entry = std::move(entry), &value] {
            value = check_module_entry(box, entry()).value;
        })->on_enter([] {});
    };
    keep(
        Txt_Eingang_Rohdaten, [this] { return raw_entry(); }, m_rawEnd);
    keep(
        Txt_RohdatenX, [this] { return raw_entry(); }, m_rawMeasured);
    keep(Txt_Eichgewicht, &LoadCellCalibration::weight_entry, m_reference);
    keep(Txt_EndGewicht, &LoadCellCalibration::weight_entry, m_endWeight);
    // Checked but not kept: write_integration() reads the text again.
    EntryField::watch(Txt_AnzZyklen, [this] {
        check_module_entry(Txt_AnzZyklen, count_entry());
    })->on_enter([] {});
    // write_single() sends the two members kept here and looks at the boxes just to see whether
    // they are empty.
    keep(Txt_EEAdresse, &LoadCellCalibration::address_entry, m_address);
    keep(Txt_EEDaten, &LoadCellCalibration::data_entry, m_data);
}

// Two-wire mode is set before the port is reopened and stays set when that fails. Clearing it is
// up to the derived window when it closes.
bool LoadCellCalibration::open_link() {
    shared().link.g_two_wire_mode = true;
    return reopen_port_or_tell(kSettings19200);
}

// The middle capture is left out, as the derived window enables it according to the hardware. The
// sequence starts with the 20 mA output.
void LoadCellCalibration::start_steps() {
    for (QPushButton* b :
         {m_output.But_20mA, m_output.But_4mA, But_ENull, But_GEingang, m_output.But_Messen})
        b->setEnabled(true);
    m_steps->mark(m_output.But_20mA);
}

// --- Output and input steps -----------------------------------------------------

void LoadCellCalibration::drive_20mA() {
    ProgramRun run;
    run.unlock();
    before_20mA(run);
    run.command(loadcell::commands::kDrive20mA, profile().nominal.high);
    if (!finish_step(run))
        return;
    after_20mA();
    open_reading(m_output.Txt_20mA, QStringLiteral("20."));
}

// Works like drive_20mA() with the low code. Together the two readings are the input of measure().
void LoadCellCalibration::drive_4mA() {
    ProgramRun run;
    run.unlock();
    run.command(loadcell::commands::kDrive4mA, profile().nominal.low);
    if (!finish_step(run))
        return;
    open_reading(m_output.Txt_4mA, QStringLiteral("4."));
}

// The prefill leaves the decimals to the user: with the cursor behind "20.", typing 013 gives
// 20.013.
void LoadCellCalibration::open_reading(QLineEdit* box, const QString& prefill) {
    m_steps->mark(box);
    box->setText(prefill);
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

// Lets a step stop after a failed command without going on to its waits and reads. The failed run
// is finished here, so the caller simply returns.
bool LoadCellCalibration::going_on(ProgramRun& run) {
    if (run.ok())
        return true;
    run.finish();
    return false;
}

// Reads one converter value, as one word or, for a 22-bit target, as two joined words. On a failed
// read it returns false and leaves value untouched. The demo arguments are handed on to the reads.
bool LoadCellCalibration::read_adc(ProgramRun& run, int word, int highWord, qint32 demo,
                                   qint32 demoHigh, qint32& value) const {
    if (!run.read(word, demo))
        return false;
    // Copied at once, because reading the upper word replaces g_reply_value.
    const qint32 low = shared().link.g_reply_value;
    if (!profile().wide22) {
        value = low;
        return true;
    }
    // The low word first, then the upper part.
    if (!run.read(highWord, demoHigh))
        return false;
    value = loadcell::join_adc22(low, shared().link.g_reply_value);
    return true;
}

// Has the module capture the present input as the minimum or maximum of its range. If the profile
// reads captures back, the stored value is fetched in the same run and shown; otherwise the step
// ends with the command and the boxes stay as they are.
void LoadCellCalibration::capture(bool maximum) {
    const Profile p = profile();
    ProgramRun run;
    run.unlock();
    run.command(maximum ? loadcell::commands::kCaptureMax : loadcell::commands::kCaptureMin, 0);
    if (!going_on(run))
        return;
    // The wait and the pause stand between the capture command and the read, so that the read does
    // not follow the command at once.
    Antwortabwarten();
    m_steps->reset();
    Pause();
    if (p.readsCaptures) {
        qint32 value = 0;
        const bool read =
            maximum ? read_adc(run, loadcell::words::kAdcMax, loadcell::words::kAdcMaxHigh,
                               p.wide22 ? kDemoMaxLow : p.demoMax, kDemoMaxHigh, value)
                    : read_adc(run, loadcell::words::kAdcMin, loadcell::words::kAdcMinHigh,
                               p.wide22 ? kDemoMinLow : p.demoMin, kDemoMinHigh, value);
        if (!read || !run.finish())
            return;
        const QString text = read_back_text(QString::number(value));
        if (maximum) {
            show_adc_max(text);
        } else {
            Txt_Eingang_Min->setText(text);
            // Kept as a number for compute_raw(), which needs the minimum as the lower point of
            // its calculation.
            m_adcMin = value;
        }
    } else if (!run.finish()) {
        return;
    }
    // After the minimum comes the maximum, and after the maximum the output correction.
    m_steps->mark(maximum ? m_output.But_Messen : But_GEingang);
}

// Unlike minimum and maximum, the middle value is stored by the program and not by a capture
// command: it starts a measurement, fetches the result, writes it to the middle word and reads
// that word back for display.
void LoadCellCalibration::capture_middle() {
    ProgramRun run;
    run.command(loadcell::commands::kMeasure, 0);
    if (!going_on(run))
        return;
    Antwortabwarten();
    Pause();
    run.command(loadcell::commands::kRead, 0, 3890);
    // Written only after a successful read. Otherwise g_reply_value could still hold an earlier
    // reply, which would be stored as the middle point.
    if (run.ok())
        run.write(loadcell::words::kAdcMiddle, shared().link.g_reply_value);
    run.read(loadcell::words::kAdcMiddle, 2000);
    if (!run.finish())
        return;
    Txt_EMitte->setText(read_back_text(QString::number(shared().link.g_reply_value)));
    m_steps->mark(But_GEingang);
}

// Turns the two meter readings into corrected output codes and sends them. Unusable readings or a
// refused correction end the step before a run is started, so the module then receives nothing.
void LoadCellCalibration::measure() {
    if (!m_output.readings_are_numbers())
        return;
    const Profile p = profile();
    const loadcell::DacCorrection codes = loadcell::correct_dac_two_point(
        p.nominal, m_output.reading4.value_or(0), m_output.reading20.value_or(0));
    if (const auto refusal = loadcell::correction_refusal(codes.outcome)) {
        tell_refusal(*refusal);
        return;
    }
    ProgramRun run;
    run.command(loadcell::commands::kDrive4mA, codes.low);
    run.command(loadcell::commands::kDrive20mA, codes.high);
    // Tests whether the profile has a configuration word at all, not whether it is zero: a word of
    // 0 is written as well.
    if (p.config)
        run.write(loadcell::words::kConfig, *p.config);
    // Locking ends the sequence, so it follows the last write of this run.
    run.lock();
    if (!finish_step(run))
        return;
    // Leads back to the first step, where the outputs can be measured again with the new codes.
    m_steps->mark(m_output.But_20mA);
}

// --- Raw data -------------------------------------------------------------------

void LoadCellCalibration::write_adc_max(ProgramRun& run, qint32 value) const {
    if (!profile().wide22) {
        run.write(loadcell::words::kAdcMax, value);
        return;
    }
    const loadcell::Adc22Words w = loadcell::split_adc22(value);
    run.write(loadcell::words::kAdcMax, w.low);
    run.write(loadcell::words::kAdcMaxHigh, w.high);
}

// Reads the same words as a maximum capture, but with the profile's own demo value for raw data.
bool LoadCellCalibration::read_raw_back(ProgramRun& run, qint32& value) const {
    const Profile p = profile();
    return read_adc(run, loadcell::words::kAdcMax, loadcell::words::kAdcMaxHigh,
                    p.wide22 ? kDemoMaxLow : p.demoRawBack, kDemoMaxHigh, value);
}

// Writes a typed raw value as the converter maximum, in place of capturing it with a load applied.
// The box is then refilled from the module, so it shows what was stored and not what was typed.
void LoadCellCalibration::send_raw() {
    ProgramRun run;
    run.unlock();
    if (!going_on(run))
        return;
    m_steps->reset();
    if (Txt_Eingang_Rohdaten->text().isEmpty()) {
        prompts().message(QStringLiteral("Geben Sie die zu übertragenden Rohdaten ins Fenster "
                                         "rechts ein!"),
                          QString(), PromptIcon::None);
        return;
    }
    m_rawEnd = check_module_entry(Txt_Eingang_Rohdaten, raw_entry()).value;
    // The cast alone would cut off decimals, turning 1999.7 into 1999, so the value is rounded
    // first.
    write_adc_max(run, static_cast<qint32>(round_half_even(m_rawEnd)));
    const std::optional<QString> text = finish_with_raw_back(run);
    if (!text)
        return;
    Txt_Eingang_Rohdaten->setText(*text);
    // Set by windows that also want the value in the box of the maximum capture.
    if (profile().rawBackToMaxBox)
        Txt_Eingang_Max->setText(*text);
    m_steps->mark(m_output.But_Messen);
}

// Derives the converter maximum for the wanted end weight from the captured minimum and a raw
// value measured at a reference weight, then writes it like a typed one. The inputs and the result
// are checked before a run is started.
void LoadCellCalibration::compute_raw() {
    const bool filled = !Txt_RohdatenX->text().isEmpty() && !Txt_Eichgewicht->text().isEmpty() &&
                        !Txt_EndGewicht->text().isEmpty() && !Txt_Eingang_Min->text().isEmpty();
    // A zero counts as missing input. m_adcMin is set by capture() when it reads the minimum back;
    // typing into Txt_Eingang_Min does not change it.
    if (!filled || m_adcMin == 0 || m_reference == 0 || m_rawMeasured == 0 || m_endWeight == 0) {
        prompts().message(QStringLiteral("Fehlende oder Falsche Eingaben, bitte kontrollieren"),
                          QStringLiteral("Fehler"), PromptIcon::Critical);
        return;
    }
    m_reference = check_module_entry(Txt_Eichgewicht, weight_entry()).value;
    m_endWeight = check_module_entry(Txt_EndGewicht, weight_entry()).value;
    m_rawMeasured = check_module_entry(Txt_RohdatenX, raw_entry()).value;
    const std::optional<qint32> value =
        loadcell::extrapolate_adc_max(m_adcMin, m_rawMeasured, m_reference, m_endWeight);
    // The module would take a value beyond its converter wrapped.
    const qint32 high = profile().rawHigh;
    // Also catches the case that no value could be calculated. With a limit of 32767, a result of
    // 40000 is refused: as a signed 16-bit word it would become -25536.
    if (!value || *value < 0 || *value > high) {
        prompts().message(
            QStringLiteral("Das berechnete ADC Maximum liegt ausserhalb von 0 bis %1. Es wurde "
                           "nichts gesendet.")
                .arg(high),
            QStringLiteral("Fehler"), PromptIcon::Critical);
        return;
    }
    ProgramRun run;
    write_adc_max(run, *value);
    if (const std::optional<QString> text = finish_with_raw_back(run))
        show_adc_max(*text);
}

// Ends a run that has written the maximum. An empty result means that the read-back or the run
// failed, and the callers then leave their boxes unchanged.
std::optional<QString> LoadCellCalibration::finish_with_raw_back(ProgramRun& run) const {
    qint32 back = 0;
    if (!read_raw_back(run, back) || !run.finish())
        return std::nullopt;
    return read_back_text(QString::number(back));
}

// The maximum also goes into both raw-data boxes, where it can serve as the measured value or be
// edited and sent directly.
void LoadCellCalibration::show_adc_max(const QString& text) {
    Txt_Eingang_Max->setText(text);
    Txt_RohdatenX->setText(text);
    Txt_Eingang_Rohdaten->setText(text);
}

// --- Integration, read-out, single word -----------------------------------------------

void LoadCellCalibration::read_integration() {
    ProgramRun run;
    finish_with_integration(run);
}

// Shared ending for reading and writing, so after a write the box shows the count the module
// returns.
void LoadCellCalibration::finish_with_integration(ProgramRun& run) {
    run.read(loadcell::words::kIntegration, 4);
    if (run.finish())
        Txt_AnzZyklen->setText(read_back_text(QString::number(shared().link.g_reply_value)));
}

void LoadCellCalibration::write_integration() {
    ProgramRun run;
    run.unlock();
    if (!going_on(run))
        return;
    // The text is checked again here because no member keeps this entry. A refused count is not
    // written.
    const ModuleCheck c = check_module_entry(Txt_AnzZyklen, count_entry());
    if (!c.accepted)
        return;
    run.write(loadcell::words::kIntegration, static_cast<qint32>(round_half_even(c.value)));
    finish_with_integration(run);
}

// Reads the firmware version and then the words of m_readout row by row in one run. The first
// failure ends the loop: rows already read keep their new values, and later ones still show what
// they had.
void LoadCellCalibration::read_out() {
    // Fetched once, so that all rows are read with the same width.
    const bool wide = profile().wide22;
    ProgramRun run;
    // Argument 1 asks for the firmware, whereas capture_middle() uses the same command with 0 to
    // get a measured value.
    if (!run.command(loadcell::commands::kRead, 1, 0)) {
        run.finish();
        return;
    }
    Lbl_Firmware->setText(read_back_text(loadcell::firmware_text(shared().link.g_reply_value)));
    for (const ReadoutRow& r : std::as_const(m_readout)) {
        auto* label = findChild<QLabel*>(QString::fromLatin1(r.label));
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(r.box));
        label->setText(kReadingValue);
        qint32 value = 0;
        bool read = false;
        // For a 22-bit target the minimum and the maximum each take two words but fill one row.
        // Every other row is a single word.
        if (wide && r.word == loadcell::words::kAdcMin)
            read = read_adc(run, loadcell::words::kAdcMin, loadcell::words::kAdcMinHigh,
                            kDemoMinLow, kDemoMinHigh, value);
        else if (wide && r.word == loadcell::words::kAdcMax)
            read = read_adc(run, loadcell::words::kAdcMax, loadcell::words::kAdcMaxHigh,
                            kDemoMaxLow, kDemoMaxHigh, value);
        else if ((read = run.read(r.word, r.demo)))
            value = shared().link.g_reply_value;
        // The caption comes back before the result is tested, so a failed read does not leave the
        // waiting text standing.
        label->setText(QString::fromUtf8(r.caption));
        if (!read)
            break;
        box->setText(read_back_text(QString::number(value)));
        // The count also goes into the entry field of the integration frame, so both places agree.
        if (r.word == loadcell::words::kIntegration)
            Txt_AnzZyklen->setText(read_back_text(QString::number(value)));
    }
    // Reached after a break as well, so a run that failed in the middle is finished too.
    run.finish();
}

// Writes one word at a chosen address without reading it back. An empty box is refused, as the
// kept number would not match what the user sees.
void LoadCellCalibration::write_single() {
    if (Txt_EEAdresse->text().isEmpty() || Txt_EEDaten->text().isEmpty()) {
        prompts().message(QStringLiteral("Keine Daten im Adress- oder Datenfeld"),
                          QStringLiteral("Falsche Daten"), PromptIcon::Critical);
        return;
    }
    ProgramRun run;
    run.unlock();
    // Address and data are kept as double by the field checks and are rounded to whole numbers
    // here.
    run.write(static_cast<int>(round_half_even(m_address)),
              static_cast<qint32>(round_half_even(m_data)));
    run.finish();
}
