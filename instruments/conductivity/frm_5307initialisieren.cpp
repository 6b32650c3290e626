/*
 * Runs the factory calibration of the conductivity input, the Pt100 input and the current outputs.
 * Opening reads the configuration and identity first, because the two together decide where the AD
 * values lie and which controls are shown. After that each button is a step of its own: it takes
 * the busy flag, sends its command or words and reads the result back into its boxes. The tables
 * in calibration_5307 drive both layout and steps, and one index ties a table row to its button
 * and boxes. The probe checkbox decides which words the captures read.
 */
#include "instruments/conductivity/frm_5307initialisieren.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/twips.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/option_frames.h"
#include "instruments/calibration/output_row.h"
#include "instruments/conductivity/calibration_5307.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 10800;
// A V5307 shows no temperature output and no inductive probe, so its window
// is lower.
constexpr int kHeightTwips = 8610;
constexpr int kHeightV5307Twips = 7120;

// The row number links a step to its box in m_temperatureBoxes, at opening as well as on a click,
// so the order here must match the order in which the rows are built.
const QList<CaptureStep>& v5307_temperature_steps() {
    static const QList<CaptureStep> steps{
        {"But_temp0", "Pt-100 0C", "Txt_temp0", "A5", conductivity_words_5307::kPt100Zero, 445,
         432},
        {"But_temp100", "Pt-100 100C", "Txt_temp100", "A6", conductivity_words_5307::kPt100Full,
         15789, 15554},
    };
    return steps;
}

// A K factor other than the Pt100's stands out in red.
void mark_k_factor(QLineEdit* box, bool standard) {
    // Taken from the application and not from the box, so the normal colours can be found again
    // while the box is painted red.
    const QPalette system = QApplication::palette(box);
    paint_box(box, standard ? system.color(QPalette::Active, QPalette::Base) : QColor(Qt::red),
              standard ? system.color(QPalette::Active, QPalette::Text) : QColor(Qt::white));
}

NumberRule k_factor_rule() {
    // Anything else silently becomes the Pt100's factor.
    NumberRule r;
    // A typed 0.05 lies above 0.032767 and so turns into 15584 / 1e6 = 0.015584; -0.05 and text
    // that is no number end at the same value.
    r.low = kKFactorLow;
    r.high = kKFactorHigh;
    r.fallback = kKFactorPt100 / 1e6;
    r.below = r.fallback;
    r.above = r.fallback;
    r.decimals = 6;
    r.halfEven = true; // as the word is computed
    return r;
}

} // namespace

Frm_5307Initialisieren::Frm_5307Initialisieren(QWidget* owner)
    : CalibrationWindow(
          owner, QStringLiteral("Frm_5307Initialisieren"),
          {"Konfiguration der Hardware: V5307/V5376", "Hardware configuration: V5307/V5376"}) {
    // Has to come before the resize, because the opening sets m_identity. An identity that could
    // not be read differs from the V5307's, so the window then gets the full height.
    assemble({.offsetTwips = 600, .sizeTwips = {kWidthTwips, 0}});
    // Its height follows the model that the opening found.
    resize(width(), twips_to_px(m_identity == conductivity_words_5307::kType5307 ? kHeightV5307Twips
                                                                                 : kHeightTwips));
}

void Frm_5307Initialisieren::build() {
    Lbl_Eingang = input_heading(ui);

    Chk_Induktiv = ui->check(QStringLiteral("Chk_Induktiv"), "V5768 mit induktiver Sonde");
    // Connected to clicked and not to toggled: clicked comes only from the user, so setChecked()
    // in load() and switch_probe() writes nothing to the instrument.
    connect(Chk_Induktiv, &QCheckBox::clicked, this, &Frm_5307Initialisieren::switch_probe);
    Opt_5307 = ui->option(QStringLiteral("Opt_5307"), "V5307");
    Opt_5376 = ui->option(QStringLiteral("Opt_5376"), "V5376");
    Fra_Typ = m_frames->frame("Fra_Typ", "Typ", {Opt_5307, Opt_5376});
    // This window opens no change session when it loads: every step that
    // changes the instrument opens one first.
    m_frames->add_value(Opt_5307, conductivity_words_5307::kIdentity,
                        conductivity_words_5307::kType5307, true);
    m_frames->add_value(Opt_5376, conductivity_words_5307::kIdentity,
                        conductivity_words_5307::kType5376, true);

    // This window opens no change session when it loads.
    add_end_buttons(QStringLiteral("But_Initloeschen"), "Initialisierung Löschen",
                    BeforeErase::OpenChanges);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Chk_Induktiv);
    bottom->addWidget(Fra_Typ);
    lay_out_end_buttons(bottom);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Eingang);
    layout->addLayout(build_captures());
    layout->addLayout(build_temperature_and_k_factor());
    QWidget* outputs = build_outputs();
    layout->addWidget(outputs);
    layout->addStretch();
    layout->addLayout(bottom);
    // The rows share out the window's height; the frames keep theirs.
    for (QWidget* frame : {static_cast<QWidget*>(Fra_Typ), outputs})
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QLayout* Frm_5307Initialisieren::build_captures() {
    // One row per range: the zero values of its two stages (and of the
    // inductive probe) beside the full-scale values that its step captures.
    auto* grid = new QGridLayout;
    But_uSmin = ui->button(QStringLiteral("But_uSmin"), "Leitwert minimum");
    connect(But_uSmin, &QPushButton::clicked, this, &Frm_5307Initialisieren::capture_minimum);
    // Spans columns 0 to 4, which hold the zero values and their stage labels. Column 5 takes the
    // range buttons, 6 and 7 the full-scale values, 8 and 9 the inductive probe.
    grid->addWidget(But_uSmin, 0, 0, 1, 5);
    QLabel* fullScale = ui->label(QStringLiteral("Lbl_Endwerte"), "Endwerte");
    grid->addWidget(fullScale, 0, 6, 1, 2, Qt::AlignBottom);
    QLabel* inductiveHeading = ui->label(QStringLiteral("Lbl_5768ind"), "Werte 5768 ind:");
    grid->addWidget(inductiveHeading, 0, 8, 1, 2, Qt::AlignBottom);
    m_inductiveOnly << inductiveHeading;

    // Filled with 12 + 4 = 16 null entries so that a box can be reached by its number. Numbers 10
    // and 11 have no box and stay null, so a loop over the whole list must skip them.
    for (int i = 0; i < kFirstInductiveMinimumBox + kInductiveRanges; ++i)
        Txt_uSmin << nullptr;
    // All ten are made before the grid rows, because a row takes its boxes from different places
    // in the list.
    for (int i = 0; i < kConductiveMinimumBoxes; ++i) {
        Txt_uSmin[i] = capture_box(ui, Controls::element(QStringLiteral("Txt_uSmin"), i),
                                   kCaptureBoxDigits, WhyFailed::Elided);
        Txt_uSmin[i]->setToolTip(QStringLiteral("Wort %1").arg(conductive_minimum_word(i)));
    }
    const QList<RangeCapture5307>& steps = range_captures_5307();
    for (int i = 0; i < steps.size(); ++i) {
        const RangeCapture5307& step = steps[i];
        const int row = i + 1;
        const auto stage = [&](int number) {
            return ui->label(QStringLiteral("Lbl_S%1").arg(number),
                             QStringLiteral("S%1").arg(number));
        };
        // Row i shows stages 2i + 1 and 2i + 2: for i = 2 these are S5 with box 2 (word 13) and S6
        // with box 8 (word 25).
        grid->addWidget(stage(2 * i + 1), row, 0);
        grid->addWidget(Txt_uSmin[i], row, 1);
        grid->addWidget(stage(2 * i + 2), row, 2);
        // The second stage's zero values start at box 6. Its word 21 lies just before word 22,
        // where the first range step finds the second stage's full-scale value.
        grid->addWidget(Txt_uSmin[6 + i], row, 3);

        QPushButton* button =
            ui->button(QString::fromUtf8(step.button), QString::fromUtf8(step.caption));
        // The index is captured by value, since the loop variable is gone by the time of the
        // click. It selects the table row, both boxes and the button that follows.
        connect(button, &QPushButton::clicked, this, [this, i] { capture_range(i); });
        m_rangeButtons << button;
        m_rangeBoxes << capture_box(ui, QString::fromUtf8(step.box), kCaptureBoxDigits,
                                    WhyFailed::Elided);
        m_secondBoxes << capture_box(ui, QString::fromUtf8(step.secondBox), kCaptureBoxDigits,
                                     WhyFailed::Elided);
        grid->addWidget(button, row, 5);
        grid->addWidget(m_rangeBoxes.last(), row, 6);
        grid->addWidget(m_secondBoxes.last(), row, 7);

        // Range i has its inductive zero value in box 12 + i: for i = 1 that is box 13 with word
        // 40.
        const int box = kFirstInductiveMinimumBox + i;
        QLabel* range = ui->label(Controls::element(QStringLiteral("Lbl_ind"), i),
                                  QString::fromUtf8(step.captionInductive));
        Txt_uSmin[box] = capture_box(ui, Controls::element(QStringLiteral("Txt_uSmin"), box),
                                     kCaptureBoxDigits, WhyFailed::Elided);
        Txt_uSmin[box]->setToolTip(QStringLiteral("Wort %1").arg(inductive_minimum_word(box)));
        grid->addWidget(range, row, 8);
        grid->addWidget(Txt_uSmin[box], row, 9);
        // Collected so that show_for_model() can hide the label and the box together on a V5307.
        m_inductiveOnly << range << Txt_uSmin[box];
    }
    // Two more zero values of the conductive input, beside the stages S3 and S5.
    grid->addWidget(Txt_uSmin[4], 2, 4);
    grid->addWidget(Txt_uSmin[5], 3, 4);
    grid->setColumnMinimumWidth(7, 0);
    // Column 10 is empty and takes the spare width, which keeps the boxes close together.
    grid->setColumnStretch(10, 1);
    return grid;
}

QLayout* Frm_5307Initialisieren::build_temperature_and_k_factor() {
    auto* temperature = new QGridLayout;
    // The handler looks its box up by row only when clicked, so it does no harm that
    // m_temperatureBoxes is filled after this call.
    const QList<CaptureRow> rows =
        add_capture_rows(ui, temperature, v5307_temperature_steps(), [this](int row) {
            capture_unlocked(m_temperatureBoxes[row], v5307_temperature_steps()[row]);
        });
    for (const CaptureRow& r : rows) {
        m_temperatureBoxes << r.box;
        r.box->setText(QStringLiteral("AD-Val"));
    }

    QGroupBox* kFactor = ui->frame(QStringLiteral("Fra_LinWert"));
    QLabel* Lbl_LinWert =
        ui->label(QStringLiteral("Lbl_LinWert"), "Korr. Linearisierung: 0.015584 = Pt-100");
    Txt_LinWert = ui->field(QStringLiteral("Txt_LinWert"));
    // Stands until load_k_factor() replaces it, which happens for a V5307 only.
    Txt_LinWert->setText(k_factor_text(kKFactorPt100));
    But_KFsend = ui->button(QStringLiteral("But_KFsend"), "senden");
    // The same rule is applied again when sending, so the box and the word sent follow the same
    // bounds and rounding.
    watch_number(Txt_LinWert, k_factor_rule());
    connect(But_KFsend, &QPushButton::clicked, this, &Frm_5307Initialisieren::send_k_factor);
    auto* k = new QGridLayout(kFactor);
    k->addWidget(Lbl_LinWert, 0, 0, 1, 2);
    k->addWidget(Txt_LinWert, 1, 0);
    k->addWidget(But_KFsend, 1, 1);

    auto* row = new QHBoxLayout;
    row->addLayout(temperature);
    row->addSpacing(24);
    row->addWidget(kFactor);
    row->addStretch();
    return row;
}

QWidget* Frm_5307Initialisieren::build_outputs() {
    QGroupBox* outputs = ui->frame(QStringLiteral("Fra_Stromausgang"));
    auto* grid = new QGridLayout(outputs);
    QLabel* conductivity = ui->label(Controls::element(QStringLiteral("Lbl_mAM5768_LW"), 0),
                                     "Stomausgang für den Leitwert kalibrieren");
    QLabel* temperature = ui->label(Controls::element(QStringLiteral("Lbl_mAM5768_LW"), 1),
                                    "Stomausgang für die Temperatur kalibrieren");
    QLabel* steps =
        ui->label(QStringLiteral("Lbl_Anleitung"),
                  "1. Eichen Minimum anklicken\n"
                  "2. Messwert auf mA-Meter ablesen, ins Fenster eintragen und TAB Taste drücken\n"
                  "3. Eichen Maximum anklicken\n"
                  "4. Messwert auf mA-Meter ablesen, ins Fenster eintragen und TAB Taste drücken");
    wrapped(steps);
    m_temperatureOutput << temperature;

    // Counts grid lines, not table rows, as headings take lines too. With the table order 0, 2, 1
    // the lines are heading, row 0, row 2, heading, row 1, which makes 5 for the instructions to
    // span.
    int line = 0;
    for (const OutputRow5307& r : output_rows_5307()) {
        if (r.index == 0)
            grid->addWidget(conductivity, line++, 0, 1, 6);
        if (r.index == 1)
            grid->addWidget(temperature, line++, 0, 1, 6);
        // Appends the row's index to the name. The focus handler below finds the temperature row's
        // button by such a name, so the two must change together.
        const auto name = [&r](const char* array) {
            return Controls::element(QString::fromUtf8(array), r.index);
        };
        QPushButton* low = ui->button(name("But_Eichen_mAmin"), QString::fromUtf8(r.lowCaption));
        QLineEdit* lowBox = ui->field(name("Txt_0mA"));
        QLabel* lowUnit = ui->label(name("Lbl_mAmin"), "mA");
        QPushButton* high = ui->button(name("But_Eichen_mAmax"), QString::fromUtf8(r.highCaption));
        QLineEdit* highBox = ui->field(name("Txt_20mA"));
        QLabel* highUnit = ui->label(name("Lbl_maxmA"), "mA");
        // Ten digits wide, measured in the box's own font.
        for (QLineEdit* box : {lowBox, highBox})
            box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("8")) * 10);
        grid->addWidget(low, line, 0);
        grid->addWidget(lowBox, line, 1);
        grid->addWidget(lowUnit, line, 2);
        grid->addWidget(high, line, 3);
        grid->addWidget(highBox, line, 4);
        grid->addWidget(highUnit, line, 5);
        ++line;
        // The heading went into the list above; with these six the whole temperature output can be
        // shown or hidden at once.
        if (r.index == 1)
            m_temperatureOutput << low << lowBox << lowUnit << high << highBox << highUnit;

        // The set points are copied into the lambda, so it needs nothing of the loop later. Row 0
        // drives its output with 1500 and 1500 + 2000 = 3500, row 2 with 1400 and 2350.
        auto* row = new OutputRow(low, lowBox, high, highBox,
                                  {.lowCommand = QString::fromLatin1(r.lowCommand),
                                   .highCommand = QString::fromLatin1(r.highCommand),
                                   .setPoints = [points = r.setPoints()] { return points; },
                                   .lowTarget = kLowTarget5307,
                                   .highTarget = kHighTarget5307,
                                   .lowRule = current_reading_rule(20.0, 5.0),
                                   .highRule = current_reading_rule(20.0, 15.0),
                                   .highAnytime = false},
                                  m_busy, this);
        // After the conductivity rows the temperature output is next, where shown.
        row->on_codes_sent([this, temperatureRow = r.index == 1] {
            // Searched for when the codes are sent, because the temperature row is built after
            // both conductivity rows. isHidden() tells whether show_for_model() hid the button
            // itself. From the temperature row, or when it is hidden, the focus goes to the exit
            // button.
            auto* rowOne = findChild<QPushButton*>(QStringLiteral("But_Eichen_mAmin_1"));
            const bool toRowOne = !temperatureRow && rowOne && !rowOne->isHidden();
            (toRowOne ? rowOne : exit_button())->setFocus();
        });
    }
    grid->addWidget(steps, 0, 6, line, 1, Qt::AlignTop);
    grid->setColumnStretch(6, 1);
    return outputs;
}

// --- Opening ----------------------------------------------------------------

void Frm_5307Initialisieren::load() {
    const WaitCursor hourglass;
    if (const auto config =
            read_word_value(conductivity_words_5307::kConfig, 0, ReadFailure::nowhere())) {
        shared().instrument.g_config_word = *config;
        // Tells switch_probe() that the shared word was read by this window. Without it the word
        // may be left over from elsewhere and must be read before bits in it are changed.
        m_configRead = true;
    }
    if (const auto identity =
            read_word_value(conductivity_words_5307::kIdentity, conductivity_words_5307::kType5307,
                            ReadFailure::nowhere()))
        m_identity = *identity;
    // A word that could not be read counts as 0 here, which leads to the conductive base 9 and an
    // unchecked probe box.
    const qint32 config = m_configRead ? shared().instrument.g_config_word : 0;
    const qint32 identity = m_identity.value_or(0);

    // What the instrument holds is shown, not chosen: nothing is written for it.
    const bool inductiveProbe =
        ad_base_word(identity, config) == conductivity_words_5307::kInductiveBase;
    Chk_Induktiv->setChecked(inductiveProbe);
    show_probe(inductiveProbe);
    // A V5768 is neither of the two types offered, so the frame is left alone for it. With any
    // other identity no option is passed as held.
    if (identity != conductivity_words_5307::kType5768)
        m_frames->show_held(Fra_Typ, identity == conductivity_words_5307::kType5307   ? Opt_5307
                                     : identity == conductivity_words_5307::kType5376 ? Opt_5376
                                                                                      : nullptr);

    load_captures(ad_base_word(identity, config));
    load_defaults();
    show_for_model();
}

// Full-scale values lie one word after their zero value: for i = 2, base 9 gives word 14 and base
// 38 gives word 43, the same words that capture_range() reads after a step. The second-stage boxes
// are not read here and fill only with a capture.
void Frm_5307Initialisieren::load_captures(int base) {
    read_into(Txt_uSmin[0], base, 345);
    read_into(Txt_uSmin[1], conductivity_words_5307::kSecondMinimum, 345);
    const QList<RangeCapture5307>& steps = range_captures_5307();
    for (int i = 0; i < steps.size(); ++i)
        read_into(m_rangeBoxes[i], base + 1 + 2 * i, steps[i].demoAtOpening);
    for (int i = 0; i < v5307_temperature_steps().size(); ++i)
        read_into(m_temperatureBoxes[i], v5307_temperature_steps()[i].word,
                  v5307_temperature_steps()[i].demoAtOpening);
}

void Frm_5307Initialisieren::load_defaults() {
    // Only an instrument without settings gets the factory's: a probe factor
    // set in the settings window stays.
    const std::optional<qint32> factor =
        read_word_value(conductivity_words_5307::kProbeFactor, 1000, ReadFailure::nowhere());
    // A failed read says nothing about the instrument's state, so it writes nothing. The demo
    // value 1000 lies within 500 to 1500 and does not trigger the defaults either.
    if (!factor || !needs_factory_defaults(*factor))
        return;
    ProgramRun run;
    run.unlock();
    // The list sets word 5 to 1000, so once it is written the next opening finds a valid probe
    // factor and leaves the settings alone.
    for (const auto& [word, value] : factory_defaults())
        run.write(word, value);
    run.finish();
}

void Frm_5307Initialisieren::show_for_model() {
    // An identity that could not be read is not taken for a V5307, so every control is shown then.
    const bool v5307 = m_identity == conductivity_words_5307::kType5307;
    for (QWidget* w : m_temperatureOutput)
        w->setVisible(!v5307);
    Chk_Induktiv->setVisible(!v5307);
    for (QWidget* w : m_inductiveOnly)
        w->setVisible(!v5307);
    // Word 40 is the K factor in a V5307 only; with the inductive probe of a V5768 it is the zero
    // value shown in box 13.
    if (v5307)
        load_k_factor();
}

void Frm_5307Initialisieren::load_k_factor() {
    const std::optional<qint32> read = read_word_value(
        conductivity_words_5307::kKFactor, 123,
        ReadFailure::status([this](const QString& error) { show_line(Txt_LinWert, error); }));
    if (!read)
        return;
    // An erased word is converted before it is shown and coloured, so it appears as 0.015584 in
    // normal colours. A word of 15600 shows 0.015600 in red.
    const qint32 word = k_factor_at_opening(*read);
    Txt_LinWert->setText(k_factor_text(word));
    mark_k_factor(Txt_LinWert, word == kKFactorPt100);
}

// --- Captures ---------------------------------------------------------------

bool Frm_5307Initialisieren::inductive() const {
    // The checkbox is the only record of the probe in use, which is why switch_probe() puts it
    // back when the write fails.
    return Chk_Induktiv->isChecked();
}

// Changes captions only: a range button sends the same command with either probe, and just the
// words read afterwards differ.
void Frm_5307Initialisieren::show_probe(bool inductiveProbe) {
    const QList<RangeCapture5307>& steps = range_captures_5307();
    for (int i = 0; i < steps.size(); ++i)
        ui->set_caption(
            m_rangeButtons[i],
            QString::fromUtf8(inductiveProbe ? steps[i].captionInductive : steps[i].caption));
}

void Frm_5307Initialisieren::capture_range(int range) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const RangeCapture5307& step = range_captures_5307()[range];
    // Must precede the command, as opening the window started no change session.
    open_changes();
    QLineEdit* box = m_rangeBoxes[range];
    // After a failed command the words would still hold older values, so nothing is read and the
    // focus stays on this step.
    if (!send_capture(box, QString::fromLatin1(step.command)))
        return;
    // The inductive probe has one stage per range and so one word; the second-stage box keeps what
    // it shows.
    if (inductive()) {
        read_into(box, step.inductiveWord, 0);
    } else {
        read_into(box, step.word, 0);
        read_into(m_secondBoxes[range], step.secondWord, 0);
    }
    // The last range has no successor, and the focus stays where it is.
    if (range + 1 < m_rangeButtons.size())
        m_rangeButtons[range + 1]->setFocus();
}

void Frm_5307Initialisieren::capture_minimum() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const bool inductiveProbe = inductive();
    const int first = inductiveProbe ? kFirstInductiveMinimumBox : 0;
    // One past the last box: 12 to 15 are read with the inductive probe, 0 to 9 with the
    // conductive one. Both ranges avoid the null entries 10 and 11.
    const int last =
        inductiveProbe ? kFirstInductiveMinimumBox + kInductiveRanges : kConductiveMinimumBoxes;
    open_changes();
    if (!send_capture(Txt_uSmin[first], QStringLiteral("A0")))
        return;
    for (int i = first; i < last; ++i)
        read_into(Txt_uSmin[i],
                  inductiveProbe ? inductive_minimum_word(i) : conductive_minimum_word(i), 0);
    // The minimum comes before the ranges, so the first range is offered next.
    m_rangeButtons.front()->setFocus();
}

// --- Probe, K factor, leaving -----------------------------------------------

void Frm_5307Initialisieren::switch_probe(bool inductiveProbe) {
    // No early return when busy: the click has already changed the checkbox, and it must be set
    // back below even though nothing was sent.
    const auto busy = m_busy.enter();
    bool switched = false;
    if (busy) {
        ProgramRun run;
        run.unlock();
        // A configuration word that could not be read at opening is read now:
        // the probe changes its bits only.
        if (!m_configRead && run.read(conductivity_words_5307::kConfig, 0)) {
            // Taken right after the read, before the write below makes the link exchange anything
            // further.
            shared().instrument.g_config_word = shared().link.g_reply_value;
            m_configRead = true;
        }
        // Kept local until the run has finished, so the shared word does not claim a probe that
        // the instrument never got.
        const qint32 config = probe_config(shared().instrument.g_config_word, inductiveProbe);
        run.write(conductivity_words_5307::kConfig, config);
        switched = run.finish();
        if (switched)
            shared().instrument.g_config_word = config;
    }
    if (!switched)
        Chk_Induktiv->setChecked(!inductiveProbe);
    // Follows the checkbox and not the argument, so after a failure the captions return to the old
    // probe.
    show_probe(Chk_Induktiv->isChecked());
}

void Frm_5307Initialisieren::send_k_factor() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Checked again at the click, and the corrected text is put into the box, so the user sees the
    // factor that is really sent.
    const NumberCheck check = evaluate_number(Txt_LinWert->text(), k_factor_rule());
    Txt_LinWert->setText(check.text);
    // With six decimals the parts are millionths, which is just what the word holds: 0.0162 gives
    // 16200. The rule's bounds keep it within a signed 16-bit word.
    const auto word = static_cast<qint32>(check.parts);
    ProgramRun run;
    run.unlock();
    run.write(conductivity_words_5307::kKFactor, word);
    run.read(conductivity_words_5307::kKFactor, kKFactorPt100);
    // Fetched before finish(), so that nothing exchanged there can replace the value read back.
    const qint32 read = shared().link.g_reply_value;
    if (!run.finish())
        return;
    // Shows what the instrument holds now, not what was typed; if the two differ, the message asks
    // for another try.
    Txt_LinWert->setText(format_plain(read / 1e6));
    if (read != word)
        prompts().message(QStringLiteral("Linwert falsch übertragen, Taste nochmals drücken"),
                          QStringLiteral("Übertragungsfeher"), PromptIcon::Critical);
    if (read == kKFactorPt100)
        mark_k_factor(Txt_LinWert, true);
}
