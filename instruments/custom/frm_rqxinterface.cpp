#include "instruments/custom/frm_rqxinterface.h"
#include "instruments/calibration/refusal.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/key_preview.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/output_row.h"
#include "instruments/custom/rqx_model.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum Button { MinID, MaxID, MinII, MaxII, Test, Abschliessen };

const struct {
    const char* button;
    const char* caption;
    const char* field; // nullptr for the last two
} kRows[] = {
    {"But_MinID", "Stromausgang Druck Min.", "Txt_MinID"},
    {"But_MaxID", "Stromausgang Druck Max.", "Txt_MaxID"},
    {"But_MinII", "Stromausgang Inhalt Min.", "Txt_MinII"},
    {"But_MaxII", "Stromausgang Inhalt Max.", "Txt_MaxII"},
    {"But_Test", "Bürde testen", nullptr},
    {"But_Abschliessen", "Eichung Abschliessen", nullptr},
};

// A reading from 0 to 25 mA; a text becomes the substitute of its field.
ModuleEntry reading_entry(bool maximum) {
    ModuleEntry e;
    e.kind = ModuleEntry::Kind::Reading;
    e.low = 0;
    e.high = 25;
    e.substitute = maximum ? 15.0 : 5.0;
    e.lowText = QStringLiteral("0.00");
    e.highText = QStringLiteral("20.00");
    e.pattern = QStringLiteral("0.###0");
    return e;
}

} // namespace

Frm_RQXinterface::Frm_RQXinterface(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_RQXinterface"), "Abgleich RQX-Analog Interface");
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        m_buttons[i] = ui->button(QString::fromUtf8(kRows[i].button), kRows[i].caption);
        grid->addWidget(m_buttons[i], i, 0);
        if (!kRows[i].field)
            continue;
        m_fields[i] = ui->field(QString::fromUtf8(kRows[i].field));
        grid->addWidget(m_fields[i], i, 1);
        grid->addWidget(ui->label(Controls::element(QStringLiteral("Label1"), i), "mA (DVM)"), i,
                        2);
        const auto field = static_cast<Field>(i);
        watch_module_entry(m_fields[i], reading_entry(field == MaxPressure || field == MaxContent),
                           [this, field](const ModuleCheck& c) { m_readings[field] = c.value; });
    }
    ui->layout()->addLayout(grid);

    connect(m_buttons[MinID], &QPushButton::clicked, this, &Frm_RQXinterface::start_pressure);
    connect(m_buttons[MaxID], &QPushButton::clicked, this, &Frm_RQXinterface::pressure_max);
    connect(m_buttons[MinII], &QPushButton::clicked, this, &Frm_RQXinterface::pressure_codes);
    connect(m_buttons[MaxII], &QPushButton::clicked, this, &Frm_RQXinterface::content_max);
    connect(m_buttons[Test], &QPushButton::clicked, this, &Frm_RQXinterface::content_codes);
    connect(m_buttons[Abschliessen], &QPushButton::clicked, this, &Frm_RQXinterface::finish);

    // The window sees the Enter key before its controls, wherever the focus is.
    KeyPreview::install(this, {})->on_enter([this] { enter(); });
    // Closed before "Eichung Abschliessen" the module's changes stay open:
    // the window is left by its close box only.
    ui->keep_open_on_escape();
    ui->place(900);

    // The line stays as the previous window left it.
    for (QLineEdit* f : m_fields)
        f->setEnabled(false);
    enter_step(1);
    link().send_command(QStringLiteral("T8"), Config::write_unlock_word(), 0);
}

void Frm_RQXinterface::enter() {
    // An Enter while a step talks to the module is dropped.
    if (m_busy.busy())
        return;
    // A reading that its check had to replace ends the step: the field shows
    // the replacement, and the next Enter goes on with it.
    switch (m_step) {
    case 1:
        start_pressure();
        break;
    case 2:
        if (take_reading(MinPressure))
            pressure_max();
        break;
    case 3:
        if (take_reading(MaxPressure))
            pressure_codes();
        break;
    case 4:
        if (take_reading(MinContent))
            content_max();
        break;
    case 5:
        if (take_reading(MaxContent))
            content_codes();
        break;
    case 6:
        finish();
        break;
    }
}

bool Frm_RQXinterface::take_reading(Field field) {
    const bool maximum = field == MaxPressure || field == MaxContent;
    return EntryField::run_guarded([this, field, maximum] {
        m_readings[field] = check_module_entry(m_fields[field], reading_entry(maximum)).value;
    });
}

void Frm_RQXinterface::enter_step(int step) {
    // Qt would hand the focus of a control it disables to the next one, whose
    // check would then run for a field the user never went to.
    const auto off = [](QWidget* w) {
        if (w->hasFocus())
            w->clearFocus();
        w->setEnabled(false);
    };
    for (int i = 0; i < 6; ++i)
        if (i != step - 1)
            off(m_buttons[i]);
    m_buttons[step - 1]->setEnabled(true);
    m_step = step;
    // Testing the burden leaves the fields as they were.
    if (step == 6)
        return;
    for (int i = 0; i < 4; ++i) {
        if (i == step - 2)
            m_fields[i]->setEnabled(true);
        else
            off(m_fields[i]);
    }
    // A step that waits for a reading starts with an empty field.
    if (step >= 2) {
        QLineEdit* reading = m_fields[step - 2];
        reading->clear();
        reading->setFocus();
    }
}

std::optional<std::array<qint32, 2>> Frm_RQXinterface::codes(Field min, Field max) const {
    const OutputCorrection c =
        rqx::output_codes(m_readings[min].value_or(0), m_readings[max].value_or(0));
    if (c.outcome != OutputCorrection::Outcome::Codes) {
        // Nothing is sent; the step waits for a corrected reading.
        tell_refusal(
            correction_refusal(c.outcome, c.outcome == OutputCorrection::Outcome::OutOfRange
                                              ? calibration_texts::kOutputCodeTitle
                                              : calibration_texts::kWrongEntryTitle));
        return std::nullopt;
    }
    return std::array<qint32, 2>{c.lowCode, c.highCode};
}

// Each step advances only when its commands reached the module: a reading
// taken from an output that was never driven would give wrong codes. Offline
// (demo mode, no port) none does: each step says so and stays.

void Frm_RQXinterface::start_pressure() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    run.command(QStringLiteral("wC"), rqx::kDrive.low);
    if (!finish_step(run))
        return;
    enter_step(2);
}

void Frm_RQXinterface::pressure_max() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QStringLiteral("xC"), rqx::kDrive.high);
    if (!finish_step(run))
        return;
    enter_step(3);
}

void Frm_RQXinterface::pressure_codes() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const std::optional<std::array<qint32, 2>> c = codes(MinPressure, MaxPressure);
    if (!c)
        return;
    ProgramRun run;
    run.command(QStringLiteral("wC"), (*c)[0]);
    run.command(QStringLiteral("xC"), (*c)[1]);
    run.command(QStringLiteral("yC"), rqx::kDrive.low);
    if (!finish_step(run))
        return;
    enter_step(4);
}

void Frm_RQXinterface::content_max() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QStringLiteral("zC"), rqx::kDrive.high);
    if (!finish_step(run))
        return;
    enter_step(5);
}

void Frm_RQXinterface::content_codes() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const std::optional<std::array<qint32, 2>> c = codes(MinContent, MaxContent);
    if (!c)
        return;
    ProgramRun run;
    run.command(QStringLiteral("yC"), (*c)[0]);
    run.command(QStringLiteral("zC"), (*c)[1]);
    if (!finish_step(run))
        return;
    enter_step(6);
}

void Frm_RQXinterface::finish() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.lock();
    if (!finish_step(run))
        return;
    enter_step(1);
}
