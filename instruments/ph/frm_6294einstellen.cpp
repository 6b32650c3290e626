/*
 * Lets the user set a meter's measuring mode, temperature source and three output and measuring
 * ranges, with the measured value polled once a second. The kRanges table drives the range fields,
 * and m_ranges holds the box and the word to write for each entry under the same index. Loading or
 * a user's entry sets a word, and write_values sends only the words that are set. The mode,
 * temperature and contact choices are bits of m_optionWord. The polling timer starts when loading
 * has finished and shares m_busy with the window's actions.
 */
#include "instruments/ph/frm_6294einstellen.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/measured_value.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/word_bits.h"
#include "instruments/ph/meter_words.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/measured_value_poll.h"
#include "link/poll_timer.h"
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
#include <QVBoxLayout>
#include <array>

namespace {

// The six range fields, in the order the load reads and programming writes
// them. Each takes whole numbers within its bounds; the word holds the number
// x scale.
struct RangeSpec {
    const char* field;
    const char* label;
    const char* caption;
    const char* initial; // shown until the load fills it
    int word;
    qint32 demo;
    // The bounds are in the unit the user types, before scaling: 20 with a scale of 100 becomes
    // the word 2000.
    int low;
    int high;
    int scale;
    const char* pattern;
};

// Minimum and maximum of a range have to be neighbours, because range_frame takes two entries from
// its starting index.
constexpr std::array<RangeSpec, 6> kRanges{{
    {"Txt_Stromausgang_min", "Lbl_Stromausgang_min", "Stromausgang min. [mA]", "4",
     meter_words_6294::kOutputMin, 400, 0, 20, 100, "0.00"},
    {"Txt_Stromausgang_max", "Lbl_Stromausgang_max", "Stromausgang max. [mA]", "20",
     meter_words_6294::kOutputMax, 2000, 0, 20, 100, "0.00"},
    {"Txt_mV_min", "Lbl_mV_min", "mV min.", "-1000", meter_words_6294::kMvMin, 400, -1000, 1000, 1,
     "0"},
    {"Txt_mV_max", "Lbl_mV_max", "mV max.", "+1000", meter_words_6294::kMvMax, 2000, -1000, 1000, 1,
     "0"},
    {"Txt_pH_min", "Lbl_pH_min", "pH min.", "0", meter_words_6294::kPhMin, 400, -1, 16, 100,
     "0.00"},
    {"Txt_pH_max", "Lbl_pH_max", "pH max.", "14", meter_words_6294::kPhMax, 2000, -1, 16, 100,
     "0.00"},
}};
// Index of the first of each pair in kRanges, and so in m_ranges too. Reordering the table means
// changing these.
constexpr int kCurrentFields = 0;
constexpr int kMvFields = 2;
constexpr int kPhFields = 4;

constexpr int kPollMs = 1000;

} // namespace

Frm_6294Einstellen::Frm_6294Einstellen(QWidget* owner)
    : MeterSettingsWindow(owner, QStringLiteral("Frm_6294Einstellen"),
                          {"6294 Einstellen", "6294 User adjustment"}) {
    // The fields have to exist before load, which writes into them and starts the timer made in
    // build.
    build();
    ui->place(600, {6315, 5085});
    load();
}

void Frm_6294Einstellen::build() {
    QGroupBox* mode = make_mode_frame();
    ui->on_click(Opt_pH, [this] { choose_mode(true); });
    ui->on_click(Opt_mV, [this] { choose_mode(false); });
    // follow_box gets the bit as a mask, while has_bit and with_bit take its number.
    ui->on_click(m_temperature.pt100, [this] {
        m_temperature.follow_box(&m_optionWord, 1 << meter_words_6294::kManualTemperatureBit);
    });

    // The three calls have to stay in this order. range_frame appends to m_ranges, so only output,
    // mV, pH gives each field the index of its kRanges entry; swapped calls would write values
    // into the wrong words.
    QGroupBox* output = range_frame(QStringLiteral("Fra_Stromausgang"),
                                    {"Signalausgang", "Signal output"}, kCurrentFields);
    Fra_Bereich_mV = range_frame(Controls::element(QStringLiteral("Fra_Bereich_mV"), 0),
                                 {"Bereich mV", "Range mV"}, kMvFields);
    Fra_Bereich_pH =
        range_frame(QStringLiteral("Fra_Bereich_pH"), {"Bereich pH", "Range pH"}, kPhFields);
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"), "Firmware:");

    auto* temperature = new QVBoxLayout;
    temperature->addWidget(m_temperature.label);
    temperature->addWidget(m_temperature.text);
    temperature->addWidget(m_temperature.pt100);
    temperature->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(mode);
    top->addWidget(Fra_Bereich_mV);
    top->addWidget(Fra_Bereich_pH);
    auto* middle = new QHBoxLayout;
    middle->addWidget(output);
    middle->addLayout(temperature);
    middle->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(measured_value_column(), 1);
    bottom->addSpacing(12);
    bottom->addWidget(Lbl_Firmware, 0, Qt::AlignBottom);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom);
    layout->addStretch();
    layout->addLayout(button_row());

    connect(m_buttons.quit, &QPushButton::clicked, this, &Frm_6294Einstellen::leave);
    Tmr_Messwert = new PollTimer(this, QStringLiteral("Tmr_Messwert"), kPollMs, [this] { poll(); });
    // With the window's flag shared, polls and actions such as leave do not talk to the instrument
    // at the same time.
    Tmr_Messwert->set_busy_flag(&m_busy);
}

QGroupBox* Frm_6294Einstellen::range_frame(const QString& name, const TextPair& title, int first) {
    QGroupBox* frame = ui->frame(name, title);
    auto* grid = new QGridLayout(frame);
    for (int i = first; i < first + 2; ++i) {
        const RangeSpec& spec = kRanges[i];
        // The mV range is element 0 of its group, and so are its fields.
        const auto named = [i](const char* base) {
            const QString n = QString::fromLatin1(base);
            return i == kMvFields || i == kMvFields + 1 ? Controls::element(n, 0) : n;
        };
        QLabel* label = ui->label(named(spec.label), spec.caption);
        QLineEdit* text = ui->field(named(spec.field));
        // setText clears the line edit's modified mark, so this first text does not count as an
        // entry in take_range.
        text->setText(QString::fromLatin1(spec.initial));
        text->setFixedWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) +
                            12);
        label->setBuddy(text);
        grid->addWidget(label, i - first, 0);
        grid->addWidget(text, i - first, 1);
        // Starts without a word: until the load or an entry supplies one, write_values passes this
        // range over.
        m_ranges << Range{text, std::nullopt};
        EntryField::watch(text, [this, i] { take_range(i); });
    }
    return frame;
}

void Frm_6294Einstellen::load() {
    // Gives the shared limit state this meter's word numbers, which other meters may number
    // differently.
    shared().limits.set_word_numbers(meter_words_6294::kConfig, meter_words_6294::kLimit1,
                                     meter_words_6294::kLimit2, meter_words_6294::kHysteresis1,
                                     meter_words_6294::kHysteresis2);

    LoadReads reads;
    InstrumentState& instrument = shared().instrument;
    instrument.g_config_word = reads.read(meter_words_6294::kConfig, 0);
    m_optionWord = reads.read(meter_words_6294::kOptions, 0);

    if (const auto firmware = read_word_value(
            meter_words_6294::kFirmware, 528,
            ReadFailure::status([this](const QString& error) { Lbl_Firmware->setText(error); }))) {
        instrument.g_firmware_version = *firmware;
        Lbl_Firmware->setText(meter_firmware_text(*firmware));
    }

    // Needs m_optionWord, so it has to follow the read of the options word.
    ui->set_checked(has_bit(m_optionWord, meter_words_6294::kPhBit) ? Opt_pH : Opt_mV, true);

    for (int i = 0; i < m_ranges.size(); ++i) {
        // A failed read is told in its own box; the field keeps its first
        // text and programming leaves the word alone until the user enters
        // a value.
        const RangeSpec& spec = kRanges[i];
        // A pH word is reduced to whole pH and scaled up again, so the word kept for programming
        // agrees with the number shown.
        if (const auto word =
                read_word_value(spec.word, spec.demo, ReadFailure::box(PromptIcon::None)))
            show_range(i, i >= kPhFields ? whole_ph(*word) * spec.scale : *word);
    }

    m_temperature.field->load(
        loaded_meter_temperature(reads.read(meter_words_6294::kManualTemperature, 250)));
    m_temperature.show_source(ui, has_bit(m_optionWord, meter_words_6294::kManualTemperatureBit));

    finish_load(reads);
    // Started last, so that no poll falls between the load's reads and the firmware number that
    // poll tests has been asked for already.
    Tmr_Messwert->start();
}

bool Frm_6294Einstellen::offers_limits() const {
    return has_bit(m_optionWord, meter_words_6294::kLimitContactsBit);
}

// Sets word and text together so they cannot disagree: index 0 with word 400 shows 400 / 100 as
// 4.00. Setting the text also clears the modified mark, so leaving the field again without typing
// does nothing.
void Frm_6294Einstellen::show_range(int index, qint32 word) {
    const RangeSpec& spec = kRanges[index];
    m_ranges[index].word = word;
    m_ranges[index].text->setText(
        format_pattern(static_cast<double>(word) / spec.scale, QString::fromLatin1(spec.pattern)));
}

void Frm_6294Einstellen::take_range(int index) {
    // Only an entry counts: passing through a field whose read failed must
    // not turn its first text into a word to write.
    if (!m_ranges[index].text->isModified())
        return;
    const RangeSpec& spec = kRanges[index];
    // Kept before show_range replaces the text, because the comparison below needs what was typed.
    // For 5.5 mA the entry becomes 6, the word 600 and the box 6.00, and the message follows.
    const QString typed = m_ranges[index].text->text();
    show_range(index, range_entry(typed, spec.low, spec.high) * spec.scale);
    // A field that shows another number than the one typed says so, so that
    // 5.5 is not programmed as 6 unseen.
    if (!range_entry_as_typed(typed, spec.low, spec.high))
        prompts().message(lang(QStringLiteral("Nur ganze Zahlen von %1 bis %2 möglich, der Wert "
                                              "wird angepasst!"),
                               QStringLiteral("Only whole numbers from %1 to %2 are possible, "
                                              "the value is adjusted!"))
                              .arg(spec.low)
                              .arg(spec.high),
                          shared().texts.g_adjust_title, PromptIcon::Information);
}

// Changes the option bit and which range can be edited. The disabled range keeps its words, and
// write_values still sends them.
void Frm_6294Einstellen::choose_mode(bool ph) {
    m_optionWord = with_bit(m_optionWord, meter_words_6294::kPhBit, ph);
    Fra_Bereich_pH->setEnabled(ph);
    Fra_Bereich_mV->setEnabled(!ph);
}

// Takes the unit from the option word as it stands in the window, so a mode chosen but not yet
// programmed already counts.
MeterLimits Frm_6294Einstellen::limits() const {
    return {.millivolts = !has_bit(m_optionWord, meter_words_6294::kPhBit),
            .limit1Word = meter_words_6294::kLimit1,
            .limit2Word = meter_words_6294::kLimit2};
}

void Frm_6294Einstellen::write_values(ProgramRun& run) {
    run.write(meter_words_6294::kConfig, shared().instrument.g_config_word);
    run.write(meter_words_6294::kManualTemperature, m_temperature.field->word());
    run.write(meter_words_6294::kOptions, m_optionWord);
    // A range whose read failed and that the user did not fill in has no word, so the meter keeps
    // its own value.
    for (int i = 0; i < m_ranges.size(); ++i)
        if (m_ranges[i].word)
            run.write(kRanges[i].word, *m_ranges[i].word);
}

void Frm_6294Einstellen::poll() {
    poll_measured_value(Txt_Messwert, Shp_TX_RX,
                        meter_reports_measured_value(shared().instrument.g_firmware_version), {},
                        [] {
                            // A reference to the shared reply, which each command overwrites. The
                            // first two replies are therefore copied into high and low before the
                            // next command; the third is used straight from the reference.
                            const qint32& reply = shared().link.g_reply_value;
                            if (!link().send_command(QStringLiteral("TC"), 0, 5678))
                                return QString();
                            const qint32 high = reply;
                            if (!link().send_command(QStringLiteral("TB"), 0, 1234))
                                return QString();
                            const qint32 low = reply;
                            // A failed read leaves the box empty, never a stale number.
                            if (!link().send_command(QStringLiteral("TA"), 0, 2))
                                return QString();
                            return measured_text(measured_value(high, low), reply);
                        });
}

void Frm_6294Einstellen::leave() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Stopped before the last command, so that no poll follows it while the window closes. If
    // m_busy is taken, the click has no effect and the window stays open.
    Tmr_Messwert->stop();
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}
