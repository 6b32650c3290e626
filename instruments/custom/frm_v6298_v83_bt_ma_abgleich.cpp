/*
 * Builds a dialog with two calibration sections that work alike: a point button drives the
 * module's output with a nominal code, the user types the meter's reading into the field beside
 * it, and a "Messen" button turns the readings into corrected codes and sends them. Building a
 * section creates its widgets and its StepHighlight, which the watchers need, so building comes
 * before watching. The readings reach the calculation as stored optional values. One busy flag
 * spans both sections and the PWM setting, so a click during a run starts no second one.
 */
#include "instruments/custom/frm_v6298_v83_bt_ma_abgleich.h"
#include "instruments/calibration/refusal.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/calibration/output_points.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/step_controls.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/custom/output_point.h"
#include "instruments/custom/output_tolerance.h"
#include "instruments/custom/v6298_model.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* line(Controls* ui, const QString& name, QFrame::Shape shape) {
    auto* l = ui->make<QFrame>(name);
    l->setFrameShape(shape);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// A voltage reading: a text is no reading, so that "Messen" names the
// missing one.
ModuleEntry voltage_reading(double low, double high, double substitute, const char* lowText,
                            const char* highText) {
    ModuleEntry reading = meter_reading_entry(low, high, substitute, lowText, highText, "0.#");
    reading.kind = ModuleEntry::Kind::Meter;
    return reading;
}

// The voltage points: button, field and command, prefill, the labels of its
// code, the check of its reading.
struct VoltagePoint : StepControls {
    // Start of the expected reading, which the point step puts into the field: after "-4" the user
    // types on to, say, -498.5. It is only a start, as the check itself takes -700 to -300.
    const char* prefill;
    const char* decimal;
    const char* hex;
    ModuleEntry reading;
};

// The index links this table with m_voltageFields, m_voltageReadings, v6298::kVoltageNominal and
// the computed codes: 0 is -500 mV, 1 is 0 mV and 2 is +500 mV, so a new order has to reach all of
// them. There is no bounds check: i must be 0 to 2. The table is static, which keeps the returned
// references valid.
const VoltagePoint& voltage_point(int i) {
    static const VoltagePoint points[] = {
        {"But_Minus500mV", "-500mV", "Txt_m500mV", "A6", "-4", "Lab_m500Dig", "Lab_m500hex",
         voltage_reading(-700, -300, -500, "-700.0", "-300.0")},
        {"But_0mV", "0mV", "Txt_0mV", "A7", " ", "Lab_nullDig", "Lab_nullHex",
         voltage_reading(-50, 50, 0, "-50.0", "50.0")},
        {"But_500mVplus", "+500mV", "Txt_p500mV", "A8", "4", "Lab_p500Dig", "Lab_p500Hex",
         voltage_reading(300, 700, 500, "300.0", "700.0")},
    };
    return points[i];
}

} // namespace

Frm_V6298_V83_BT_mA_Abgleich::Frm_V6298_V83_BT_mA_Abgleich(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_V6298_V83_BT_mA_Abgleich"), "V83-BT Stromquellenabgleich");
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(build_current());
    layout->addWidget(line(ui, QStringLiteral("Line2"), QFrame::HLine));
    layout->addLayout(build_voltage());
    // Dereferences both highlights and uses the reading fields, so both build calls must have run.
    watch_readings();
    load();
    // The window system chooses the place.
    ui->place();
}

// The highlights are held by plain pointers, so each `new` in the build methods has its delete
// here. This body runs before the QDialog destructor deletes the child widgets, so the controls
// still exist at that point.
Frm_V6298_V83_BT_mA_Abgleich::~Frm_V6298_V83_BT_mA_Abgleich() {
    delete m_current;
    delete m_voltage;
}

QLayout* Frm_V6298_V83_BT_mA_Abgleich::build_current() {
    m_output.create(*ui);
    Txt_20mAWert = ui->field(QStringLiteral("Txt_20mAWert"));
    Txt_4mAWert = ui->field(QStringLiteral("Txt_4mAWert"));
    for (QLineEdit* sent : {Txt_20mAWert, Txt_4mAWert})
        sent->setReadOnly(true);
    // The highlight is given the controls that create() made, so it cannot be set up any earlier.
    m_current = new StepHighlight(m_output.guided());

    auto* grid = new QGridLayout;
    // The heading over the steps, "Gesendete Werte:" over the values sent.
    grid->addWidget(ui->label(QStringLiteral("Label3"), "Kalibration V6298 -V83 - BT2.0"), 0, 0, 1,
                    2);
    // The point rows begin in row 1, under the heading; the value returned is the row for the
    // button that follows them.
    const int messen = m_output.place_rows(grid, 1);
    grid->addWidget(m_output.But_Messen, messen, 0, 1, 2);
    grid->addWidget(line(ui, QStringLiteral("Line1"), QFrame::VLine), 1, 2, 3, 1);
    grid->addWidget(ui->label(QStringLiteral("Label1"), "Gesendete Werte:"), 0, 3);
    grid->addWidget(Txt_20mAWert, 1, 3);
    grid->addWidget(Txt_4mAWert, 2, 3);
    grid->setColumnStretch(4, 1);

    // Drives the nominal code; the corrected code for the same point later goes out under the same
    // command, A3, in measure_current. With the prefill "20." a reading such as 20.13 needs only
    // its decimals typed.
    connect(m_output.But_20mA, &QPushButton::clicked, this, [this] {
        drive_output_point(m_busy, QStringLiteral("A3"), v6298::kNominal.high, m_output.Txt_20mA,
                           QStringLiteral("20."), *m_current);
    });
    connect(m_output.But_4mA, &QPushButton::clicked, this, [this] {
        drive_output_point(m_busy, QStringLiteral("A2"), v6298::kNominal.low, m_output.Txt_4mA,
                           QStringLiteral("4."), *m_current);
    });
    connect(m_output.But_Messen, &QPushButton::clicked, this,
            &Frm_V6298_V83_BT_mA_Abgleich::measure_current);
    return grid;
}

// Point i sits in row i + 2, so the table fills rows 2 to 4. The rows of "Messen" (5) and of the
// PWM value (6) are fixed numbers and have to move if a point is added.
QLayout* Frm_V6298_V83_BT_mA_Abgleich::build_voltage() {
    auto* grid = new QGridLayout;
    grid->addWidget(ui->label(QStringLiteral("Label2"), "Kalibration V6412 - Z-Pod-BTLE"), 0, 0, 1,
                    5);
    grid->addWidget(ui->label(QStringLiteral("Label5"), "Dec Werte"), 1, 2);
    grid->addWidget(ui->label(QStringLiteral("Label6"), "Hex Werte:"), 1, 3);
    QList<QWidget*> fields;
    for (int i = 0; i < 3; ++i) {
        const VoltagePoint& p = voltage_point(i);
        QPushButton* b = ui->button(QString::fromUtf8(p.button), p.caption);
        m_voltageFields[i] = ui->field(QString::fromUtf8(p.box));
        m_decimal[i] = ui->label(QString::fromUtf8(p.decimal), "Ges. Wert");
        m_hex[i] = ui->label(QString::fromUtf8(p.hex), "Hex Wert");
        grid->addWidget(b, i + 2, 0);
        grid->addWidget(m_voltageFields[i], i + 2, 1);
        grid->addWidget(m_decimal[i], i + 2, 2);
        grid->addWidget(m_hex[i], i + 2, 3);
        fields << m_voltageFields[i];
        // The index is captured by value because the loop is over when a click arrives. m_voltage
        // is also read only at the click, so it may be created after the loop.
        connect(b, &QPushButton::clicked, this, [this, i] {
            const VoltagePoint& p = voltage_point(i);
            drive_output_point(m_busy, QString::fromLatin1(p.command),
                               static_cast<qint32>(v6298::kVoltageNominal[i]), m_voltageFields[i],
                               QString::fromUtf8(p.prefill), *m_voltage);
        });
    }
    // findChild goes by object name and gives null for an unknown one, so these names must match
    // the button names in the voltage_point table.
    But_Minus500mV = findChild<QPushButton*>(QStringLiteral("But_Minus500mV"));
    But_0mV = findChild<QPushButton*>(QStringLiteral("But_0mV"));
    But_500mVplus = findChild<QPushButton*>(QStringLiteral("But_500mVplus"));
    m_voltage = new StepHighlight(fields);

    But_MessenmV = ui->button(QStringLiteral("But_MessenmV"), "Messen");
    grid->addWidget(But_MessenmV, 5, 0, 1, 2);
    auto* pwm = ui->button(QStringLiteral("But_SetPWM"), "Set PWM");
    Txt_SetPWM = ui->field(QStringLiteral("Txt_SetPWM"));
    grid->addWidget(pwm, 6, 0);
    grid->addWidget(Txt_SetPWM, 6, 1);
    grid->addWidget(ui->label(QStringLiteral("Label4"), "Wertebereich: 4000-60000"), 6, 2, 1, 2);
    grid->setColumnStretch(4, 1);
    connect(But_MessenmV, &QPushButton::clicked, this,
            &Frm_V6298_V83_BT_mA_Abgleich::measure_voltage);
    connect(pwm, &QPushButton::clicked, this, &Frm_V6298_V83_BT_mA_Abgleich::set_pwm);
    return grid;
}

void Frm_V6298_V83_BT_mA_Abgleich::watch_readings() {
    // After the 4 mA reading the focus stays where the user put it.
    m_output.watch(*m_current, nullptr);

    // The control that follows each reading: the next point's button, and "Messen" after the last.
    QWidget* next[] = {But_0mV, But_500mVplus, But_MessenmV};
    for (int i = 0; i < 3; ++i) {
        // Each result lands in the slot of its own point, from which measure_voltage takes its
        // readings.
        watch_module_reading(
            m_voltageFields[i], voltage_point(i).reading, *m_voltage, next[i],
            [this, i](const ModuleCheck& c) { m_voltageReadings[i] = c.reading(); });
    }
}

void Frm_V6298_V83_BT_mA_Abgleich::load() {
    // A port that will not open ends the load: two-wire mode stays as it was.
    if (!reopen_port_or_tell(kSettings19200))
        return;
    shared().link.g_two_wire_mode = true;
    // Hints that stand in the read-only fields until the first successful measure_current replaces
    // them with the codes sent.
    Txt_20mAWert->setText(QStringLiteral("max. 56000"));
    Txt_4mAWert->setText(QStringLiteral("min. 1000"));
}

// The readings are checked and the codes computed before a run exists, so a refused reading or
// code leaves the module untouched.
void Frm_V6298_V83_BT_mA_Abgleich::measure_current() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    if (!m_output.readings_are_numbers())
        return;
    const v6298::CurrentCodes codes =
        v6298::current_codes(m_output.reading4.value_or(0), m_output.reading20.value_or(0));
    // 5.5 and 18.0 mA give -3800: never sent as its 16-bit wrap.
    if (output_tolerance::tell_refused(codes.outcome))
        return;
    ProgramRun run;
    // This run opens the module itself and locks it again after both codes, so it does not depend
    // on a point step having gone before.
    run.unlock();
    run.command(QStringLiteral("A2"), codes.code4);
    run.command(QStringLiteral("A3"), codes.code20);
    run.lock();
    // The fields say what was sent: nothing, after a failure.
    if (!run.finish())
        return;
    Txt_20mAWert->setText(QString::number(codes.code20));
    Txt_4mAWert->setText(QString::number(codes.code4));
    // Reached only after a successful run; after a failed one the highlight stays where it was.
    m_current->mark(m_output.But_20mA);
}

void Frm_V6298_V83_BT_mA_Abgleich::measure_voltage() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    using Outcome = v6298::VoltageCodes::Outcome;
    // Works on the readings stored when the fields were left, not on the texts in them now.
    const v6298::VoltageCodes codes = v6298::voltage_codes(m_voltageReadings);
    switch (codes.outcome) {
    case Outcome::MissingReading:
        prompts().message(QStringLiteral("Es fehlt ein Messwert: geben Sie die gemessenen "
                                         "Spannungen bei -500mV, 0mV und +500mV ein. Es wurde "
                                         "nichts gesendet."),
                          calibration_texts::kWrongEntryTitle, PromptIcon::Critical);
        return;
    // Without a slope between the readings no correction can be computed; the user gets the same
    // words as for equal readings.
    case Outcome::NoSlope:
        tell_refusal(correction_refusal(OutputCorrection::Outcome::EqualReadings,
                                        calibration_texts::kWrongEntryTitle));
        return;
    case Outcome::OutOfRange:
        tell_refusal(output_tolerance::refused_codes());
        return;
    case Outcome::Codes:
        break;
    }
    // The point steps opened the module for changes.
    ProgramRun run;
    // The corrected codes use the same commands as the point steps, A6 to A8, in table order.
    for (int i = 0; i < 3; ++i)
        run.command(QString::fromLatin1(voltage_point(i).command), codes.codes[i]);
    run.lock();
    if (!run.finish())
        return;
    // Updated only after a successful run, so after a failure the labels still show the codes of
    // the last successful one.
    for (int i = 0; i < 3; ++i) {
        m_decimal[i]->setText(QString::number(codes.codes[i]));
        m_hex[i]->setText(v6298::hex_text(codes.codes[i]));
    }
}

// A number outside the range is not refused but brought to the nearest limit by pwm_value, and the
// field keeps the text as typed. Only a text that is no number ends in the box, with nothing sent.
void Frm_V6298_V83_BT_mA_Abgleich::set_pwm() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const std::optional<qint32> value =
        output_tolerance::pwm_value(Txt_SetPWM->text(), v6298::kPwmHigh);
    if (!value) {
        tell_refusal(output_tolerance::refused_pwm(v6298::kPwmHigh));
        return;
    }
    ProgramRun run;
    run.unlock();
    run.command(QStringLiteral("A9"), *value);
    // No label, field or highlight here depends on this run, so its result is not used.
    run.finish();
}
