/*
 * Lets the user change the V5294's settings through a working copy of its flags word, kept in
 * shared().instrument.g_config_word. load() fills the copy and the controls from the instrument,
 * clicks on the options change single bits of it, and write_values() sends it back whole. limits()
 * looks at the same copy, so the choice of limit words follows the mode option at once. The
 * buttons are created in build(), which therefore has to run before load().
 */
#include "instruments/ph/frm_5294einstellen.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/word_bits.h"
#include "instruments/ph/meter_words.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Frm_5294Einstellen::Frm_5294Einstellen(QWidget* owner)
    : MeterSettingsWindow(owner, QStringLiteral("Frm_5294Einstellen"),
                          {"5294 Einstellen", "5294 User adjustment"}) {
    build();
    ui->place(600, {6420, 3570});
    load();
}

// Creates the controls first and arranges them afterwards. The layouts made without a parent are
// taken over when they are added to the window's layout.
void Frm_5294Einstellen::build() {
    QGroupBox* mode = make_mode_frame();
    follow_bit(Opt_mV, Opt_pH, meter_words_5294::kMillivoltBit);
    Opt_4_20mA = ui->option(QStringLiteral("Opt_4_20mA"), "4...20mA");
    Opt_0_20mA = ui->option(QStringLiteral("Opt_0_20mA"), "0...20mA");
    follow_bit(Opt_4_20mA, Opt_0_20mA, meter_words_5294::kOutput4To20mABit);
    QGroupBox* output = pair_frame(QStringLiteral("Fra_Stromausgang"),
                                   {"Signalausgang", "Signal output"}, Opt_4_20mA, Opt_0_20mA);
    Opt_0_14pH = ui->option(QStringLiteral("Opt_0_14pH"), "0...14pH");
    Opt_2_12pH = ui->option(QStringLiteral("Opt_2_12pH"), "2...12pH");
    // follow_bit() wants the option of the set bit first, while pair_frame() takes the upper one
    // first. Here they differ: 2...12pH sets the bit but stands below.
    follow_bit(Opt_2_12pH, Opt_0_14pH, meter_words_5294::kOutputSpan2To12PhBit);
    QGroupBox* span =
        pair_frame(QStringLiteral("Fra_Bereich_Strom"),
                   {"pH Bereich Signalausgang", "pH range signal output"}, Opt_0_14pH, Opt_2_12pH);
    // follow_box() is given a mask, 1 shifted by the bit number, where follow_bit() takes the
    // number itself.
    ui->on_click(m_temperature.pt100, [this] {
        m_temperature.follow_box(&shared().instrument.g_config_word,
                                 1 << meter_words_5294::kManualTemperatureBit);
    });

    auto* temperature = new QVBoxLayout;
    temperature->addWidget(m_temperature.label);
    temperature->addWidget(m_temperature.text);
    temperature->addWidget(m_temperature.pt100);

    auto* top = new QHBoxLayout;
    top->addWidget(mode);
    top->addWidget(output);
    top->addWidget(span);
    auto* middle = new QHBoxLayout;
    middle->addLayout(temperature);
    middle->addSpacing(24);
    middle->addLayout(measured_value_column(), 1);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addStretch();
    layout->addLayout(button_row());

    connect(m_buttons.quit, &QPushButton::clicked, this, &Frm_5294Einstellen::leave);
}

// The handlers run long after this function has returned. `flags` refers to the shared word, which
// outlasts the call, but `bit` is a local and must be captured by value. Example: with bit 2, a
// word of 1 becomes 5 on `set` and 1 again on `clear`.
void Frm_5294Einstellen::follow_bit(QRadioButton* set, QRadioButton* clear, int bit) {
    qint32& flags = shared().instrument.g_config_word;
    ui->on_click(set, [&flags, bit] { flags |= 1 << bit; });
    ui->on_click(clear, [&flags, bit] { flags &= ~(1 << bit); });
}

// The frame becomes the parent of the layout and of both buttons, which groups the two radio
// buttons so that checking one releases the other.
QGroupBox* Frm_5294Einstellen::pair_frame(const QString& name, const TextPair& title,
                                          QRadioButton* first, QRadioButton* second) {
    QGroupBox* frame = ui->frame(name, title);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(first);
    options->addWidget(second);
    return frame;
}

// Overwrites the shared flags word, so bits changed there before the window opened are replaced by
// what this read returns.
void Frm_5294Einstellen::load() {
    LoadReads reads;
    qint32& flags = shared().instrument.g_config_word;
    flags = reads.read(meter_words_5294::kFlags, 0);
    // The options are shown from this copy, so a change to the shared word in between cannot make
    // them disagree with what was read.
    const qint32 read = flags;
    ui->set_checked(has_bit(read, meter_words_5294::kMillivoltBit) ? Opt_mV : Opt_pH, true);
    ui->set_checked(has_bit(read, meter_words_5294::kOutput4To20mABit) ? Opt_4_20mA : Opt_0_20mA,
                    true);
    ui->set_checked(
        has_bit(read, meter_words_5294::kOutputSpan2To12PhBit) ? Opt_2_12pH : Opt_0_14pH, true);
    m_temperature.field->load(
        loaded_meter_temperature(reads.read(meter_words_5294::kManualTemperature, 250)));
    m_temperature.show_source(ui, has_bit(read, meter_words_5294::kManualTemperatureBit));
    // The firmware word is read apart from `reads`, so finish_load() does not learn of it from
    // there. Without a value m_firmware stays 0.
    if (const auto firmware =
            read_word_value(meter_words_5294::kFirmware, 261, ReadFailure::nowhere()))
        m_firmware = *firmware;
    finish_load(reads);
}

// Decides by the working copy and not by what was last read: after a click on mV both limits move
// to the millivolt words, even before anything is programmed. Both switch together, never one
// alone.
MeterLimits Frm_5294Einstellen::limits() const {
    const bool millivolts =
        has_bit(shared().instrument.g_config_word, meter_words_5294::kMillivoltBit);
    return {.millivolts = millivolts,
            .limit1Word = millivolts ? meter_words_5294::kLimitMv1 : meter_words_5294::kLimitPh1,
            .limit2Word = millivolts ? meter_words_5294::kLimitMv2 : meter_words_5294::kLimitPh2};
}

// The flags go out as a whole word, including bits without a control here, which still have the
// value that load() read.
void Frm_5294Einstellen::write_values(ProgramRun& run) {
    run.write(meter_words_5294::kFlags, shared().instrument.g_config_word);
    run.write(meter_words_5294::kManualTemperature, m_temperature.field->word());
}

// The guard from enter() is held until accept() has returned; if none is given, the click is
// dropped and the window stays open. Nothing is written on this way out.
void Frm_5294Einstellen::leave() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    accept();
}
