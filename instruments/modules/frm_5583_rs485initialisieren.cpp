/*
 * Calibrates a sensor module at five current points, from 5000 nA down to 0 nA, and also sets its
 * two NTC values and its sensor types. Each point is driven by its button and its reading goes to
 * m_readings; measure() then checks all the readings, turns them into words and writes these with
 * verification. The check box for 5000 nA decides whether the top point takes part, and its state
 * is kept in the settings. Further buttons list the module's words in the trace box and lock the
 * module again.
 */
#include "instruments/modules/frm_5583_rs485initialisieren.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "instruments/calibration/refusal.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/modules/oxygen_sensor_simulation.h"
#include "instruments/modules/sensor_module_codes.h"
#include "instruments/modules/sensor_types.h"
#include "instruments/modules/trace_box.h"
#include "link/halvik_trace.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kRs485Section = QStringLiteral("5583_RS485init");
const QString kKey5000 = QStringLiteral("5000nA");

// The five points, top to bottom.
const SensorModuleWindow::PointRow& nanoamp_row(int i) {
    // Index 0 is 5000 nA and index 4 is 0 nA, an order m_points and m_readings share. The last two
    // rows use the same command, T5, and are told apart by the code: kNanoampPointCode for 36 nA,
    // 0 for 0 nA.
    static const SensorModuleWindow::PointRow rows[] = {
        {{{"But_5000nA", "5000nA", "Txt_5000nA", "T6", 11}, kNanoampPointCode, ""},
         meter_reading_entry(4500, 5500, 5000, "4500.0", "5500.0", "0.0")},
        {{{"But_600nA", "600nA", "Txt_600nA", "T3", kNanoampPointCode}, kNanoampPointCode, ""},
         meter_reading_entry(550, 750, 590, "550.0", "750.0", "0.00")},
        {{{"But_146nA", "146nA", "Txt_146nA", "T4", kNanoampPointCode}, kNanoampPointCode, ""},
         meter_reading_entry(130, 180, 146, "130.0", "180.0", "0.00")},
        {{{"But_36nA", "36nA", "Txt_36nA", "T5", kNanoampPointCode}, kNanoampPointCode, ""},
         meter_reading_entry(30, 50, 35, "30.0", "50.0", "0.00")},
        {{{"But_0nA", "0nA", "Txt_0nA", "T5", 0}, 0, "-0."},
         meter_reading_entry(-5, 5, 0, "-5.0", "5.0", "0.00")},
    };
    return rows[i];
}

struct NtcRow {
    const char* box;
    const char* caption;
    const char* command;
    // Sent in place of an entry that send_ntc() cannot use.
    qint32 fallback; // also the demo value
};
constexpr NtcRow kNtc[2] = {
    {"Txt_Ntc_0", "Ntc 0C [Hz/10]", "A0", 124},
    {"Txt_Ntc_100", "Ntc 100C [Hz/10]", "A1", 6050},
};

} // namespace

Frm_5583_RS485Initialisieren::Frm_5583_RS485Initialisieren(QWidget* owner)
    : SensorModuleWindow(owner, QStringLiteral("Frm_5583_RS485Initialisieren"),
                         TextPair("V5583 RS485 initialisieren")) {
    assemble({0, {}});
}

void Frm_5583_RS485Initialisieren::build_points(QGridLayout* grid) {
    for (int i = 0; i < kPoints; ++i)
        m_points[i] = add_point(grid, nanoamp_row(i).text);
}

void Frm_5583_RS485Initialisieren::build() {
    auto* points = new QGridLayout;
    build_points(points);
    Chk_5000nA = ui->check(QStringLiteral("Chk_5000nA"), "5000nA ein");
    // rowCount() is the first free row here, below the five points.
    points->addWidget(Chk_5000nA, points->rowCount(), 0, 1, 2);

    auto* ntc = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        m_ntc[i] = ui->field(QString::fromUtf8(kNtc[i].box));
        ntc->addWidget(ui->label(QStringLiteral("Lbl_Ntc%1").arg(i), kNtc[i].caption), i, 0);
        ntc->addWidget(m_ntc[i], i, 1);
    }

    m_types = new SensorTypeFields(ui, this, "0");
    But_Messen = ui->button(QStringLiteral("But_Messen"), "Messen");
    But_Daten = ui->button(QStringLiteral("But_Daten"), "Trace");
    But_Run = ui->button(QStringLiteral("But_Run"), "Run");
    Txt_Trace = ui->make<TraceBox>(QStringLiteral("Txt_Trace"));

    auto* left = new QVBoxLayout;
    left->addLayout(points);
    left->addLayout(ntc);
    left->addWidget(m_types->frame());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_Messen);
    buttons->addWidget(But_Daten);
    buttons->addWidget(But_Run);
    left->addLayout(buttons);
    left->addWidget(Txt_Trace, 1);
    m_simulation = new OxygenSensorSimulation(ui, this);
    auto* halves = new QHBoxLayout;
    halves->addLayout(left, 1);
    halves->addWidget(m_simulation->frame());
    ui->layout()->addLayout(halves);

    QList<QWidget*> controls;
    for (const Point& p : m_points)
        controls << p.button;
    controls << But_Messen;
    for (const Point& p : m_points)
        controls << p.box;
    set_steps(controls);

    for (int i = 0; i < kPoints; ++i)
        connect(m_points[i].button, &QPushButton::clicked, this, [this, i] { drive(i); });
    watch_points();
    ui->on_click(Chk_5000nA, [this] {
        // While load() is at work a change of the box is not the user's choice and must not be
        // written to the settings.
        if (!m_loading)
            settings().save(kRs485Section, kKey5000,
                            Chk_5000nA->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    for (int i = 0; i < 2; ++i)
        EntryField::watch(m_ntc[i], [this, i] { send_ntc(i); });
    connect(But_Messen, &QPushButton::clicked, this, &Frm_5583_RS485Initialisieren::measure);
    connect(m_types->button(), &QPushButton::clicked, this,
            &Frm_5583_RS485Initialisieren::register_types);
    connect(But_Daten, &QPushButton::clicked, this, &Frm_5583_RS485Initialisieren::list_words);
    connect(But_Run, &QPushButton::clicked, this, &Frm_5583_RS485Initialisieren::end_changes);
}

void Frm_5583_RS485Initialisieren::watch_points() {
    for (int i = 0; i < kPoints; ++i) {
        const ModuleEntry& entry = nanoamp_row(i).entry;
        QLineEdit* box = m_points[i].box;
        watch_module_entry(box, entry,
                           [this, i, box, substitute = entry.substitute](const ModuleCheck& c) {
                               // The value is kept in both cases, so measure() also works with the
                               // substitute when no number was typed.
                               m_readings[i] = c.value;
                               if (!c.typedNumber) {
                                   // The substitute shows with one decimal; the guidance stays.
                                   box->setText(format_pattern(substitute, QStringLiteral("0.0")));
                                   return;
                               }
                               // Index 3, the 36 nA box, leads on to the 0 nA button; index 4 has
                               // no successor and falls through to the end of the sequence.
                               if (i + 1 < kPoints) {
                                   steps().mark(m_points[i + 1].button);
                                   return;
                               }
                               // After the last reading the calculation is due, but the sensor
                               // types come first.
                               steps().mark(But_Messen);
                               m_types->button()->setFocus();
                           });
    }
}

void Frm_5583_RS485Initialisieren::load() {
    shared().bus.g_halvik_sim_mode = 0;
    // Set back only after the port is ready and the check box has its stored state. An early
    // return therefore leaves it true, which is what keeps the click handler from storing
    // anything.
    m_loading = true;
    auto& block = shared().bus.g_halvik_block_g100.values;
    block[1] = 50.0f;
    block[8] = 20.95f;
    block[12] = 25.0f;
    block[13] = 40.0f;
    shared().bus.g_halvik_status_byte = 1;
    // Prefills the three type fields with 1, 5 and 0. Nothing is sent until the user registers
    // them.
    for (int i = 0; i < 3; ++i)
        m_types->field(i)->setText(QStringLiteral("%1").arg(i == 0 ? 1 : i == 1 ? 5 : 0));
    if (!prepare_port())
        return; // the check box stays as it is and stores nothing
    // A missing key reads as 0, so the 5000 nA point is off until it has been ticked once.
    ui->set_checked(Chk_5000nA, settings().getInt(kRs485Section, kKey5000, 0) == 1);
    m_loading = false;
    show_bus_trace(kTraceSensorModule, Txt_Trace);
}

// Asked afresh at each use, so the current state of the box counts, not the one stored in the
// settings.
bool Frm_5583_RS485Initialisieren::with5000() const {
    return Chk_5000nA->isChecked();
}

void Frm_5583_RS485Initialisieren::drive(int index) {
    if (index == 0) {
        // The 5000 nA point needs the module's line back from the sensor
        // simulation, at the module's speed.
        if (!m_simulation->sensor_off())
            return;
    }
    if (drive_point(m_points[index]))
        m_types->paint_all_normal();
}

void Frm_5583_RS485Initialisieren::measure() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    // The unlock comes before any check of the readings. When it fails, finish() still has to
    // close the run, and the readings stay untouched for another try.
    if (!run.unlock()) {
        run.finish();
        return;
    }
    // Only a notice: the calculation goes on after it, without the 5000 nA point.
    if (!with5000())
        prompts().message(QStringLiteral("Achtung, 5000nA ist nicht gewählt, ist das gewollt?"),
                          QStringLiteral("5000nA Checkbox prüfen"), PromptIcon::None);
    // The readings are listed here from 0 nA upwards while m_readings starts at the top, so the
    // indices run from 4 down to 0. A missing reading enters as 0 and is judged by the tolerance
    // check like a typed one.
    NanoampReadings r{m_readings[4].value_or(0), m_readings[3].value_or(0),
                      m_readings[2].value_or(0), m_readings[1].value_or(0),
                      m_readings[0].value_or(0)};
    // The run is closed before the refusal is shown, so it does not stay open while the user reads
    // the box. No word has been written at this point.
    if (const auto fault = nanoamp_tolerance_fault(r, with5000())) {
        run.finish();
        tell_refusal(*fault);
        return;
    }
    NanoampReadings kept;
    // Gives the words to write and, through kept, the values that replace the readings. They are
    // replaced before the writing starts, so this holds even when the run fails later.
    const QList<NanoampWord> words = nanoamp_words(r, with5000(), &kept);
    // The next calculation needs fresh readings.
    m_readings[4] = kept.r0;
    m_readings[3] = kept.r36;
    m_readings[2] = kept.r146;
    m_readings[1] = kept.r600;
    // Without the check box the 5000 nA reading took no part in the calculation, so its stored
    // value stays.
    if (with5000())
        m_readings[0] = kept.r5000;
    for (const NanoampWord& w : words)
        run.write_verified(w.word, w.value);
    run.unlock();
    run.lock();
    if (!run.finish())
        return;
    // The focus goes to the first point of a new round: 5000 nA when the box is ticked, otherwise
    // 600 nA.
    steps().mark(But_Messen);
    (with5000() ? m_points[0].button : m_points[1].button)->setFocus();
}

void Frm_5583_RS485Initialisieren::register_types() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // The verification is part of the write here, so a wrong value is reported through the run and
    // the fields are not rewritten. The focus moves on to the calculation only if all of it
    // succeeded.
    m_types->register_each([this, &run](int i) {
        return run.write_verified(SensorTypeFields::kFirstWord + i, m_types->type(i));
    });
    if (run.finish())
        But_Messen->setFocus();
}

void Frm_5583_RS485Initialisieren::list_words() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // Covers words 0 to 12, thirteen in all, and stops at the first failure. The reply is taken
    // from shared state right after its read, before the next one replaces it.
    for (int word = 0; word <= 12 && run.ok(); ++word)
        if (run.read(word, 0))
            Txt_Trace->appendTrace(QString::number(shared().link.g_reply_value) + kTraceNewLine);
    run.finish();
}

// register_types() and list_words() unlock the module without a lock() of their own; this run
// sends just the lock.
void Frm_5583_RS485Initialisieren::end_changes() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.lock();
    run.finish();
}

void Frm_5583_RS485Initialisieren::send_ntc(int index) {
    // Only an edited field is checked (EntryField): emptied, it is no
    // number and gets its default as letters do.
    QLineEdit* box = m_ntc[index];
    EntryValue text = box->text();
    // Anything but a number in the range gives the fallback: letters or 40000 in the first box
    // become 124. Halves round to the even neighbour, so 130.5 becomes 130 and 131.5 becomes 132.
    const qint32 value = in_range(text, 0, 32767)
                             ? static_cast<qint32>(round_half_even(entry_number(text)))
                             : kNtc[index].fallback;
    // The box shows the value as it will be sent. This happens before the busy check, so the text
    // is tidied even when another action prevents the sending.
    box->setText(QString::number(value));
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QString::fromUtf8(kNtc[index].command), value, kNtc[index].fallback);
    run.finish();
}
