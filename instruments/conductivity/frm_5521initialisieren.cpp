/*
 * Walks an operator through calibrating a V5521 conductivity instrument: trim the output current,
 * capture both ends of the input, store the parameters, correct the maximum in water. A coloured
 * mark leads from control to control: 20 mA, its reading, 4 mA, its reading, minimum, maximum,
 * Messen, then 20 mA again. Option buttons edit m_config, which travels with a capture or with
 * measure(); read_back() replaces it with the instrument's. The captures work from
 * m_maxConductivity and m_reference, which check_reference() keeps current, not from the text
 * fields. refresh_firmware() settles the frequency mode and must precede show_configuration().
 */
#include "instruments/conductivity/frm_5521initialisieren.h"

#include "common/back_color.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/firmware_version.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/output_row.h"
#include "link/link.h"
#include "link/port_mode.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The mark of the step that is due. It is moved by mark() and wiped by clear_marks(), so it must
// stay distinct from the state colours below, which those two leave alone on controls outside
// m_markable.
const QColor kMarked(0, 255, 255);
const QColor kLightGreen(192, 255, 192);
const QColor kInTolerance(0, 192, 0);
const QColor kOutOfTolerance(255, 128, 0);
// Shown on the reference box both when its text is no number and when there is no maximum to
// compare it with.
const QColor kNoReference(255, 0, 0);

// Word 13 read while no instrument answers: V2.05.
constexpr qint32 kDemoFirmware = 0x205;

// A text that is no number puts this substitute in a reading's box (it is no
// reading).
const QString kSubstituteText = QStringLiteral("4.5");

// A label for running text, wrapped so that a long sentence does not widen its column. Short
// captions go through caption(), which does not wrap.
QLabel* note(Controls* ui, const char* name, const char* text) {
    return wrapped(ui->label(QString::fromUtf8(name), text));
}

} // namespace

Frm_5521Initialisieren::Frm_5521Initialisieren(QWidget* owner)
    : CalibrationWindow(owner, QStringLiteral("Frm_5521Initialisieren"), "V5521 Initialisieren") {
    // Room for the wrapped notes beside the three columns.
    assemble({.offsetTwips = 900, .sizeTwips = {14700, 8700}});
}

// The order is fixed: the layout and the connections both use the member pointers that
// build_controls() sets.
void Frm_5521Initialisieren::build() {
    build_controls();
    build_layout();
    connect_controls();
}

void Frm_5521Initialisieren::build_controls() {
    But_20mA = ui->button(QStringLiteral("But_20mA"), "20mA");
    But_4mA = ui->button(QStringLiteral("But_4mA"), "4mA");
    But_ENull = ui->button(QStringLiteral("But_ENull"), "Min. Eingang");
    But_GEingang = ui->button(QStringLiteral("But_GEingang"), "Max. Eingang");
    But_Messen = ui->button(QStringLiteral("But_Messen"), "Messen");
    Txt_20mA = ui->field(QStringLiteral("Txt_20mA"));
    // The preset text is only a display. A reading counts for measure() once check_reading() has
    // put it into m_reading20, and the same holds for the 4 mA box.
    Txt_20mA->setText(QStringLiteral("20.000"));
    Txt_4mA = ui->field(QStringLiteral("Txt_4mA"));
    Txt_4mA->setText(QStringLiteral("4.000"));
    Txt_Eingang_Min = ui->field(QStringLiteral("Txt_Eingang_Min"));
    Txt_Eingang_Max = ui->field(QStringLiteral("Txt_Eingang_Max"));
    // The step buttons wait for the port.
    for (QPushButton* b : {But_20mA, But_4mA, But_ENull, But_GEingang, But_Messen})
        b->setEnabled(false);
    // Holds each control that mark() is called with. One that is marked but not listed here would
    // keep its colour when the mark moves on, as clear_marks() resets just these. The tolerance
    // and frequency hints are left out so that moving the mark does not wipe them.
    m_markable = {But_20mA, But_4mA, But_ENull, But_GEingang, But_Messen, Txt_20mA, Txt_4mA};

    Lbl_MaxLeitwert = ui->label(QStringLiteral("Lbl_MaxLeitwert"), "Max. Leitwert");
    Txt_LeitwertMaximum = ui->field(QStringLiteral("Txt_LeitwertMaximum"));
    Txt_LeitwertMaximum->setText(QStringLiteral("500"));
    Txt_Steilheit = ui->field(QStringLiteral("Txt_Steilheit"));
    Txt_Steilheit->setText(QStringLiteral("2.25"));
    Txt_Alarmverzoegerung = ui->field(QStringLiteral("Txt_Alarmverzögerung"));
    Txt_Alarmverzoegerung->setText(QStringLiteral("1800"));
    Txt_Grenzwert = ui->field(QStringLiteral("Txt_Grenzwert"));
    Txt_Grenzwert->setText(QStringLiteral("25"));
    Txt_Hysterese = ui->field(QStringLiteral("Txt_Hysterese"));
    Txt_Hysterese->setText(QStringLiteral("0.1"));
    Txt_Messsignal = ui->field(QStringLiteral("Txt_Messsignal"));
    Txt_Temperatur = ui->field(QStringLiteral("Txt_Temperatur"));

    Fra_Ausgang = ui->frame(QStringLiteral("Fra_Ausgang"), "Ab Ver. 1.01");
    Opt_4bis20mA = ui->option(QStringLiteral("Opt_4bis20mA"), "4 ... 20mA");
    Opt_0bis20mA = ui->option(QStringLiteral("Opt_0bis20mA"), "0 ... 20mA");
    Fra_TempKomp = ui->frame(QStringLiteral("Fra_TempKomp"), "Temp. Komp. ab V1.10");
    Opt_mitTK = ui->option(QStringLiteral("Opt_mitTK"), "Temp. Kompensiert");
    Opt_OhneTK = ui->option(QStringLiteral("Opt_OhneTK"), "Ohne");
    Fra_Frequenz120 = ui->frame(QStringLiteral("Fra_Frequenz120"), "Frequenz ab V1.20");
    Opt_125Hz = ui->option(QStringLiteral("Opt_125Hz"), "125Hz");
    Opt_500Hz = ui->option(QStringLiteral("Opt_500Hz"), "500Hz");
    Opt_2kHz = ui->option(QStringLiteral("Opt_2kHz"), "2kHz");
    Fra_Frequenz200 = ui->frame(QStringLiteral("Fra_Frequenz200"), "Frequenz ab V2.00");
    Opt_1kHz = ui->option(QStringLiteral("Opt_1kHz"), "1kHz");
    Opt_2_5kHz = ui->option(QStringLiteral("Opt_2_5kHz"), "2.5kHz");
    Opt_5kHz = ui->option(QStringLiteral("Opt_5kHz"), "5kHz");
    Opt_31_25kHz = ui->option(QStringLiteral("Opt_31_25kHz"), "31.25kHz");
    // The seven frequencies set the same two bits: one of them stands.
    m_frequencies = new QButtonGroup(this);
    for (QRadioButton* o :
         {Opt_125Hz, Opt_500Hz, Opt_2kHz, Opt_1kHz, Opt_2_5kHz, Opt_5kHz, Opt_31_25kHz})
        m_frequencies->addButton(o);
    Chk_Standartfreq = ui->check(QStringLiteral("Chk_Standartfreq"), "Frequenz man. def.");
    Fra_AbV240 = ui->frame(QStringLiteral("Fra_AbV240"), "Ab V2.40");
    Lbl_AbV240 = note(ui, "Lbl_AbV240",
                      "Die Frequenzen werden neu automatisch aus den Max. Leitwert eingestellt.");
    Fra_Standartfrequenzen =
        ui->frame(QStringLiteral("Fra_Standartfrequenzen"), "Standart Frequenzen per Messbereich");
    Fra_Grenzwert = ui->frame(QStringLiteral("Fra_Grenzwert"), "Grenzkontakt");
    Opt_gwnor = ui->option(QStringLiteral("Opt_gwnor"), "nor");
    Opt_gwinv = ui->option(QStringLiteral("Opt_gwinv"), "inv");
    Chk_gwspez = ui->check(QStringLiteral("Chk_gwspez"), "GW Spezial");
    Lbl_gwspez = note(ui, "Lbl_gwspez",
                      "Achtung: Wird GW Spezial eingeschaltet, gilt folgendes: Relais schaltet  "
                      "bei Istwert grösser oder kleiner als Grenzwert +/- Hysterese");

    Fra_Wasser = ui->frame(QStringLiteral("Fra_Wasser"), "Kalibration im Wasser");
    Txt_Lw_Refferenz = ui->field(QStringLiteral("Txt_Lw_Refferenz"));
    Lbl_Lw_max = ui->label(QStringLiteral("Lbl_Lw_max"));
    Lbl_Tolleranz = ui->label(QStringLiteral("Lbl_Tolleranz"));
    Lbl_AD_max = ui->label(QStringLiteral("Lbl_AD_max"));
    But_GWasser = ui->button(QStringLiteral("But_GWasser"), "Wasser cal.");

    But_DatenLesen = ui->button(QStringLiteral("But_DatenLesen"), "Daten auslesen");
    But_Init = ui->button(QStringLiteral("But_Init"), "Initialisieren");
    Lbl_Firmware = add_firmware_label(QStringLiteral("Lbl_Firmware"));
}

void Frm_5521Initialisieren::build_layout() {
    QVBoxLayout* left = build_step_column();
    QVBoxLayout* middle = build_option_column();
    QVBoxLayout* right = build_water_column();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(columns);
    layout->addWidget(Lbl_Firmware);
}

// The trims and captures, the parameters and the measured values.
QVBoxLayout* Frm_5521Initialisieren::build_step_column() {
    auto* trim = ui->frame(QStringLiteral("Fra_Stromausgang"), "Stromausgang abgleichen");
    auto* trimGrid = new QGridLayout(trim);
    grid_row(trimGrid, But_20mA, Txt_20mA, "mA");
    grid_row(trimGrid, But_4mA, Txt_4mA, "mA");

    auto* input = ui->frame(QStringLiteral("Fra_Eingang"), "Eingang abgleichen");
    auto* inputGrid = new QGridLayout(input);
    grid_row(inputGrid, But_ENull, Txt_Eingang_Min, nullptr);
    grid_row(inputGrid, But_GEingang, Txt_Eingang_Max, nullptr);

    auto* params = ui->frame(QStringLiteral("Fra_Parameter"), "Parameter");
    auto* paramGrid = new QGridLayout(params);
    grid_row(paramGrid, Lbl_MaxLeitwert, Txt_LeitwertMaximum, "µS");
    grid_row(paramGrid, caption("Lbl_Steilheit", "Steilheit"), Txt_Steilheit, "%/°C");
    grid_row(paramGrid, caption("Lbl_Alarmverzögerung", "Alarmverzögerung"), Txt_Alarmverzoegerung,
             "s");
    grid_row(paramGrid, caption("Lbl_Grenzwert", "Grenzwert"), Txt_Grenzwert, nullptr);
    grid_row(paramGrid, caption("Lbl_Hysterese", "Hysterese"), Txt_Hysterese, nullptr);

    auto* values = ui->frame(QStringLiteral("Fra_Messwerte"), "Messwerte");
    auto* valueGrid = new QGridLayout(values);
    grid_row(valueGrid, caption("Lbl_Messsignal", "Messsignal"), Txt_Messsignal, "µS");
    grid_row(valueGrid, caption("Lbl_Temperatur", "Temperatur"), Txt_Temperatur, "°C");

    auto* steps = new QHBoxLayout;
    steps->addWidget(But_Messen);
    steps->addWidget(But_DatenLesen);
    steps->addWidget(But_Init);

    auto* left = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(trim), static_cast<QWidget*>(input),
                       static_cast<QWidget*>(params), static_cast<QWidget*>(values)})
        left->addWidget(w);
    left->addLayout(steps);
    left->addStretch();

    return left;
}

// The output, compensation, frequency and limit options.
QVBoxLayout* Frm_5521Initialisieren::build_option_column() {
    // Building the layout on the frame also makes the frame the parent of the controls added to
    // it. For the option pairs this matters: radio buttons exclude one another among siblings, so
    // 4 ... 20mA and 0 ... 20mA form one choice and the two compensation options another.
    const auto stack = [](QGroupBox* frame, std::initializer_list<QWidget*> controls) {
        auto* l = new QVBoxLayout(frame);
        for (QWidget* c : controls)
            l->addWidget(c);
    };
    stack(Fra_Ausgang, {Opt_4bis20mA, Opt_0bis20mA});
    stack(Fra_TempKomp, {Opt_mitTK, Opt_OhneTK});
    stack(Fra_Frequenz120, {Opt_125Hz, Opt_500Hz, Opt_2kHz});
    stack(Fra_Frequenz200, {Opt_1kHz, Opt_2_5kHz, Opt_5kHz, Opt_31_25kHz});
    stack(Fra_AbV240, {Lbl_AbV240});
    stack(
        Fra_Standartfrequenzen,
        {caption("Lbl_Standartfreq_1", "<5µS = 62.5Hz <20µS = 250Hz <100µS = 1kHz <500µS = 2.5kHz"),
         caption("Lbl_Standartfreq_2", "<5mS = 5kHz <20mS = 31.25kHz")});
    // A row of its own inside the frame. The nor and inv options share this widget as their parent
    // and therefore exclude each other, while the check box beside them stays independent.
    auto* limitOptions = new QWidget;
    auto* limitRow = new QHBoxLayout(limitOptions);
    // Without this the inner row would add its own margins to those of the frame and sit indented
    // against the note below it.
    limitRow->setContentsMargins(0, 0, 0, 0);
    limitRow->addWidget(Opt_gwnor);
    limitRow->addWidget(Opt_gwinv);
    limitRow->addWidget(Chk_gwspez);
    limitRow->addStretch();
    stack(Fra_Grenzwert, {limitOptions, Lbl_gwspez});

    auto* frequencies = new QHBoxLayout;
    frequencies->addWidget(Fra_Frequenz120);
    frequencies->addWidget(Fra_Frequenz200);
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(Fra_Ausgang);
    outputs->addWidget(Fra_TempKomp);
    auto* middle = new QVBoxLayout;
    middle->addLayout(outputs);
    middle->addLayout(frequencies);
    middle->addWidget(Chk_Standartfreq);
    middle->addWidget(Fra_AbV240);
    middle->addWidget(Fra_Standartfrequenzen);
    middle->addWidget(Fra_Grenzwert);
    middle->addStretch();

    return middle;
}

// The water capture.
QVBoxLayout* Frm_5521Initialisieren::build_water_column() {
    auto* waterGrid = new QGridLayout;
    grid_row(waterGrid, caption("Lbl_Referenz", "Referenz-Leitwert"), Txt_Lw_Refferenz, "µS");
    grid_row(waterGrid, caption("Lbl_Lw_max_Text", "Max. Leitwert"), Lbl_Lw_max, "µS");
    grid_row(waterGrid, caption("Lbl_Tolleranz_Text", "Abweichung"), Lbl_Tolleranz, "%");
    grid_row(waterGrid, caption("Lbl_AD_max_Text", "AD max"), Lbl_AD_max, nullptr);
    auto* water = new QVBoxLayout(Fra_Wasser);
    water->addWidget(
        note(ui, "Lbl_Wasser_1", "Wasser soll nicht mehr als 2.5% vom eigentlichen Eich-Lw sein"));
    water->addWidget(note(ui, "Lbl_Wasser_2", "Alles in uS angeben"));
    water->addLayout(waterGrid);
    water->addWidget(But_GWasser);
    auto* right = new QVBoxLayout;
    right->addWidget(Fra_Wasser);
    right->addStretch();
    // Keeps room for six digits plus 16 pixels for the edges, so that the neighbouring columns
    // cannot squeeze the reference box below a readable width.
    Txt_Lw_Refferenz->setMinimumWidth(
        Txt_Lw_Refferenz->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);

    return right;
}

// A caption, its field and, if any, the unit behind it on the grid's next row.
void Frm_5521Initialisieren::grid_row(QGridLayout* grid, QWidget* first, QWidget* field,
                                      const char* unit) {
    // An empty QGridLayout already counts one row, so the first entry lands in row 1 and each
    // later call goes one below the last. The calls thus fix the order on screen.
    const int r = grid->rowCount();
    grid->addWidget(first, r, 0);
    grid->addWidget(field, r, 1);
    if (unit)
        grid->addWidget(ui->label(QString(), unit), r, 2);
}

// The name is decoded as UTF-8 because some control names contain umlauts, such as
// Lbl_Alarmverzögerung.
QLabel* Frm_5521Initialisieren::caption(const char* name, const char* words) {
    return ui->label(QString::fromUtf8(name), words);
}

void Frm_5521Initialisieren::connect_controls() {
    connect(But_20mA, &QPushButton::clicked, this, &Frm_5521Initialisieren::drive_20mA);
    connect(But_4mA, &QPushButton::clicked, this, &Frm_5521Initialisieren::drive_4mA);
    connect(But_ENull, &QPushButton::clicked, this, &Frm_5521Initialisieren::capture_minimum);
    connect(But_GEingang, &QPushButton::clicked, this, &Frm_5521Initialisieren::capture_maximum);
    connect(But_Messen, &QPushButton::clicked, this, &Frm_5521Initialisieren::measure);
    connect(But_GWasser, &QPushButton::clicked, this, &Frm_5521Initialisieren::water_calibration);
    connect(But_DatenLesen, &QPushButton::clicked, this, &Frm_5521Initialisieren::read_back);
    connect(But_Init, &QPushButton::clicked, this, &Frm_5521Initialisieren::initialise);
    connect(Chk_Standartfreq, &QCheckBox::clicked, this,
            &Frm_5521Initialisieren::manual_frequency_clicked);

    // Each option sets its bits of the configuration byte; nothing is sent.
    const auto bit = [this](qint32 b, bool on) {
        m_config = v5521::config::with_bit(m_config, b, on);
    };
    // The two frequency frames share codes: 125Hz and 1kHz both give 2, 500Hz and 2.5kHz give 1,
    // 2kHz and 5kHz give 0, and 31.25kHz alone gives 3. The code by itself therefore does not tell
    // which frame it was chosen in.
    const auto frequency = [this](int code) {
        m_config = v5521::config::with_frequency(m_config, code);
    };
    const auto limit = [this](qint32 b, bool on) {
        m_config = v5521::config::with_limit_bit(m_config, b, on);
    };
    // One table serves both the click and choose(), so that a choice made by the program changes
    // m_config exactly as a click does. The inner lambdas copy the helpers above, which are locals
    // and gone once this method returns. GW Spezial is a check box with a single entry, so its
    // action reads the box's state instead of a fixed value.
    m_optionActions = {
        {Opt_4bis20mA, [=] { bit(v5521::config::kOutput4To20, true); }},
        {Opt_0bis20mA, [=] { bit(v5521::config::kOutput4To20, false); }},
        {Opt_mitTK, [=] { bit(v5521::config::kTempCompensated, true); }},
        {Opt_OhneTK, [=] { bit(v5521::config::kTempCompensated, false); }},
        {Opt_125Hz, [=] { frequency(2); }},
        {Opt_500Hz, [=] { frequency(1); }},
        {Opt_2kHz, [=] { frequency(0); }},
        {Opt_1kHz, [=] { frequency(2); }},
        {Opt_2_5kHz, [=] { frequency(1); }},
        {Opt_5kHz, [=] { frequency(0); }},
        {Opt_31_25kHz, [=] { frequency(3); }},
        {Opt_gwnor, [=] { limit(v5521::config::kLimitNormal, true); }},
        {Opt_gwinv, [=] { limit(v5521::config::kLimitNormal, false); }},
        {Chk_gwspez, [=, this] { limit(v5521::config::kLimitSpecial, Chk_gwspez->isChecked()); }},
    };
    for (auto it = m_optionActions.cbegin(); it != m_optionActions.cend(); ++it)
        connect(it.key(), &QAbstractButton::clicked, this, it.value());

    // A good 20 mA reading passes the mark to the 4 mA button, and a good 4 mA reading passes it
    // to the minimum capture.
    EntryField::watch(Txt_20mA,
                      [this] { check_reading(Txt_20mA, 4, m_reading20, m_substitute20, But_4mA); });
    EntryField::watch(Txt_4mA,
                      [this] { check_reading(Txt_4mA, 3, m_reading4, m_substitute4, But_ENull); });
    // Typing over the substitute makes the text an entry again, so the next check judges it. The
    // signal also fires for setText(), which is why check_reading() raises the flag only after it
    // has written the substitute.
    connect(Txt_20mA, &QLineEdit::textChanged, this, [this] { m_substitute20 = false; });
    connect(Txt_4mA, &QLineEdit::textChanged, this, [this] { m_substitute4 = false; });
    // The tolerance depends on the maximum as much as on the reference.
    EntryField::watch(Txt_LeitwertMaximum, [this] { check_reference(); });
    EntryField::watch(Txt_Lw_Refferenz, [this] { check_reference(); });
}

void Frm_5521Initialisieren::load() {
    // When the port does not open, the window stays up with its sending controls off, and none of
    // the presets below are applied.
    if (!reopen_port_or_tell(kSettings19200)) {
        // Nothing may go to a closed port.
        set_sending_enabled(false);
        return;
    }
    for (QPushButton* b : {But_20mA, But_4mA, But_ENull, But_GEingang, But_Messen})
        b->setEnabled(true);
    mark(But_20mA);
    // Goes through choose() so that m_config gets the bits along with the display; setChecked()
    // alone would leave the byte untouched.
    choose(Opt_4bis20mA);
    choose(Opt_OhneTK);
    choose(Opt_2_5kHz);
    // Runs after the presets because it sets the automatic-frequency bit from the check box and,
    // in automatic mode, takes the 2.5kHz choice off the display again. Its code 1 remains in
    // m_config.
    refresh_firmware();
    check_reference();
}

void Frm_5521Initialisieren::set_sending_enabled(bool enabled) {
    // Remembered besides switching the buttons off, because check_reference() still runs on edits
    // and would otherwise enable the water button again on a closed port.
    m_portUsable = enabled;
    for (QWidget* w :
         std::initializer_list<QWidget*>{But_20mA, But_4mA, But_ENull, But_GEingang, But_Messen,
                                         But_GWasser, But_DatenLesen, But_Init, Chk_Standartfreq})
        w->setEnabled(enabled);
}

void Frm_5521Initialisieren::pause() {
    link().delay(kPauseMs);
}

// Spaces the telegrams of a run. After a failure there is nothing left to space, so the operator
// does not sit through the remaining delays.
void Frm_5521Initialisieren::pause_if(const ProgramRun& run) {
    if (run.ok())
        pause();
}

// Selects an option from the program. The actions hang on clicked, which setChecked() does not
// emit, so the action is called here by hand. An option without an entry in the table is just
// checked.
void Frm_5521Initialisieren::choose(QAbstractButton* option) {
    option->setChecked(true);
    if (const auto it = m_optionActions.constFind(option); it != m_optionActions.constEnd())
        (*it)();
}

void Frm_5521Initialisieren::clear_frequency_200() {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop and restored afterwards. Only the display is cleared: the frequency bits in m_config
    // stay as they are.
    m_frequencies->setExclusive(false);
    for (QRadioButton* o : {Opt_1kHz, Opt_2_5kHz, Opt_5kHz, Opt_31_25kHz})
        o->setChecked(false);
    m_frequencies->setExclusive(true);
}

void Frm_5521Initialisieren::clear_marks() {
    for (QWidget* w : std::as_const(m_markable))
        set_back_color(w, std::nullopt);
}

void Frm_5521Initialisieren::mark(QWidget* control) {
    clear_marks();
    set_back_color(control, kMarked);
    control->setFocus();
}

// --- Output trim -------------------------------------------------------------

void Frm_5521Initialisieren::drive_output(const QString& command, qint32 code, QLineEdit* reading,
                                          const QString& start) {
    ProgramRun run;
    run.unlock();
    run.command(command, code);
    // Offline the output was not driven: there is no reading to take.
    if (!finish_step(run))
        return;
    // The box is opened with the whole milliamperes already in it. With the start "20." the cursor
    // goes to position 3, and typing 03 gives 20.03. The cursor is placed after mark() has moved
    // the focus.
    reading->setText(start);
    mark(reading);
    reading->setCursorPosition(static_cast<int>(start.size()));
}

void Frm_5521Initialisieren::drive_20mA() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // The trim starts a pass through the steps, so the firmware, the frequency mode and the
    // reference are brought up to date here. drive_4mA() follows in the same pass and leaves them
    // alone.
    refresh_firmware();
    check_reference();
    drive_output(QStringLiteral("A3"), v5521::kCode20mA, Txt_20mA, QStringLiteral("20."));
}

void Frm_5521Initialisieren::drive_4mA() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    drive_output(QStringLiteral("A2"), v5521::kCode4mA, Txt_4mA, QStringLiteral("4."));
}

// Takes the typed current into the given reading and moves the mark to the next button. A text
// that is no number empties the reading, so an older value cannot be stored in its place, and the
// mark does not move. Other outcomes are accepted with the value and text that evaluate_number()
// returns.
void Frm_5521Initialisieren::check_reading(QLineEdit* field, int decimals,
                                           std::optional<double>& reading, bool& substitute,
                                           QPushButton* next) {
    // The substitute of a wrong entry was never measured: it stays no reading.
    if (substitute)
        return;
    NumberRule rule = overrange_reading_rule(0);
    rule.decimals = decimals;
    const NumberCheck c = evaluate_number(field->text(), rule);
    if (c.outcome == NumberCheck::Outcome::NotANumber) {
        reading.reset();
        field->setText(kSubstituteText);
        // Must follow setText(), whose textChanged signal clears the flag, and is set before the
        // message, so that a check arriving in the meantime returns at the top and does not take
        // 4.5 as a measured current.
        substitute = true;
        tell_number_check(c, rule);
        field->setFocus();
        return;
    }
    reading = c.value;
    field->setText(c.text);
    tell_number_check(c, rule);
    // Comes after the message so that the focus ends on the next button.
    mark(next);
}

// --- Input capture -------------------------------------------------------------

bool Frm_5521Initialisieren::capture_input(bool maximum) {
    // Checked before the run exists, so a maximum that does not fit a word is refused with nothing
    // sent.
    const auto range = v5521::word_value(static_cast<double>(m_maxConductivity), 0,
                                         QStringLiteral("Max. Leitwert"));
    if (const auto* refused = std::get_if<Refusal>(&range)) {
        tell_refusal(*refused);
        return false;
    }
    const int address = maximum ? 2 : 1;
    ProgramRun run;
    run.unlock();
    pause_if(run);
    run.write(9, std::get<qint32>(range));
    pause_if(run);
    run.command(QStringLiteral("A6"), m_config);
    pause_if(run);
    run.command(maximum ? QStringLiteral("A1") : QStringLiteral("A0"), 0);
    // The old mark goes as soon as the capture command is through, so no step looks due while the
    // value is being fetched.
    if (run.ok())
        clear_marks();
    pause_if(run);
    run.command(QStringLiteral("T0"), address);
    pause_if(run);
    run.read(address, maximum ? 3890 : 234);
    QLineEdit* captured = maximum ? Txt_Eingang_Max : Txt_Eingang_Min;
    // Offline nothing was captured: the box says so and the step does not go on.
    if (!finish_step(run)) {
        // Any other failure leaves the box with its previous text.
        if (link_offline())
            captured->setText(read_back_text({}));
        return false;
    }
    const qint32 raw = shared().link.g_reply_value;
    captured->setText(QString::number(raw));
    // The water correction starts from this value. The minimum has no such use and is only
    // displayed.
    if (maximum)
        m_rawMaximum = raw;
    mark(maximum ? But_Messen : But_GEingang);
    return true;
}

void Frm_5521Initialisieren::capture_minimum() {
    const auto busy = m_busy.enter();
    if (busy)
        capture_input(false);
}

void Frm_5521Initialisieren::capture_maximum() {
    const auto busy = m_busy.enter();
    if (busy)
        capture_input(true);
}

// --- Storing ---------------------------------------------------------------------

void Frm_5521Initialisieren::measure() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const v5521::StoreInput input{m_reading4,
                                  m_reading20,
                                  Txt_Steilheit->text(),
                                  Txt_LeitwertMaximum->text(),
                                  Txt_Alarmverzoegerung->text(),
                                  Txt_Grenzwert->text(),
                                  Txt_Hysterese->text()};
    const auto plan = v5521::plan_store(input);
    if (const auto* refused = std::get_if<Refusal>(&plan)) {
        tell_refusal(*refused);
        return;
    }
    // Refers into plan, which therefore has to live until the last write.
    const v5521::StoreValues& v = std::get<v5521::StoreValues>(plan);
    ProgramRun run;
    run.unlock();
    // The corrected codes take the place of the nominal ones that the drive steps sent with the
    // same commands, A2 for 4 mA and A3 for 20 mA.
    run.command(QStringLiteral("A2"), v.code4);
    run.command(QStringLiteral("A3"), v.code20);
    run.command(QStringLiteral("A6"), m_config);
    run.write(8, v.slope);
    run.write(9, v.maxConductivity);
    run.write(10, v.alarmDelay);
    run.write(11, v.limit);
    run.write(12, v.hysteresis);
    // The words above need the unlocked state, so the lock comes last. The drive and capture runs
    // do not lock, which leaves this run to close a pass.
    run.lock();
    if (!run.finish())
        return;
    mark(But_20mA);
    const QString measured = QStringLiteral("Messen mit Firmware: ");
    // Uses the version from the last refresh_firmware(); nothing is read here. Offline the word
    // itself goes into the label text instead of a plain version number.
    Lbl_Firmware->setText(link_offline() ? firmware_label_text(measured, m_firmwareWord)
                                         : measured + QLatin1Char('V') + m_version.text());
}

// --- Water calibration -----------------------------------------------------------

void Frm_5521Initialisieren::take_maximum_conductivity() {
    // A text that is no number is replaced by 500 in the box itself. After that the box surely
    // parses, which is what allows the second parse to be dereferenced unchecked.
    if (!parse_number(Txt_LeitwertMaximum->text()))
        Txt_LeitwertMaximum->setText(QStringLiteral("500"));
    // A half goes to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The label keeps the
    // text as typed, so it can differ from the number used for the captures.
    m_maxConductivity = round_half_even(*parse_number(Txt_LeitwertMaximum->text()));
    Lbl_Lw_max->setText(Txt_LeitwertMaximum->text());
}

// Judges the reference against the maximum and releases the water button only while the deviation
// is in tolerance. It takes the maximum from its box first, so a caller that has changed that box
// needs just this one call.
void Frm_5521Initialisieren::check_reference() {
    take_maximum_conductivity();
    const v5521::ReferenceCheck c =
        v5521::check_reference(Txt_Lw_Refferenz->text(), m_maxConductivity);
    bool usable = false;
    switch (c.state) {
    case v5521::ReferenceCheck::State::NotANumber:
    // There is no deviation to show in these two cases, so the deviation label keeps what it last
    // showed.
    case v5521::ReferenceCheck::State::NoMaximum:
        set_back_color(Txt_Lw_Refferenz, kNoReference);
        break;
    case v5521::ReferenceCheck::State::InTolerance:
        usable = true;
        Lbl_Tolleranz->setText(c.deviation);
        set_back_color(Lbl_Tolleranz, kInTolerance);
        set_back_color(Txt_Lw_Refferenz, std::nullopt);
        break;
    case v5521::ReferenceCheck::State::OutOfTolerance:
        Lbl_Tolleranz->setText(c.deviation);
        set_back_color(Lbl_Tolleranz, kOutOfTolerance);
        set_back_color(Txt_Lw_Refferenz, kOutOfTolerance);
        break;
    }
    // A text that is no number leaves the last reference in place. The water button is off in that
    // state, so the old value does not reach a correction from there.
    if (c.state != v5521::ReferenceCheck::State::NotANumber)
        m_reference = c.reference;
    But_GWasser->setEnabled(usable && m_portUsable);
}

// Captures the maximum in the water, scales the raw value with the reference and overwrites word 2
// with the result. The capture box keeps showing the raw value and Lbl_AD_max the corrected one.
void Frm_5521Initialisieren::water_calibration() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // A failed or offline capture has to end the step here, since m_rawMaximum would still hold
    // the value of an earlier capture.
    if (!capture_input(true))
        return;
    const std::optional<qint64> corrected =
        v5521::corrected_raw_maximum(m_rawMaximum, m_maxConductivity, m_reference);
    if (!corrected) {
        tell_refusal({QStringLiteral("Der korrigierte Max. Eingang passt nicht in das Gerät. Bitte "
                                     "Referenz und Max. Leitwert prüfen."),
                      QStringLiteral("Fehler Wert Max. Eingang")});
        return;
    }
    Lbl_AD_max->setText(QString::number(*corrected));
    ProgramRun run;
    run.unlock();
    pause_if(run);
    run.write(2, static_cast<qint32>(*corrected));
    run.finish();
}

// --- Firmware and configuration ----------------------------------------------------

void Frm_5521Initialisieren::refresh_firmware() {
    // A read that failed leaves the version last known.
    if (const auto word = read_word_value(13, kDemoFirmware, ReadFailure::nowhere()))
        m_firmwareWord = *word;
    // A word that yields no version falls back to a default one, so m_version always has something
    // to show.
    m_version = v5521::firmware_version(m_firmwareWord).value_or(v5521::FirmwareVersion{});
    // Offline the word is a demo value: it tells nothing of the instrument's
    // firmware, not even that it is too old.
    Lbl_Firmware->setText(link_offline()
                              ? firmware_label_text(QStringLiteral("Firmware: "), m_firmwareWord)
                              : v5521::firmware_label(m_firmwareWord));

    // Two values are kept apart: m_firmwareWord is what was read, m_firmware what the window acts
    // on. With the box checked m_firmware is replaced by a fixed version, and unchecking the box
    // brings the real word back.
    m_firmware = m_firmwareWord;
    const bool manual = Chk_Standartfreq->isChecked();
    if (manual)
        m_firmware = v5521::kManualFrequencyFirmware;
    set_back_color(Chk_Standartfreq, manual ? std::optional<QColor>(kLightGreen) : std::nullopt);
    // The bit is the inverse of the box: a checked box clears it, an unchecked one sets it.
    m_config = v5521::config::with_bit(m_config, v5521::config::kAutoFrequency, !manual);
    shared().instrument.g_firmware_version = m_firmware;

    // Decided on m_firmware, not on the word read, so that the manual box has its say in which
    // frames are usable.
    const bool automatic = v5521::frequency_automatic(m_firmware);
    Fra_Frequenz120->setEnabled(!automatic);
    Fra_Frequenz200->setEnabled(!automatic);
    Fra_AbV240->setEnabled(automatic);
    const std::optional<QColor> hint =
        automatic ? std::optional<QColor>(kLightGreen) : std::nullopt;
    set_back_color(Lbl_AbV240, hint);
    set_back_color(Lbl_MaxLeitwert, hint);
    if (automatic)
        clear_frequency_200();
}

void Frm_5521Initialisieren::manual_frequency_clicked() {
    const auto busy = m_busy.enter();
    if (busy)
        refresh_firmware();
}

// The run holds just the unlock. If it succeeds, the firmware and the reference are evaluated
// afresh; the parameter fields are not sent.
void Frm_5521Initialisieren::initialise() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    if (!run.finish())
        return;
    refresh_firmware();
    check_reference();
}

// Fetches values and configuration from the instrument into the window. The two water results are
// set to N/A first, because they belong to the old figures; check_reference() fills the deviation
// again if the reference can be compared.
void Frm_5521Initialisieren::read_back() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    Lbl_Tolleranz->setText(QStringLiteral("N/A"));
    set_back_color(Lbl_Tolleranz, std::nullopt);
    Lbl_AD_max->setText(QStringLiteral("N/A"));

    // Each entry pairs a T9 index with its box and the divisor for the transmitted integer. A
    // reply of 225 for the slope is shown as 2.25, and 183 for the temperature as 18.3. The
    // divisor is a double, as an integer division would drop the decimals.
    const struct {
        int index;
        QLineEdit* field;
        double divisor;
    } reads[] = {{0, Txt_Messsignal, 10},      {1, Txt_Temperatur, 10}, {5, Txt_Steilheit, 100},
                 {6, Txt_LeitwertMaximum, 1},  {7, Txt_Eingang_Min, 1}, {8, Txt_Eingang_Max, 1},
                 {9, Txt_Alarmverzoegerung, 1}};
    {
        ProgramRun run;
        for (const auto& r : reads) {
            // A failed read ends the loop, so the boxes already filled show new values and the
            // rest keep their old ones.
            if (!run.command(QStringLiteral("T9"), r.index, 0))
                break;
            r.field->setText(v5521::plain(shared().link.g_reply_value / r.divisor));
            pause();
        }
        // The configuration is asked for last because its reply is picked up after the block;
        // another command behind it would replace g_reply_value.
        run.command(QStringLiteral("T9"), 2, 0);
        if (!run.finish())
            return;
    }
    m_config = shared().link.g_reply_value;
    // The box follows the instrument both ways, or the next refresh would
    // change the frequency mode the instrument reported.
    const bool manual = (m_config & v5521::config::kAutoFrequency) == 0;
    if (Chk_Standartfreq->isChecked() != manual) {
        Chk_Standartfreq->setChecked(manual);
        refresh_firmware();
    }
    // The maximum may just have been overwritten by the loop, so m_maxConductivity and the
    // tolerance are worked out again from the new text.
    check_reference();
    refresh_firmware();
    // Stands last because it needs the m_firmware that the refresh has settled.
    show_configuration();
}

void Frm_5521Initialisieren::show_configuration() {
    // Choosing an option writes its bit back into m_config, but with the value just tested, so the
    // byte read from the instrument is not altered.
    choose((m_config & v5521::config::kOutput4To20) ? Opt_4bis20mA : Opt_0bis20mA);
    choose((m_config & v5521::config::kTempCompensated) ? Opt_mitTK : Opt_OhneTK);
    // In automatic mode the frequency bits are not shown as a choice, so the four newer options
    // are left unchecked.
    if (v5521::frequency_automatic(m_firmware)) {
        clear_frequency_200();
        return;
    }
    // Indexed by the two-bit code, in the reverse direction of the table in connect_controls():
    // code 0 selects 5kHz, whose action writes 0 again, and code 3 selects 31.25kHz. A changed
    // code there has to be changed here too. The shared codes are shown in the newer frame.
    QRadioButton* const byCode[] = {Opt_5kHz, Opt_2_5kHz, Opt_1kHz, Opt_31_25kHz};
    choose(byCode[v5521::config::frequency(m_config)]);
}
