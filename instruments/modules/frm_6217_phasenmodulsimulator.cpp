/*
 * Puts the PC in the place of a phase module on the bus. The boxes write into the simulator block
 * and status byte of the shared bus state, and the dispatcher answers requests from there, so no
 * request is handled here. Opening the window sets the simulator mode, opens the port, claims the
 * line and then starts the simulator port. The default button writes its values, claims the line
 * again and restarts the simulator port.
 */
#include "instruments/modules/frm_6217_phasenmodulsimulator.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/window_registry.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The key for both the menu entry's state and the modal call; it equals the window name the
// bootloader dialog gives itself.
const QString kBootloader = QStringLiteral("Frm_6217PhasenmodulBootloader");

struct ValueRow {
    const char* box;
    const char* label;
    const char* initial;
    const char* fallback;
    double standard; // "Set Default Value"
};

constexpr ValueRow kValueRows[] = {
    {"Txt_PhaseF", "PhaseF", "25.0", "25.0", 40.0},
    {"Txt_PhaseR", "PhaseR", "5.0", "5.0", 5.0},
    {"Txt_PhaseDelta", "PhaseDelta", "20.0", "20.0", 35.0},
    {"Txt_MagnitudeF", "MagnitudeF", "40.0", "40.0", 15000000.0},
    {"Txt_MagnitudeR", "MagnitudeR", "70.0", "70.0", 80000000.0},
    // Falls back to the default, not to the initial text.
    {"Txt_Temperature", "Temperature Tm", "25.0", "33.3", 33.3},
};

// The order here must match kValueRows and m_values, as one index serves all three. The result
// refers into the shared block, so assigning to it changes what is answered. The index is not
// checked and must lie in 0 to 5.
float& block_value(int index) {
    HalvikSimBlock& b = shared().bus.g_halvik_block_sim;
    float* const values[] = {&b.PhaseF,     &b.PhaseR,     &b.PhaseDelta,
                             &b.MagnitudeF, &b.MagnitudeR, &b.Temperature};
    return *values[index];
}

} // namespace

Frm_6217_PhasenmodulSimulator::Frm_6217_PhasenmodulSimulator(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_6217_PhasenmodulSimulator"), "V6217 Phasenmodul Simulator",
                    Controls::DemoMark::Spared);

    QMenuBar* bar = ui->menu_bar();
    QAction* bootloader = bar->addAction(QString());
    bootloader->setObjectName(QStringLiteral("Mnu_Bootloader"));
    ui->set_caption(bootloader, TextPair("Boodloader"));
    window_registry().update_entry(bootloader, kBootloader);
    connect(bootloader, &QAction::triggered, this, [this] {
        if (EntryField::check_focused(this))
            window_registry().show_modal(kBootloader, this);
    });

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(
        wrapped(ui->label(QStringLiteral("Lbl_Info"),
                          "Dieses Programm simuliert ein Phasenmodul und sendet auf eine Anfrage "
                          "vom Applikationsboard, die eingestellten Messwerte zurück. ")));
    layout->addWidget(wrapped(ui->label(
        QStringLiteral("Lbl_Hinweis"),
        "Falls die Kommunikation nicht funktioniert, muss auf den Knopf Set Default Value "
        "gedrückt werden. Phasenmodul wird nicht immer erkannt vom Applikationsmodul. "
        "Optimierung nötig")));

    auto* grid = new QGridLayout;
    for (int i = 0; i < kValues; ++i) {
        const ValueRow& r = kValueRows[i];
        // The initial text goes in before the watch is attached, so filling the box does not call
        // take_value. The label name drops the first four characters of the box name: "Txt_PhaseF"
        // gives "Lbl_PhaseF".
        m_values[i] = ui->field(QString::fromUtf8(r.box));
        m_values[i]->setText(QString::fromUtf8(r.initial));
        grid->addWidget(
            ui->label(QStringLiteral("Lbl_%1").arg(QString::fromUtf8(r.box).mid(4)), r.label), i,
            0);
        grid->addWidget(m_values[i], i, 1);
        EntryField::watch(m_values[i], [this, i] { take_value(i); });
    }
    Txt_Status = ui->field(QStringLiteral("Txt_Status"));
    Txt_Status->setText(QStringLiteral("0"));
    grid->addWidget(ui->label(QStringLiteral("Lbl_Status"), "Status"), kValues, 0);
    grid->addWidget(Txt_Status, kValues, 1);
    // Connected after the "0" is set, so opening the window leaves the stored status as it was.
    connect(Txt_Status, &QLineEdit::textChanged, this,
            [this] { EntryField::run_nested([this] { take_status(); }); });
    layout->addLayout(grid);

    QPushButton* standard = ui->button(QStringLiteral("But_SetDefault"), "Set Default Value");
    connect(standard, &QPushButton::clicked, this,
            &Frm_6217_PhasenmodulSimulator::set_default_values);
    layout->addWidget(standard);

    // Load: the dispatcher answers as the phase module; the boxes' texts are
    // not taken into the block, which keeps what it held.
    shared().bus.g_halvik_sim_mode = 1;
    // The result is kept because the line is claimed in either case; only the simulator port
    // depends on it.
    const bool opened = open_halvik_port();
    claim_line();
    // A port that did not open has been told once.
    if (opened)
        open_halvik_sim_port();
    ui->place(300, {5700, 6600});
}

void Frm_6217_PhasenmodulSimulator::claim_line() {
    // A fresh claim: a window opened from here may have reopened the line.
    m_session.reset();
    m_session.emplace();
    // The addresses are shared with the other bus windows, which may set them the other way round,
    // so each claim writes them again.
    BusState& bus = shared().bus;
    bus.g_halvik_own_address = kHalvikModule;
    bus.g_halvik_peer_address = kHalvikMaster;
}

// Text that is no number is replaced by the row's fallback, and the box is then read a second
// time, so box and block agree: "abc" in Txt_Temperature becomes "33.3" and 33.3 is stored. There
// is no range check.
void Frm_6217_PhasenmodulSimulator::take_value(int index) {
    QLineEdit* box = m_values[index];
    if (!is_number(box->text()))
        box->setText(QString::fromUtf8(kValueRows[index].fallback));
    block_value(index) = static_cast<float>(entry_number(box->text()));
}

void Frm_6217_PhasenmodulSimulator::take_status() {
    // The status is one byte: a number outside it is no status.
    EntryValue text = Txt_Status->text();
    if (!in_range(text, 0, 255)) {
        shared().bus.g_halvik_sim_status = 0;
        if (Txt_Status->text() != QStringLiteral("0"))
            Txt_Status->setText(QStringLiteral("0"));
        return;
    }
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range check above keeps
    // the result within a quint8.
    shared().bus.g_halvik_sim_status = static_cast<quint8>(round_half_even(entry_number(text)));
}

void Frm_6217_PhasenmodulSimulator::set_default_values() {
    for (int i = 0; i < kValues; ++i) {
        // Written directly, so the block gets its value whether or not setText reaches the watch.
        // Ten significant digits keep the large magnitudes out of exponent form: 15000000 is shown
        // as "15000000", not "1.5e+07".
        block_value(i) = static_cast<float>(kValueRows[i].standard);
        m_values[i]->setText(QString::number(kValueRows[i].standard, 'g', 10));
    }
    // The status box shows what is answered, like the value boxes.
    shared().bus.g_halvik_sim_status = 0;
    Txt_Status->setText(QStringLiteral("0"));
    claim_line();
    open_halvik_sim_port();
}
