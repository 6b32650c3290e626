/*
 * Builds the calibration window of the V5173 and runs its input capture steps. The list from
 * capture_steps() stands behind the rows: build() makes the rows from it, load() fills their
 * boxes, and capture() runs a step by the same row index. At opening the serial number, the
 * firmware version and the capture words are read first, and the limit, hysteresis and filter
 * words are checked for repair last.
 */
#include "instruments/display/frm_5173initialisieren.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/display/calibration_5173.h"
#include "instruments/display/input_capture_steps.h"
#include "link/link.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// What the user must apply at the input before each step.
const char* const kTips5173[] = {
    "Der V5173 speichert die am Eingang angelegte Spannung als Null für den Eingang 0 ... 1V. "
    "Sie muss 0.0V betragen.",
    "Der V5173 speichert die am Eingang angelegte Spannung als Null für den Eingang 0 ... 10V. "
    "Sie muss 0.0V betragen.",
    "Der V5173 speichert den am Eingang angelegten Strom als Null für den Eingang 0 ... 20mA. "
    "Er muss 0.0mA betragen.",
    "Der V5173 speichert die am Eingang angelegte Spannung als Maximum für den Eingang 0 ... 1V. "
    "Sie muss 1.0V betragen.",
    "Der V5173 speichert die am Eingang angelegte Spannung als Maximum für den Eingang 0 ... "
    "10V. Sie muss 10.0V betragen.",
    "Der V5173 speichert den am Eingang angelegten Strom als Maximum für den Eingang 0 ... 20mA. "
    "Er muss 20.0mA betragen.",
};

} // namespace

// The order must be that of kTips5173: the three zero steps, then the three full-scale steps, each
// time for 1 V, 10 V and 20 mA. The list is static, so the returned reference outlives the window.
const QList<CaptureStep>& Frm_5173Initialisieren::capture_steps() {
    using enum InputCapture;
    static const QList<CaptureStep> steps = input_capture_steps({
        {Zero1V, 423, 323},
        {Zero10V, 143, 423},
        {Zero20mA, 442, 321},
        {Full1V, 15423, 15532},
        {Full10V, 15444, 15423},
        {Full20mA, 15232, 15244},
    });
    return steps;
}

Frm_5173Initialisieren::Frm_5173Initialisieren(QWidget* owner)
    : SerialBarWindow(owner, QStringLiteral("Frm_5173Initialisieren"),
                      {"Konfiguration der Hardware: V5173", "Hardware configuration: V5173"}) {
    // Called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's build() and load().
    assemble({.offsetTwips = 600, .sizeTwips = {6240, 4530}});
}

// Creates m_rows, the serial bar and Txt_Version, all of which load() writes to, so it has to run
// before load().
void Frm_5173Initialisieren::build() {
    Lbl_Eingang = input_heading(ui);

    auto* steps = new QGridLayout;
    QStringList tips;
    for (const char* tip : kTips5173)
        tips << QString::fromUtf8(tip);
    m_rows = add_capture_rows(
        ui, steps, capture_steps(), [this](int row) { capture(row); }, tips);

    Lbl_Seriennummer = ui->label(QStringLiteral("Lbl_Seriennummer"), {"Seriennummer:", "Serial#:"});
    SerialBar& serial =
        add_serial_bar(SerialBar::Rules{.section = QStringLiteral("5173Initialisieren"),
                                        .word = display_words_5173::kSerial,
                                        .first = kFirstSerial5173,
                                        .highest = kLastSerial5173,
                                        .keeps = has_serial_5173,
                                        .placeholder = QStringLiteral("serial #"),
                                        .shownAs = WordRead::Signed});
    // The box stands above the bar, and comes first in the tab order.
    QWidget::setTabOrder(serial.box(), serial.bar());

    QLabel* Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"), "Firmware");
    Txt_Version = ui->field(QStringLiteral("Txt_Version"));
    Txt_Version->setReadOnly(true);
    Txt_Version->setText(QStringLiteral("Version"));

    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");

    // Each box under its label: beside it, the narrow column would cut off
    // the firmware version.
    auto* right = new QVBoxLayout;
    const QList<QWidget*> column{Lbl_Seriennummer, serial.box(), serial.bar(), Lbl_Firmware,
                                 Txt_Version};
    for (QWidget* w : column)
        right->addWidget(w);
    lay_out_end_buttons(right);
    auto* columns = new QHBoxLayout;
    columns->addLayout(steps);
    columns->addSpacing(12);
    columns->addLayout(right);
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Eingang);
    layout->addLayout(columns);
    layout->addStretch();
}

// --- Opening ----------------------------------------------------------------

void Frm_5173Initialisieren::load() {
    const WaitCursor hourglass;
    serial_bar().load();
    load_firmware();
    // Relies on one row for each capture step, in the same order: index i takes the box from the
    // one list and the word from the other.
    for (int i = 0; i < m_rows.size(); ++i)
        read_into(m_rows[i].box, capture_steps()[i].word, capture_steps()[i].demoAtOpening);
    open_changes();
    OpeningRepair repair;
    repair_words(repair);
}

// If the read fails, the field shows a fixed text and g_firmware_version keeps its former value,
// so code that uses the shared version still sees the earlier one.
void Frm_5173Initialisieren::load_firmware() {
    const std::optional<qint32> version =
        read_word_value(display_words_5173::kFirmware, 100, ReadFailure::nowhere());
    if (!version) {
        Txt_Version->setText(QStringLiteral("ab V.1.06"));
        return;
    }
    shared().instrument.g_firmware_version = *version;
    Txt_Version->setText(version_text_5173(*version));
}

// Hands each word's number to repair_5173() along with the value, so that one function can hold
// the rules of all five words. The lambda refers to an entry of the local array and must not be
// called after this method returns, although the OpeningRepair lives on in load().
void Frm_5173Initialisieren::repair_words(OpeningRepair& repair) {
    const struct {
        int word;
        qint32 demo;
    } checked[] = {{display_words_5173::kLimit1, 0},
                   {display_words_5173::kLimit2, 0},
                   {display_words_5173::kHysteresis1, 5},
                   {display_words_5173::kHysteresis2, 5},
                   {display_words_5173::kFilter, 8}};
    for (const auto& c : checked)
        repair.word(c.word, c.demo, [&c](qint32 value) { return repair_5173(c.word, value); });
}

// --- Steps ------------------------------------------------------------------

void Frm_5173Initialisieren::capture(int row) {
    // The guard is held until this method returns. A click that arrives while a step is still
    // running finds it taken and does nothing.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    run_capture(m_rows[row].box, capture_steps()[row]);
}

// Written whatever the identity word held before: an instrument with the plain decimal 5173 gets
// the code 0x5173 here.
void Frm_5173Initialisieren::before_neutral(ProgramRun& run) {
    // The instrument leaves the factory as a V5173.
    run.write(display_words_5173::kIdentity, display_words_5173::kType5173);
}
