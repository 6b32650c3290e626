#include "instruments/isolating/frm_7537initialisieren.h"
#include "common/config.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/serial_bar.h"
#include "instruments/isolating/calibration_7537.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Serial numbers run from 100 to 3000; the scroll bar reaches 5000.
constexpr int kFirstSerial7537 = 100;
constexpr int kLastSerial7537 = 3000;
constexpr int kHighestPosition7537 = 5000;
constexpr int k7537FirmwareWord = 19;
constexpr int kRangeWord = 1;

// Firmware from this version on takes the write-unlock word.
constexpr qint32 kUnlockingFirmware = 0x200;

// The zero captures of the four input ranges, in the order of their boxes.
const CaptureStep kZeroSteps[] = {
    {"But_0V1", "", "Txt_0V1", "A0", 2, 334, 352},
    {"But_0V1", "", "Txt_0V10", "A1", 3, 325, 363},
    {"But_0V1", "", "Txt_0V100", "A2", 4, 311, 323},
    {"But_0V1", "", "Txt_0mA20", "A3", 5, 345, 397},
};
const char* const kZeroLabels[] = {"Min. 0 ... 1V", "Min 0 ... 10V", "Min. 0 ... 100V",
                                   "Min. 0 ... 20mA"};

} // namespace

Frm_7537Initialisieren::Frm_7537Initialisieren(QWidget* owner)
    : SerialBarWindow(owner, QStringLiteral("Frm_7537Initialisieren"),
                      {"Konfiguration der Hardware: V7537", "Hardware configuration: V7537"}) {
    assemble({.offsetTwips = 600, .sizeTwips = {7200, 7200}});
}

void Frm_7537Initialisieren::build() {
    QLabel* Lbl_Eingang = as_heading(input_heading(ui));
    QLayout* input = build_input();
    auto* Line1 = ui->make<QFrame>(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    QLabel* Lbl_Ausgang =
        as_heading(ui->label(QStringLiteral("Lbl_Ausgang"), {"Konfiguration der Ausgangsstufe:",
                                                             "Configuration output circuit:"}));
    QLayout* output = build_output();
    auto* Line3 = ui->make<QFrame>(QStringLiteral("Line3"));
    Line3->setFrameShape(QFrame::HLine);
    QLayout* bottom = build_bottom();

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Eingang);
    layout->addLayout(input);
    layout->addWidget(Line1);
    layout->addWidget(Lbl_Ausgang);
    layout->addLayout(output);
    layout->addWidget(Line3);
    layout->addLayout(bottom);
}

// Input stage: the zero capture of all four ranges on the left, the
// full-scale captures on the right.
QLayout* Frm_7537Initialisieren::build_input() {
    QPushButton* But_0V1 = ui->button(
        QStringLiteral("But_0V1"), QStringLiteral("&1  Start Minimum einlesen"),
        QStringLiteral("Der V7537 speichert die am Eingang angelegten Signale als Null. --> Alle "
                       "Eingangssignale auf Null stellen!"));
    connect(But_0V1, &QPushButton::clicked, this, &Frm_7537Initialisieren::capture_zeros);
    auto* input = new QGridLayout;
    input->addWidget(But_0V1, 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        m_zeroBoxes[i] = capture_box(ui, QString::fromLatin1(kZeroSteps[i].box), 6);
        m_zeroBoxes[i]->setText(QStringLiteral("AD-Wert"));
        input->addWidget(m_zeroBoxes[i], i + 1, 0);
        input->addWidget(ui->label(QStringLiteral("Label%1").arg(i + 1), kZeroLabels[i]), i + 1, 1);
        m_fullButtons[i] = ui->button(QString::fromLatin1(kFullScaleCaptures7537[i].button),
                                      QString::fromUtf8(kFullScaleCaptures7537[i].caption),
                                      QString::fromUtf8(kFullScaleTips7537[i]));
        m_fullBoxes[i] = capture_box(ui, QString::fromLatin1(kFullScaleCaptures7537[i].box), 6);
        m_fullBoxes[i]->setText(QStringLiteral("AD-Wert Max."));
        connect(m_fullButtons[i], &QPushButton::clicked, this,
                [this, i] { capture_full_scale(i); });
        input->addWidget(m_fullButtons[i], i + 1, 3);
        input->addWidget(m_fullBoxes[i], i + 1, 4);
    }
    input->setColumnMinimumWidth(2, 16);
    return input;
}

// Output stage: one row per range, its zero point left, its full scale
// right, each as label above button with the entry box beside it.
QLayout* Frm_7537Initialisieren::build_output() {
    auto* output = new QGridLayout;
    m_outputs = std::make_unique<OutputStage7537>(ui, m_busy);
    for (int i = 0; i < OutputStage7537::kPoints; ++i) {
        const int row = (i / 2) * 2;
        const int column = (i % 2) * 3;
        output->addWidget(m_outputs->label(i), row, column, 1, 2);
        output->addWidget(m_outputs->button(i), row + 1, column);
        output->addWidget(m_outputs->box(i), row + 1, column + 1);
    }
    output->setColumnMinimumWidth(2, 16);
    return output;
}

// The serial number bar, the firmware and the end buttons.
QLayout* Frm_7537Initialisieren::build_bottom() {
    QLabel* Lbl_Serienummer =
        ui->label(QStringLiteral("Lbl_Serienummer"), {"Serienummer", "Serial#"});
    SerialBar& serialBar = add_serial_bar(SerialBar::Rules{
        .section = QStringLiteral("7537Initialisieren"),
        .first = kFirstSerial7537,
        .highest = kHighestPosition7537,
        .keeps = [](qint32 n) { return n >= kFirstSerial7537 && n <= kLastSerial7537; },
        .placeholder = QStringLiteral("Serieno")});
    QLabel* Lbl_Version = ui->label(QStringLiteral("Lbl_Version"), QStringLiteral("Firmware"));
    Txt_Version = ui->field(QStringLiteral("Txt_Version"));
    Txt_Version->setReadOnly(true);
    add_end_buttons(QStringLiteral("But_initloeschen"), "Initialisierung löschen");

    auto* serial = new QGridLayout;
    serial->addWidget(Lbl_Serienummer, 0, 0);
    serial->addWidget(serialBar.bar(), 1, 0);
    serial->addWidget(serialBar.box(), 2, 0);
    serial->addWidget(Lbl_Version, 0, 1);
    serial->addWidget(Txt_Version, 2, 1);
    serial->setColumnStretch(0, 2);
    serial->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(serial, 1);
    lay_out_end_buttons(bottom);
    return bottom;
}

// --- Opening ----------------------------------------------------------------

void Frm_7537Initialisieren::load() {
    const WaitCursor hourglass;
    serial_bar().load();

    // The stored values are shown as they are, in the normal colours:
    // converter values, output codes and the serial number are unsigned
    // words, all shown alike (an erased word as 65535).
    for (int i = 0; i < 4; ++i)
        if (const auto v = read_word_value(kZeroSteps[i].word, kZeroSteps[i].demoAtOpening,
                                           shown_in(m_zeroBoxes[i])))
            show_normal(m_zeroBoxes[i], read_back_text(word_text(*v, WordRead::Unsigned)));
    for (int i = 0; i < 4; ++i)
        if (const auto v =
                read_word_value(kFullScaleCaptures7537[i].word,
                                kFullScaleCaptures7537[i].demoAtOpening, shown_in(m_fullBoxes[i])))
            show_normal(m_fullBoxes[i], read_back_text(word_text(*v, WordRead::Unsigned)));
    m_outputs->show_stored_codes();

    // Firmware from 2.00 on shows its version and takes the write-unlock word.
    if (const auto firmware = read_word_value(k7537FirmwareWord, 220, ReadFailure::nowhere());
        firmware && *firmware >= kUnlockingFirmware) {
        shared().instrument.g_firmware_version = *firmware;
        Txt_Version->setText(QString::number(*firmware, 16).toUpper());
        open_changes();
    }

    // An erased memory holds 0xFFFF as its range word: 0..1 V in and out.
    if (const auto range = read_word_value(kRangeWord, 0, ReadFailure::nowhere());
        range && (*range & 0xFFFF) == 0xFFFF)
        link().send_command(QStringLiteral("T4"), 0, 0);
}

// --- Input stage ------------------------------------------------------------

void Frm_7537Initialisieren::capture_zeros() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    // A failed range does not keep the others from being captured.
    for (int i = 0; i < 4; ++i)
        if (send_capture(m_zeroBoxes[i], QString::fromLatin1(kZeroSteps[i].command), false,
                         kSentGerman))
            read_into(m_zeroBoxes[i], kZeroSteps[i].word, kZeroSteps[i].demoAfterStep,
                      WordRead::Unsigned);
}

void Frm_7537Initialisieren::capture_full_scale(int range) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const CaptureStep& step = kFullScaleCaptures7537[range];
    QLineEdit* box = m_fullBoxes[range];
    // The instrument takes the full scale on the second command; a failed
    // one reads nothing back.
    const QString command = QString::fromLatin1(step.command);
    if (send_capture(box, command, false, kSentGerman) &&
        send_capture(box, command, false, kSentGerman))
        read_into(box, step.word, step.demoAfterStep, WordRead::Unsigned);
}
