/*
 * Shows the settings of a V5768 in one dialog and writes them back, for two firmware generations
 * that keep them in different words. The constructor builds the controls of both generations;
 * load() then reads the firmware version, fills the fields and hides what belongs to the other
 * generation. Clicks on the old generation's range and output options change the shared
 * configuration word, while the new generation's range and K factor wait in m_rangeIndex and
 * m_kFactor. program() sends these together with the fields, but not before a complete load. A
 * busy guard keeps it apart from the read behind the limit board box.
 */
#include "instruments/conductivity/frm_5768einstellen.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/conductivity/meter_values.h"
#include "instruments/conductivity/v5768_ranges.h"
#include "instruments/settings/settings_fields.h"
#include "link/link.h"
#include "link/load_reads.h"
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
#include <QRegularExpression>
#include <QVBoxLayout>
#include <span>

namespace {

// A current field of the new generation: 0.0 to 21.0 mA, default 0.0.
FieldRow current_row(Controls* ui, const QString& field, const char* caption, double factor = 100) {
    // The label gets the field's name with another prefix: mid(4) drops "Txt_", so "Txt_Ilwmin"
    // gives "Lbl_Ilwmin". Field names passed in must therefore start with a prefix of four
    // characters.
    return make_field_row(ui, QStringLiteral("Lbl_") + field.mid(4), caption, field,
                          current_rule(0.0, 21.0, 0.0, QStringLiteral("21.0"), factor));
}

void set_visible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

void set_enabled(const QList<QRadioButton*>& options, bool enabled) {
    for (QRadioButton* o : options)
        o->setEnabled(enabled);
}

} // namespace

// build() has to run before load(), because load() writes into the fields and option lists that
// build() creates.
Frm_5768Einstellen::Frm_5768Einstellen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    load();
}

void Frm_5768Einstellen::build() {
    ui->name_window(QStringLiteral("Frm_5768Einstellen"),
                    {"5768 Einstellen", "5768 User adjustment"});
    m_temperature = make_temperature_row(ui);
    ui->on_click(m_temperature.pt100, [this] {
        // The old generation keeps the choice in word 1, the new one in word 54.
        if (m_newGeneration)
            m_temperature.follow_box();
        else
            m_temperature.follow_box(&shared().instrument.g_config_word, kV5768ManualTemperature);
    });
    m_probeFactor = make_probe_factor_row(ui);
    // The controls of both generations are created before load() knows which one is connected.
    // Both calls must come before the layout code below, which already uses m_slope, the frames
    // and Lbl_Firmware.
    build_old_generation();
    build_new_generation();
    m_buttons = make_settings_buttons(ui, false);
    connect(m_buttons.program, &QPushButton::clicked, this, &Frm_5768Einstellen::program);
    connect(m_buttons.quit, &QPushButton::clicked, this, &QDialog::close);

    auto* ranges = new QVBoxLayout;
    // The range frames of both generations share this column. A hidden widget takes up no room in
    // a Qt layout, so the frames that load() leaves visible close up.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Fra_Bereich_kond, Fra_Bereich_ind, Fra_Bereich_konduktiv,
                                         Fra_Bereich_induktiv, Fra_Kfak})
        ranges->addWidget(w);
    ranges->addStretch();

    auto* fields = new QGridLayout;
    m_temperature.add_to(fields, 0);
    fields->addWidget(m_temperature.pt100, 0, 2);
    m_slope.add_to(fields, 1);
    m_probeFactor.add_to(fields, 2);
    auto* values = new QVBoxLayout;
    values->addLayout(fields);
    values->addWidget(Fra_Steilheit);
    values->addStretch();

    auto* outputs = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Fra_I_Leitwert, Fra_I_Temperatur, Fra_Stromausgang_LW_neu,
                                         Fra_Stromausgang_Temp_neu, Fra_GWModul, Fra_Grenzwert})
        outputs->addWidget(w);
    outputs->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(ranges);
    top->addLayout(values);
    top->addLayout(outputs);
    QHBoxLayout* bottom = m_buttons.row();
    bottom->insertWidget(0, Lbl_Firmware);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void Frm_5768Einstellen::build_old_generation() {
    // One table serves both frames, and both fill m_rangeCodeOptions, so that a position in the
    // list equals the index in kV5768RangeCodes. The conductive frame must therefore be built
    // first, and the inductive frame adds kV5768ConductiveRangeCodes to its own index, which
    // starts at 0 again.
    const std::span<const OptionChoice> codes(kV5768RangeCodes);
    const auto select = [this](int index) { select_range_code(index); };
    Fra_Bereich_kond = make_option_frame(
        ui, QStringLiteral("Fra_Bereich_kond"), {"Konduktiver Bereich", "Conductive Range"},
        codes.first(kV5768ConductiveRangeCodes), m_rangeCodeOptions, select);
    Fra_Bereich_ind = make_option_frame(
        ui, QStringLiteral("Fra_Bereich_ind"), {"Induktiver Bereich", "Inductive Range"},
        codes.subspan(kV5768ConductiveRangeCodes), m_rangeCodeOptions,
        [this](int index) { select_range_code(kV5768ConductiveRangeCodes + index); });

    Fra_I_Leitwert =
        ui->frame(QStringLiteral("Fra_I_Leitwert"), {"I-Out Leitwert", "I-Out conductivity"});
    Opt_4_20mA = ui->option(QStringLiteral("Opt_4_20mA"), "4 ... 20mA");
    Opt_0_20mA = ui->option(QStringLiteral("Opt_0_20mA"), "0 ... 20mA");
    Fra_I_Temperatur =
        ui->frame(QStringLiteral("Fra_I_Temperatur"), {"I-Out Temperatur", "I-Out temperature"});
    Opt_0_20mA_Temp = ui->option(QStringLiteral("Opt_0_20mA_Temp"), "0 ... 20mA");
    Opt_4_20mA_Temp = ui->option(QStringLiteral("Opt_4_20mA_Temp"), "4 ... 20mA");
    // The lambdas may keep this reference after the function returns, because the word belongs to
    // shared() and not to this scope. A click changes the flag in the shared word at once; the
    // instrument gets the word when program() writes word 1.
    qint32& config = shared().instrument.g_config_word;
    ui->on_click(Opt_4_20mA, [&config] { config |= kV5768Output4To20mA; });
    ui->on_click(Opt_0_20mA, [&config] { config &= ~kV5768Output4To20mA; });
    ui->on_click(Opt_4_20mA_Temp, [&config] { config |= kV5768TemperatureOutput4To20mA; });
    ui->on_click(Opt_0_20mA_Temp, [&config] { config &= ~kV5768TemperatureOutput4To20mA; });
    auto* conductivity = new QVBoxLayout(Fra_I_Leitwert);
    conductivity->addWidget(Opt_4_20mA);
    conductivity->addWidget(Opt_0_20mA);
    auto* temperature = new QVBoxLayout(Fra_I_Temperatur);
    temperature->addWidget(Opt_0_20mA_Temp);
    temperature->addWidget(Opt_4_20mA_Temp);

    m_slope = make_slope_row(ui);
}

void Frm_5768Einstellen::build_new_generation() {
    build_range_frames();
    build_slope_frame();
    build_current_output_frames();
    build_limit_board_frame();
    build_limit_frame();
    Lbl_Firmware = ui->label(QStringLiteral("Lbl_Firmware"));
}

// The conductive and inductive ranges and the K factor.
void Frm_5768Einstellen::build_range_frames() {
    // Both range frames store the code from their table, not the position of the button, in the
    // same m_rangeIndex. The latest choice in either frame is thus the one that program() writes
    // to word 69.
    Fra_Bereich_konduktiv =
        make_option_frame(ui, QStringLiteral("Fra_Bereich_konduktiv"), "Konduktiver Bereich",
                          kV5768ConductiveRanges, m_conductiveOptions, [this](int i) {
                              m_rangeIndex = kV5768ConductiveRanges[static_cast<size_t>(i)].code;
                          });
    Fra_Bereich_induktiv =
        make_option_frame(ui, QStringLiteral("Fra_Bereich_induktiv"), "Induktiver Bereich",
                          kV5768InductiveRanges, m_inductiveOptions, [this](int i) {
                              m_rangeIndex = kV5768InductiveRanges[static_cast<size_t>(i)].code;
                          });
    // Codes 1 to 4 have to sit at position code - 1 and the inductive factor has to be the last
    // entry, because the other methods look the options up by code - 1 and by last().
    Fra_Kfak = make_option_frame(
        ui, QStringLiteral("Fra_Kfak"), "K-Faktor", kV5768KFactors, m_kFactorOptions,
        [this](int i) { select_kfactor(kV5768KFactors[static_cast<size_t>(i)].code); });
}

// A slope for each range.
void Frm_5768Einstellen::build_slope_frame() {
    Fra_Steilheit = ui->frame(QStringLiteral("Fra_Steilheit"), "Steilheit %/°C");
    auto* slopes = new QGridLayout(Fra_Steilheit);
    // The order of the rows fixes the word of each slope: load() and program() use 46 + i, so 2µS
    // is word 46 and 2S, at i = 6, is word 52. The first text of a pair goes into the object names
    // and stays plain ASCII; the second is the caption.
    static constexpr std::array<std::pair<const char*, const char*>, 7> kRangeSlopes{{
        {"2uS", "2µS"},
        {"20uS", "20µS"},
        {"200uS", "200µS"},
        {"2mS", "2mS"},
        {"20mS", "20mS"},
        {"200mS", "200mS"},
        {"2S", "2S"},
    }};
    for (size_t i = 0; i < kRangeSlopes.size(); ++i) {
        const QString range = QString::fromLatin1(kRangeSlopes[i].first);
        m_rangeSlopes[i] =
            make_field_row(ui, QStringLiteral("Lbl_Steilheit") + range, kRangeSlopes[i].second,
                           QStringLiteral("Txt_Steilheit") + range, slope_rule());
        m_rangeSlopes[i].add_to(slopes, static_cast<int>(i));
    }
}

// The current outputs of conductivity and temperature.
void Frm_5768Einstellen::build_current_output_frames() {
    Fra_Stromausgang_LW_neu =
        ui->frame(QStringLiteral("Fra_Stromausgang_LW_neu"), "I-Out Leitwert");
    m_conductivityMin = current_row(ui, QStringLiteral("Txt_Ilwmin"), "min");
    m_conductivityMax = current_row(ui, QStringLiteral("Txt_Ilwmax"), "max");
    m_conductivityLimit = current_row(ui, QStringLiteral("Txt_Ilwlimit"), "Limit");
    Fra_Stromausgang_Temp_neu =
        ui->frame(QStringLiteral("Fra_Stromausgang_Temp_neu"), "I-Out Temperatur");
    m_temperatureMin = current_row(ui, QStringLiteral("Txt_Itempmin"), "min");
    m_temperatureMax = current_row(ui, QStringLiteral("Txt_Itempmax"), "max");
    // The instrument keeps this limit as mA x 65.
    m_temperatureLimit = current_row(ui, QStringLiteral("Txt_Itemplimit"), "Limit", 65);
    auto* conductivity = new QGridLayout(Fra_Stromausgang_LW_neu);
    m_conductivityMin.add_to(conductivity, 0);
    m_conductivityMax.add_to(conductivity, 1);
    m_conductivityLimit.add_to(conductivity, 2);
    auto* temperature = new QGridLayout(Fra_Stromausgang_Temp_neu);
    m_temperatureMin.add_to(temperature, 0);
    m_temperatureMax.add_to(temperature, 1);
    m_temperatureLimit.add_to(temperature, 2);
}

void Frm_5768Einstellen::build_limit_board_frame() {
    Fra_GWModul = ui->frame(QStringLiteral("Fra_GWModul"), "Grenzwertprint");
    Chk_gwprint = ui->check(QStringLiteral("Chk_gwprint"), QString());
    Lbl_gwprint = ui->label(QStringLiteral("Lbl_gwprint"), "GW-Print eingebaut");
    // The handler also locks or frees the range and K factor options, so this box acts well beyond
    // its own frame.
    ui->on_click(Chk_gwprint, [this] { limit_board_clicked(); });
    auto* board = new QHBoxLayout(Fra_GWModul);
    board->addWidget(Chk_gwprint);
    board->addWidget(Lbl_gwprint);
    board->addStretch();
}

// The two limit contacts and the note on their units.
void Frm_5768Einstellen::build_limit_frame() {
    Fra_Grenzwert = ui->frame(QStringLiteral("Fra_Grenzwert"), "Grenzwerte");
    // The bounds 2000 and 1000 are the same as those load() applies to words 55, 56, 58 and 59.
    // These words are not scaled, so a stored 10 is shown as 10.
    m_limit1 = make_field_row(ui, QStringLiteral("Lbl_GW1"), "GW1",
                              QStringLiteral("Txt_Grenzwert1"), contact_rule(2000));
    m_hysteresis1 = make_field_row(ui, QStringLiteral("Lbl_Hys1"), "Hys1",
                                   QStringLiteral("Txt_Hysterese1"), contact_rule(1000));
    m_limit2 = make_field_row(ui, QStringLiteral("Lbl_GW2"), "GW2",
                              QStringLiteral("Txt_Grenzwert2"), contact_rule(2000));
    m_hysteresis2 = make_field_row(ui, QStringLiteral("Lbl_Hys2"), "Hys2",
                                   QStringLiteral("Txt_Hysterese2"), contact_rule(1000));
    Chk_Relais1inv = ui->check(QStringLiteral("Chk_Relais1inv"), "Relais1 inv");
    Chk_Relais2inv = ui->check(QStringLiteral("Chk_Relais2inv"), "Relais2 inv");
    // The note lays out its lines with runs of blanks, as a label of its
    // design width wraps them; here each run becomes the line break it stands for.
    const QString note = QStringLiteral(
        "Achtung: Einstellungen Grenzwerte                         und Hysterese entsprechen    "
        "                  den Anzahl Teilen auf der                         Anzeige  OHNE "
        "Kommastelle,                  egal welcher Bereich!");
    // The pattern asks for at least three blanks, so the double blank before "OHNE" stays a blank
    // while the long runs become line breaks. A run split over two string literals counts as one,
    // since the compiler joins them first.
    Lbl_Achtung = ui->label(
        QStringLiteral("Lbl_Achtung"),
        QString(note).replace(QRegularExpression(QStringLiteral(" {3,}")), QStringLiteral("\n")));
    auto* limits = new QGridLayout(Fra_Grenzwert);
    m_limit1.add_to(limits, 0);
    m_hysteresis1.add_to(limits, 1);
    limits->addWidget(Chk_Relais1inv, 0, 2);
    m_limit2.add_to(limits, 2);
    m_hysteresis2.add_to(limits, 3);
    limits->addWidget(Chk_Relais2inv, 2, 2);
    limits->addWidget(Lbl_Achtung, 4, 0, 1, 3);
}

// The order of the steps matters. The version selects the generation, the range loader for it then
// stores word 1 in g_config_word, and the temperature source and output options further down are
// taken from that word. The words of the new generation are read for both, but with `written`
// false for the old one.
void Frm_5768Einstellen::load() {
    InstrumentState& instrument = shared().instrument;
    LoadReads reads;

    // When this read fails, g_firmware_version keeps its earlier value, and that value decides the
    // generation.
    if (const auto version = read_word_value(74, 200, ReadFailure::nowhere()))
        instrument.g_firmware_version = *version;
    m_newGeneration = instrument.g_firmware_version >= kV5768NewGenerationFirmware;
    // The old generation's programming writes words 1, 2, 6 and 5 only; what
    // it keeps in the other words is not this window's to judge.
    const bool written = m_newGeneration;
    if (m_newGeneration)
        load_new_range(reads);
    else
        load_old_range(reads);

    m_temperature.field->load(loaded_temperature(reads.read(2, 250)));
    m_temperature.show_source(ui, instrument.g_config_word & kV5768ManualTemperature);

    // Slopes are stored in hundredths, so the demo value 225 stands for 2.25 %/°C. The bounds
    // apply to the stored word: 0 to 800 is 0 to 8.00 %/°C. The probe factor below is stored in
    // thousandths, with 500 to 1500 for 0.5 to 1.5.
    m_slope.field->load(loaded_value(reads.read(6, 225), 0, 800, 100.0));
    for (size_t i = 0; i < m_rangeSlopes.size(); ++i)
        m_rangeSlopes[i].field->load(
            loaded_value(reads.read(46 + static_cast<int>(i), 225, written), 0, 800, 100.0));
    m_probeFactor.field->load(loaded_value(reads.read(5, 1000), 500, 1500, 1000.0));
    // Currents are stored as mA x 100: 400 is 4.00 mA, and the upper bound 2100 matches the 21.0
    // mA that current_row() allows.
    const auto current = [&](int word, qint32 demo) {
        return loaded_value(reads.read(word, demo, written), 0, 2100, 100.0);
    };
    m_conductivityMin.field->load(current(63, 400));
    m_conductivityMax.field->load(current(64, 2000));
    m_conductivityLimit.field->load(current(66, 2000));
    m_temperatureMin.field->load(current(61, 400));
    m_temperatureMax.field->load(current(62, 2000));
    // Word 67 does not use the scale of the other currents, so it goes through its own conversion
    // instead of current().
    m_temperatureLimit.field->load(v5768_temperature_limit_ma(reads.read(67, 2000, written)));

    const qint32 config = instrument.g_config_word;
    ui->set_checked(config & kV5768Output4To20mA ? Opt_4_20mA : Opt_0_20mA, true);
    ui->set_checked(config & kV5768TemperatureOutput4To20mA ? Opt_4_20mA_Temp : Opt_0_20mA_Temp,
                    true);

    // A code that names no option is kept and written back as it was read.
    m_kFactor = reads.read(53, 1, written);
    if (m_kFactor >= 1 && m_kFactor <= static_cast<int>(m_kFactorOptions.size()))
        ui->set_checked(m_kFactorOptions[m_kFactor - 1], true);

    // Any value but 1 counts as no limit board, which includes the 0 that program() writes for an
    // unticked box. The contact fields are then locked and the inductive ranges opened.
    if (reads.read(68, 1, written) == 1) {
        ui->set_checked(Chk_gwprint, true);
    } else {
        enable_limit_contacts(false);
        set_enabled(m_inductiveOptions, true);
    }

    const qint32 pt100 = reads.read(54, 1, written);
    // Word 54 may set the box only for the new generation. For the old one the source comes from
    // the flag in word 1, handed to show_source() above, and must not be overwritten here.
    if (m_newGeneration)
        ui->set_checked(m_temperature.pt100, pt100 == 1);

    m_limit1.field->load(loaded_value(reads.read(55, 2000, written), 0, 2000, 1.0));
    m_hysteresis1.field->load(loaded_value(reads.read(56, 10, written), 0, 1000, 1.0));
    // The relay words use 2 for inverted and 1 for normal, not 1 and 0; program() writes the same
    // pair back. Any value other than 2 is shown as not inverted.
    ui->set_checked(Chk_Relais1inv, reads.read(57, 1, written) == 2);
    m_limit2.field->load(loaded_value(reads.read(58, 2000, written), 0, 2000, 1.0));
    m_hysteresis2.field->load(loaded_value(reads.read(59, 10, written), 0, 1000, 1.0));
    ui->set_checked(Chk_Relais2inv, reads.read(60, 1, written) == 2);

    // This has to follow the range loader: it hides the other generation's range frames and leaves
    // the loader's choice between conductive and inductive as it is.
    show_generation();
    // Taken after the last read, so that it covers the whole load. If it is false, the button
    // stays off and program() returns early, which keeps fields without a proper reading from
    // being written to the instrument.
    m_loadComplete = reads.complete();
    m_buttons.program->setEnabled(m_loadComplete);
}

// Chooses the range option from the masked bits of word 1 and shows the frame that holds it. The
// probe factor row is shown with the conductive ranges only.
void Frm_5768Einstellen::load_old_range(LoadReads& reads) {
    qint32& config = shared().instrument.g_config_word;
    config = reads.read(1, 0);
    int index = choice_index(kV5768RangeCodes, config & kV5768RangeCodeMask);
    const bool known = index >= 0;
    if (!known)
        index = choice_index(kV5768RangeCodes, kV5768FallbackConfig);
    ui->set_checked(m_rangeCodeOptions[index], true);
    const bool inductive = index >= kV5768ConductiveRangeCodes;
    Fra_Bereich_kond->setVisible(!inductive);
    Fra_Bereich_ind->setVisible(inductive);
    set_visible({m_probeFactor.label, m_probeFactor.text}, !inductive);
    // The fallback replaces the whole word, not just the range bits. The output and temperature
    // options that load() sets next therefore follow the fallback too, and program() would write
    // it to word 1. It comes after set_checked(), so the word ends up as the fallback whatever the
    // check has done to it.
    if (!known)
        config = kV5768FallbackConfig;
}

void Frm_5768Einstellen::load_new_range(LoadReads& reads) {
    m_rangeIndex = reads.read(69, 0);
    const qint32 config = shared().instrument.g_config_word = reads.read(1, 200);
    // The probe type comes from a flag in word 1, not from the range index in word 69. Without the
    // flag the inductive K factor, last in the list, is barred.
    if (!(config & kV5768InductiveProbe)) {
        m_kFactorOptions.last()->setEnabled(false);
        // Range codes start at 1 and the list at 0, so code 1 checks the first option. For a code
        // outside the list no option is checked and neither frame is hidden.
        if (m_rangeIndex >= 1 && m_rangeIndex <= static_cast<int>(m_conductiveOptions.size())) {
            ui->set_checked(m_conductiveOptions[m_rangeIndex - 1], true);
            Fra_Bereich_konduktiv->show();
            Fra_Bereich_induktiv->hide();
        }
        return;
    }
    ui->set_checked(m_kFactorOptions.last(), true);
    for (int code = 1; code <= 3; ++code)
        m_kFactorOptions[code - 1]->setEnabled(false);
    // This write comes before load() reads word 53, so m_kFactor is afterwards refreshed from the
    // instrument.
    write_inductive_kfactor();
    // The inductive codes are not list positions, so the helper translates them. A negative result
    // means that the code names no inductive range, and both frames stay as they are.
    if (const int option = v5768_inductive_option(m_rangeIndex); option >= 0) {
        ui->set_checked(m_inductiveOptions[option], true);
        Fra_Bereich_induktiv->show();
        Fra_Bereich_konduktiv->hide();
    }
}

void Frm_5768Einstellen::write_inductive_kfactor() {
    // An inductive probe has no other K factor: the instrument is told at once.
    ProgramRun run;
    // The write needs a run of its own, because loading takes place outside program_settings().
    // Unlocking before and locking after it limits the change access to this one word.
    run.unlock();
    run.write(53, m_kFactor);
    run.lock();
    run.finish();
}

// Temperature, probe factor and the buttons serve both generations and so do not appear in these
// lists. Of the range frames it only hides those of the other generation; showing the right one is
// the range loader's task.
void Frm_5768Einstellen::show_generation() {
    const bool fresh = m_newGeneration;
    set_visible({Fra_Grenzwert, Fra_Stromausgang_LW_neu, Fra_Stromausgang_Temp_neu, Fra_GWModul,
                 Fra_Kfak, Fra_Steilheit, Lbl_Firmware},
                fresh);
    set_visible({Fra_I_Leitwert, Fra_I_Temperatur, m_slope.label, m_slope.text}, !fresh);
    if (fresh) {
        set_visible({Fra_Bereich_kond, Fra_Bereich_ind}, false);
        Lbl_Firmware->setText(QStringLiteral("Firmware: ") +
                              decimal_version_text(shared().instrument.g_firmware_version));
    } else {
        set_visible({Fra_Bereich_konduktiv, Fra_Bereich_induktiv}, false);
    }
}

void Frm_5768Einstellen::select_range_code(int index) {
    qint32& config = shared().instrument.g_config_word;
    // The index counts through the conductive and inductive codes together. The range shares this
    // word with the output and manual temperature flags, so the new word is derived from the
    // current one instead of being set to the bare code.
    config = with_v5768_range_code(config, kV5768RangeCodes[static_cast<size_t>(index)].code);
}

void Frm_5768Einstellen::select_kfactor(int code) {
    m_kFactor = code;
    apply_kfactor_enables(code);
}

void Frm_5768Einstellen::apply_kfactor_enables(int code) {
    // The inductive factor has no bearing on the conductive ranges, so their state is left alone.
    // For other codes every conductive range is set anew, which also frees one that the previous
    // factor had barred.
    if (code == kV5768InductiveKFactor)
        return;
    for (size_t i = 0; i < kV5768ConductiveRanges.size(); ++i)
        m_conductiveOptions[static_cast<qsizetype>(i)]->setEnabled(
            v5768_range_allowed(code, kV5768ConductiveRanges[i].code));
}

void Frm_5768Einstellen::enable_limit_contacts(bool enabled) {
    for (const FieldRow* row : {&m_limit1, &m_hysteresis1, &m_limit2, &m_hysteresis2}) {
        row->label->setEnabled(enabled);
        row->text->setEnabled(enabled);
    }
    Chk_Relais1inv->setEnabled(enabled);
    Chk_Relais2inv->setEnabled(enabled);
    Lbl_Achtung->setEnabled(enabled);
}

// Ticking the box only locks options and needs no link. Unticking has to find out which options to
// free again, and for that it reads the K factor from the instrument.
void Frm_5768Einstellen::limit_board_clicked() {
    const bool fitted = Chk_gwprint->isChecked();
    enable_limit_contacts(fitted);
    if (fitted) {
        // With the limit board, range and K factor stay as they are.
        set_enabled(m_conductiveOptions, false);
        set_enabled(m_inductiveOptions, false);
        set_enabled(m_kFactorOptions, false);
        return;
    }
    // The guard is taken on this path only, as ticking has already returned without using the
    // link. It is held until the method ends, so program() cannot start during the read.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // A failed read leaves the K factor alone: a value left from another word
    // must not pick it.
    const std::optional<qint32> read = read_word_value(53, 1, ReadFailure::box(PromptIcon::None));
    if (!read)
        return;
    const int code = *read;
    // The stored factor replaces one that was chosen in the window but not yet programmed.
    // select_kfactor() frees the conductive ranges allowed for it, which ticking the box had
    // locked; the loop then frees the four conductive factors, and the inductive one stays barred.
    if (code >= 1 && code <= 4) {
        ui->set_checked(m_kFactorOptions[code - 1], true);
        select_kfactor(code);
        for (int other = 1; other <= 4; ++other)
            m_kFactorOptions[other - 1]->setEnabled(true);
        m_kFactorOptions.last()->setEnabled(false);
    } else if (code == kV5768InductiveKFactor) {
        // With the inductive factor stored, it is the only factor left enabled, and all inductive
        // ranges are open. A code that fits neither case changes no option.
        ui->set_checked(m_kFactorOptions.last(), true);
        m_kFactor = code;
        set_enabled(m_kFactorOptions, false);
        m_kFactorOptions.last()->setEnabled(true);
        set_enabled(m_inductiveOptions, true);
    }
}

void Frm_5768Einstellen::program() {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of the statement
    // and would no longer cover the writes.
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    // The lambda only lists the words to write; unlike write_inductive_kfactor(), it does no
    // unlocking or locking itself.
    program_settings(m_buttons.program, [this](ProgramRun& run) {
        run.write(1, shared().instrument.g_config_word);
        run.write(2, m_temperature.field->word());
        // Word 6 goes out for both generations. In the new one its field is hidden, so the value
        // is the one that load() put there.
        run.write(6, m_slope.field->word());
        if (!m_newGeneration) {
            run.write(5, m_probeFactor.field->word());
            // This leaves the lambda, not program(), so program_settings() still completes the run
            // for the old generation.
            return;
        }
        for (size_t i = 0; i < m_rangeSlopes.size(); ++i)
            run.write(46 + static_cast<int>(i), m_rangeSlopes[i].field->word());
        run.write(5, m_probeFactor.field->word());
        run.write(63, m_conductivityMin.field->word());
        run.write(64, m_conductivityMax.field->word());
        run.write(61, m_temperatureMin.field->word());
        run.write(62, m_temperatureMax.field->word());
        run.write(68, Chk_gwprint->isChecked() ? 1 : 0);
        run.write(53, m_kFactor);
        // The codes must match those that load() tests: 1 for a ticked Pt100 box and 2 for an
        // unticked one, whereas the limit board in word 68 uses 1 and 0.
        run.write(54, m_temperature.pt100->isChecked() ? 1 : 2);
        run.write(69, m_rangeIndex);
        run.write(55, m_limit1.field->word());
        run.write(56, m_hysteresis1.field->word());
        run.write(57, Chk_Relais1inv->isChecked() ? 2 : 1);
        run.write(58, m_limit2.field->word());
        run.write(59, m_hysteresis2.field->word());
        run.write(60, Chk_Relais2inv->isChecked() ? 2 : 1);
        run.write(66, m_conductivityLimit.field->word());
        // Here the field's own factor applies: 20.0 mA becomes 1300 (20 x 65), while the
        // conductivity limit in word 66 becomes 2000.
        run.write(67, m_temperatureLimit.field->word());
    });
}
