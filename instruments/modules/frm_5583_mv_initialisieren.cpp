/*
 * Calibrates a PWM voltage output at three points, using codes that depend on the hardware model
 * chosen by radio button. A click on a point drives it with the model's nominal code, the meter
 * reading typed into its box lands in m_readings, and measure() turns the three readings into
 * three new codes, sends them and shows them beside the points. read_back() fills the same labels
 * from the stored words, and set_pwm() sends one code directly. Port actions started here by
 * measure(), read_back() and set_pwm() first take m_busy, so that one cannot start inside another.
 */
#include "instruments/modules/frm_5583_mv_initialisieren.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/calibration/calibration_steps.h"
#include "link/program_run.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

constexpr qint32 kMvDemo = 11;
constexpr qint32 kPwmHigh = 8192; // the largest code sent, whatever the model

// A point's code follows the hardware model chosen (point()).
struct MvRow {
    SensorModuleWindow::PointRow point;
    const char* codeLabel;
};

// The rows are built on the first call and live until the program ends, so the references handed
// out stay valid. The index is not checked and must be 0 to 2. The same order, -500, 0, +500 mV,
// holds for m_points, m_readings, m_codes, the model's nominal codes and kCodeWords.
const MvRow& mv_row(int i) {
    static const MvRow rows[3] = {
        {{{{"But_500mVminus", "-500mV", "Txt_m500mV", "A6", kMvDemo}, 0, "-4"},
          meter_reading_entry(-580, -420, -500, "-580.0", "-420.0", "0.#")},
         "Lab_m500Dig"},
        {{{{"But_0mV", "0mV", "Txt_0mV", "A7", kMvDemo}, 0, " "},
          meter_reading_entry(-50, 50, 0, "-50.0", "50.0", "0.#")},
         "Lab_nullDig"},
        {{{{"But_500mVplus", "+500mV", "Txt_p500mV", "A8", kMvDemo}, 0, "4"},
          meter_reading_entry(420, 580, 500, "420.0", "580.0", "0.#")},
         "Lab_p500Dig"},
    };
    return rows[i];
}

// The words read_back() asks for, in the order of the rows: word 2 belongs to the -500 mV point,
// word 4 to the +500 mV point.
constexpr int kCodeWords[3] = {2, 3, 4};

} // namespace

Frm_5583_mV_Initialisieren::Frm_5583_mV_Initialisieren(QWidget* owner)
    : SensorModuleWindow(owner, QStringLiteral("Frm_5583_mV_Initialisieren"),
                         TextPair("V5583 1Wire_mV Initialisieren")) {
    assemble({0, {}});
}

void Frm_5583_mV_Initialisieren::build() {
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_points[i] = add_point(grid, mv_row(i).point.text);
        m_codes[i] = ui->label(QString::fromUtf8(mv_row(i).codeLabel), "Digitalwert");
        m_codes[i]->setForegroundRole(QPalette::PlaceholderText);
        // add_point() has just added the row for this point, so the last row, rowCount() - 1, is
        // the one the label joins.
        grid->addWidget(m_codes[i], grid->rowCount() - 1, 2);
    }
    int row = grid->rowCount();
    But_Read = ui->button(QStringLiteral("But_Read"), "Read");
    But_Messen = ui->button(QStringLiteral("But_Messen"), "Messen");
    grid->addWidget(But_Read, row++, 0);
    grid->addWidget(But_Messen, row++, 0);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Lin_Debugging"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 3);
    grid->addWidget(ui->label(QStringLiteral("Label1"), " for debugging"), row++, 0, 1, 3);
    But_SetPWM = ui->button(QStringLiteral("But_SetPWM"), "Set PWM");
    Txt_SetPWM = ui->field(QStringLiteral("Txt_SetPWM"));
    grid->addWidget(But_SetPWM, row, 0);
    grid->addWidget(Txt_SetPWM, row++, 1);

    QLabel* heading = ui->label(QStringLiteral("Label2"), "Hardware Model");
    heading->setFrameShape(QFrame::Box);
    Opt_Mod01 = ui->option(QStringLiteral("Opt_Mod01"), "Mod. >= 01",
                           "Angeschlossene Hardware Mod.01 mit Pic16f1829. PWM Auflösung: 8192");
    Opt_Mod00 = ui->option(QStringLiteral("Opt_Mod00"), "Mod. 00",
                           "Angeschlossene Hardware Mod.00 mit Pic16f690. PWM Auflösung: 4096");
    auto* models = new QGridLayout;
    models->addWidget(heading, 0, 0, 1, 2);
    models->addWidget(Opt_Mod01, 1, 0);
    models->addWidget(ui->label(QStringLiteral("Lab_Mod01"), "PIC16F1829"), 1, 1);
    models->addWidget(Opt_Mod00, 2, 0);
    models->addWidget(ui->label(QStringLiteral("Lab_Mod00"), "PIC16F690"), 2, 1);
    grid->addLayout(models, row, 0, 1, 3);
    ui->layout()->addLayout(grid);

    // But_Read and But_SetPWM are left out, as they are not part of the calibration sequence.
    set_steps({m_points[0].button, m_points[1].button, m_points[2].button, But_Messen,
               m_points[0].box, m_points[1].box, m_points[2].box});
    for (int i = 0; i < 3; ++i) {
        // Captures the index and not the Point, so that point() looks up the model at each click.
        // A copy taken here would keep the code from m_points and ignore a later change of model.
        connect(m_points[i].button, &QPushButton::clicked, this,
                [this, i] { drive_point(point(i)); });
        QWidget* next = i < 2 ? static_cast<QWidget*>(m_points[i + 1].button) : But_Messen;
        watch_reading(m_points[i].box, mv_row(i).point.entry, next, m_readings[i]);
    }
    connect(But_Messen, &QPushButton::clicked, this, &Frm_5583_mV_Initialisieren::measure);
    connect(But_Read, &QPushButton::clicked, this, &Frm_5583_mV_Initialisieren::read_back);
    connect(But_SetPWM, &QPushButton::clicked, this, &Frm_5583_mV_Initialisieren::set_pwm);
}

void Frm_5583_mV_Initialisieren::load() {
    if (!prepare_port())
        return; // no model preset: the Mod. >= 01 values apply
    // Mod00 is cleared before Mod01 is set. Only Opt_Mod00 is asked by model(), so its state alone
    // decides which values apply.
    ui->set_checked(Opt_Mod00, false);
    ui->set_checked(Opt_Mod01, true);
}

// With neither button checked the answer is kPwmMod01, which is what makes the window usable when
// load() returned early.
const PwmModel& Frm_5583_mV_Initialisieren::model() const {
    return Opt_Mod00->isChecked() ? kPwmMod00 : kPwmMod01;
}

// Returns a copy with the code filled in and leaves m_points as built. The cast drops any fraction
// of the nominal code.
SensorModuleWindow::Point Frm_5583_mV_Initialisieren::point(int index) const {
    Point p = m_points[index];
    p.code = static_cast<qint32>(model().nominal[index]);
    return p;
}

void Frm_5583_mV_Initialisieren::measure() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // A point without a reading enters as 0. For the middle point that equals the nominal value,
    // while for the outer ones it is 500 mV away; mv_codes() reports through its outcome whether
    // the three can be used.
    const ThreePoints readings{m_readings[0].value_or(0), m_readings[1].value_or(0),
                               m_readings[2].value_or(0)};
    const PwmCodes codes = mv_codes(model(), readings);
    // Checked before the run is created, so unusable codes send nothing and the labels keep their
    // old values.
    if (!codes_fit(codes.outcome))
        return;
    ProgramRun run;
    for (int i = 0; i < 3; ++i)
        run.command(m_points[i].command, codes.codes[i]);
    run.lock();
    // The single commands are not tested in the loop; finish() gives the verdict on the whole run.
    // The labels change only after it succeeds, so a failed run does not show codes as if they
    // were set.
    if (!run.finish())
        return;
    for (int i = 0; i < 3; ++i)
        m_codes[i]->setText(QString::number(codes.codes[i]));
}

void Frm_5583_mV_Initialisieren::read_back() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    for (int i = 0; i < 3; ++i) {
        // A failed read ends the loop but not the function: labels already filled keep their new
        // value, the rest keep the old one, and finish() still closes the run.
        if (!run.read(kCodeWords[i], kMvDemo))
            break;
        // The reply sits in shared state and the next read replaces it, so it is taken out at
        // once.
        EntryValue value = double(shared().link.g_reply_value);
        m_codes[i]->setText(QString::number(clamp_value(value, 0, kPwmHigh, -1, kPwmHigh)));
    }
    run.finish();
}

void Frm_5583_mV_Initialisieren::set_pwm() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const EntryValue text = Txt_SetPWM->text();
    const double number = entry_number(text);
    // Refuses text that is no number, infinities and NaN, and sizes beyond the qint32 range, all
    // before the rounding below. A number such as 9000 passes, although the message names 0 to
    // 8192 as the range.
    if (!is_number(text) || !std::isfinite(number) ||
        std::abs(number) > double(std::numeric_limits<qint32>::max())) {
        prompts().message(only_values_text(QStringLiteral("0"), QString::number(kPwmHigh)),
                          QStringLiteral("Falscheingabe"), PromptIcon::Critical);
        return;
    }
    // Rounds first, then limits: 9000 becomes 8192, -5 becomes 0, and 100.5 becomes 100 because
    // halves go to the even neighbour.
    const qint64 code = std::clamp<qint64>(round_half_even(number), 0, kPwmHigh);
    ProgramRun run;
    run.unlock();
    run.command(QStringLiteral("A9"), static_cast<qint32>(code), kMvDemo);
    run.finish();
}
