#include "instruments/display/frm_5173initialisieren.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/display/calibration_5173.h"
#include "link/link.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace display_words_5173;

namespace {

const QString kSettingsSection = QStringLiteral("5173Initialisieren");
const QString kSettingsKey = QStringLiteral("Serienummer");

std::optional<QString> stored_serial() {
    if (!settings().contains(kSettingsSection, kSettingsKey))
        return std::nullopt;
    return settings().get(kSettingsSection, kSettingsKey);
}

// What the user must apply at the input before each step.
const char* const kTips[] = {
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

const QList<CaptureStep>& Frm_5173Initialisieren::capture_steps() {
    static const QList<CaptureStep> steps{
        {"But_0V1", "&1  0V   (0 ... 1V)", "Txt_0V1", "A0", 2, 423, 323},
        {"But_0V10", "&2  0V   (0 ... 10V)", "Txt_0V10", "A1", 3, 143, 423},
        {"But_0mA20", "&3  0mA  (0 ... 20mA)", "Txt_0mA20", "A3", 5, 442, 321},
        {"But_1V1", "&4  1V  (0 ... 1V)", "Txt_1V1", "A5", 6, 15423, 15532},
        {"But_10V10", "&5  10V  (0 ... 10V)", "Txt_10V10", "A6", 7, 15444, 15423},
        {"But_20mA20", "&6  20mA  (0 ... 20mA)", "Txt_20mA20", "A8", 9, 15232, 15244},
    };
    return steps;
}

Frm_5173Initialisieren::Frm_5173Initialisieren(QWidget* owner)
    : CalibrationWindow(owner, QStringLiteral("Frm_5173Initialisieren"),
                        {"Konfiguration der Hardware: V5173", "Hardware configuration: V5173"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {6240, 4530}});
}

void Frm_5173Initialisieren::build() {
    Lbl_Eingang = input_heading(ui);

    auto* steps = new QGridLayout;
    QStringList tips;
    for (const char* tip : kTips)
        tips << QString::fromUtf8(tip);
    m_rows = add_capture_rows(
        ui, steps, capture_steps(), [this](int row) { capture(row); }, tips);

    Lbl_Seriennummer = ui->label(QStringLiteral("Lbl_Seriennummer"), {"Seriennummer:", "Serial#:"});
    Txt_Serieno = ui->field(QStringLiteral("Txt_Serieno"));
    Txt_Serieno->setReadOnly(true);
    Txt_Serieno->setText(QStringLiteral("serial #"));
    Scr_Serieno = ui->scroll(QStringLiteral("Scr_Serieno"));
    Scr_Serieno->setRange(0, kLastSerial);
    Scr_Serieno->setSingleStep(1);
    Scr_Serieno->setPageStep(100);
    // A number is given when the user lets go of the slider, not for every
    // number it passes.
    Scr_Serieno->setTracking(false);
    connect(Scr_Serieno, &QScrollBar::valueChanged, this, &Frm_5173Initialisieren::give_serial);

    QLabel* Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"), "Firmware");
    Txt_Version = ui->field(QStringLiteral("Txt_Version"));
    Txt_Version->setReadOnly(true);
    Txt_Version->setText(QStringLiteral("Version"));

    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");

    // Each box under its label: beside it, the narrow column would cut off
    // the firmware version.
    auto* right = new QVBoxLayout;
    const QList<QWidget*> column{Lbl_Seriennummer, Txt_Serieno, Scr_Serieno, Lbl_Firmware,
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
    load_serial();
    load_firmware();
    for (int i = 0; i < m_rows.size(); ++i)
        read_into(m_rows[i].box, capture_steps()[i].word, capture_steps()[i].demoAtOpening);
    open_changes();
    OpeningRepair repair;
    repair_words(repair);
}

void Frm_5173Initialisieren::load_serial() {
    Scr_Serieno->setEnabled(false);
    // A failed read is shown in the box.
    if (const std::optional<qint32> found = read_word_value(kSerial, 1234, shown_in(Txt_Serieno))) {
        if (has_serial_5173(*found)) {
            // The instrument keeps its number; nothing is written.
            shared().calibration.g_serial_number = *found;
            m_serial = *found;
            set_position(*found);
            show_highlighted(Txt_Serieno, QString::number(*found));
        } else {
            offer_serial();
        }
    }
    Scr_Serieno->setEnabled(true);
}

void Frm_5173Initialisieren::offer_serial() {
    const std::optional<QString> stored = stored_serial();
    const SerialProposal proposal = propose_serial(stored);
    switch (proposal.outcome) {
    case SerialProposal::Outcome::Next:
        set_position(proposal.number);
        break;
    case SerialProposal::Outcome::Exhausted:
        set_position(kLastSerial);
        break;
    case SerialProposal::Outcome::Unreadable:
        break;
    }
    if (const std::optional<int> number = confirm_serial_proposal(proposal, stored, kLastSerial))
        give_serial(*number);
}

void Frm_5173Initialisieren::load_firmware() {
    const std::optional<qint32> version = read_word_value(kFirmware, 100, ReadFailure::nowhere());
    if (!version) {
        Txt_Version->setText(QStringLiteral("ab V.1.06"));
        return;
    }
    shared().instrument.g_firmware_version = *version;
    Txt_Version->setText(version_text_5173(*version));
}

void Frm_5173Initialisieren::repair_words(OpeningRepair& repair) {
    const struct {
        int word;
        qint32 demo;
    } checked[] = {{kLimit1, 0}, {kLimit2, 0}, {kHysteresis1, 5}, {kHysteresis2, 5}, {kFilter, 8}};
    for (const auto& c : checked)
        repair.word(c.word, c.demo, [&c](qint32 value) { return repair_5173(c.word, value); });
}

// --- Steps ------------------------------------------------------------------

void Frm_5173Initialisieren::capture(int row) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    run_capture(m_rows[row].box, capture_steps()[row]);
}

void Frm_5173Initialisieren::set_position(int number) {
    const QSignalBlocker quiet(Scr_Serieno);
    Scr_Serieno->setValue(number);
}

void Frm_5173Initialisieren::give_serial(int number) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const bool wasEnabled = Scr_Serieno->isEnabled();
    Scr_Serieno->setEnabled(false);
    shared().calibration.g_serial_number = number;
    show_normal(Txt_Serieno, QString::number(number));
    if (!link().send_command(QStringLiteral("T3"), number, 0)) {
        show_normal(Txt_Serieno, shared().link.g_last_error_text);
    } else {
        m_serial = number;
        read_into(Txt_Serieno, kSerial, 1234);
    }
    Scr_Serieno->setEnabled(wasEnabled);
}

void Frm_5173Initialisieren::before_lock(ProgramRun& run) {
    // The instrument leaves the factory as a V5173 with neutral gain and zero.
    run.write(kIdentity, kType5173);
    run.command(QStringLiteral("T5"), kNeutralGain);
    run.command(QStringLiteral("T6"), kNeutralZero);
}

// --- Leaving ----------------------------------------------------------------

void Frm_5173Initialisieren::done(int result) {
    if (!m_closed) {
        m_closed = true;
        if (m_serial)
            settings().save(kSettingsSection, kSettingsKey,
                            serial_to_store(stored_serial(), *m_serial));
    }
    QDialog::done(result);
}
