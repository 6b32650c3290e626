/*
 * Calibrates a 4 to 20 mA output from two meter readings and registers the sensor types in the
 * module. drive() sets a point, the boxes put the readings into m_readings, and measure() checks
 * them against the two bands and sends the resulting codes. register_types() is independent of the
 * readings: it writes each type, reads it back and stops at the first difference. Index 0 is the
 * 20 mA point and index 1 the 4 mA point.
 */
#include "instruments/modules/frm_5583_rs485_mainitialisieren.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "instruments/modules/sensor_types.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 kMilliampDemo = 11;

// A reading in mA, shown with three decimals.
ModuleEntry reading(double low, double high, double substitute, const char* lowText,
                    const char* highText) {
    return meter_reading_entry(low, high, substitute, lowText, highText, "0.000");
}

// The titles name this window's points (the RS485 window's nA titles would
// point the user at fields this window does not have).
const SensorModuleWindow::Tolerance kBand4mA{
    3.5,
    4.5,
    {QStringLiteral(
         "Das Feld 4mA ist ausserhalb der Toleranz. Bitte korrigieren (3.5mA bis 4.5mA)"),
     QStringLiteral("Fehler Wert 4mA")}};
// These limits equal the entry range of the 20 mA box in build(), and the 4 mA band matches its
// box in the same way. A change to one has to be made in the other, and in the text.
const SensorModuleWindow::Tolerance kBand20mA{
    19,
    21,
    {QStringLiteral("Das Feld 20mA ist ausserhalb der Toleranz. Bitte korrigieren (19mA bis 21mA)"),
     QStringLiteral("Fehler Wert 20mA")}};

} // namespace

Frm_5583_RS485_mAInitialisieren::Frm_5583_RS485_mAInitialisieren(QWidget* owner)
    : SensorModuleWindow(owner, QStringLiteral("Frm_5583_RS485_mAInitialisieren"),
                         TextPair("V5583 RS485->mA initialisieren")) {
    assemble({0, {}});
}

void Frm_5583_RS485_mAInitialisieren::build() {
    auto* grid = new QGridLayout;
    m_points[0] = add_point(grid, {{kPoint20mA, kMilliampDemo}, 3450, "20"});
    m_points[1] = add_point(grid, {{kPoint4mA, kMilliampDemo}, 250, "4."});
    m_types = new SensorTypeFields(ui, this, "0");
    But_Messen = ui->button(QStringLiteral("But_Messen"), "Messen");

    auto* column = new QVBoxLayout;
    column->addLayout(grid);
    column->addWidget(m_types->frame());
    column->addWidget(But_Messen);
    ui->layout()->addLayout(column);

    set_steps(
        {m_points[0].button, m_points[1].button, But_Messen, m_points[0].box, m_points[1].box});
    // drive() looks the point up by its index at each click.
    for (int i = 0; i < 2; ++i)
        connect(m_points[i].button, &QPushButton::clicked, this, [this, i] { drive(i); });
    watch_reading(m_points[0].box, reading(19.0, 21.0, 20.0, "19.000", "21.000"),
                  m_points[1].button, m_readings[0]);
    // The last reading needs its own handler, because what follows is not a highlighted next
    // button: the guidance is reset and the focus moves to But_Messen.
    watch_module_entry(m_points[1].box, reading(3.5, 4.5, 4.0, "3.500", "4.500"),
                       [this](const ModuleCheck& c) {
                           // Stored before the test below, so measure() gets the value of the
                           // check even when no number was typed. In that case only the guidance
                           // stays where it was.
                           m_readings[1] = c.value;
                           if (!c.typedNumber)
                               return;
                           steps().reset();
                           But_Messen->setFocus();
                       });
    connect(But_Messen, &QPushButton::clicked, this, &Frm_5583_RS485_mAInitialisieren::measure);
    connect(m_types->button(), &QPushButton::clicked, this,
            &Frm_5583_RS485_mAInitialisieren::register_types);
}

void Frm_5583_RS485_mAInitialisieren::load() {
    // The mode lives in shared state and may still hold a value from before this window opened, so
    // it is put to 0 before the port is prepared.
    shared().bus.g_halvik_sim_mode = 0;
    prepare_port();
}

// The type fields are repainted only when the point was really driven; after a failure they keep
// their look.
void Frm_5583_RS485_mAInitialisieren::drive(int index) {
    if (drive_point(m_points[index]))
        m_types->paint_all_normal();
}

void Frm_5583_RS485_mAInitialisieren::measure() {
    // The low point comes first in this call, so index 1 stands before index 0 in both pairs.
    if (!send_output_codes(kOutput4to20mA, m_readings[1], m_readings[0], kBand4mA, kBand20mA,
                           m_points[1].command, m_points[0].command))
        return;
    // The mark stays on But_Messen while the focus goes to the 20 mA button, where a repeated
    // calibration would begin.
    steps().mark(But_Messen);
    m_points[0].button->setFocus();
}

void Frm_5583_RS485_mAInitialisieren::register_types() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // Each type is read back into its field; one that came back otherwise is
    // told after the run, which stops there.
    bool mismatch = false;
    // Returning false ends the registration. The flag depends on this: it is set anew for each
    // field, so going on after a difference would let a later good field clear it.
    m_types->register_each([this, &run, &mismatch](int i) {
        const int word = SensorTypeFields::kFirstWord + i;
        const qint32 type = m_types->type(i);
        // A failed read is told by the run, as a failed write is.
        std::optional<qint32> back;
        // The read runs as a step of the run, so its failure counts as a failure of the run. It
        // also ensures that back holds a value wherever it is used below.
        if (!run.write(word, type) || !run.step([word, &back] {
                back = read_word_value(word, 0, ReadFailure::nowhere());
                return back.has_value();
            }))
            return false;
        // The field now shows what the module returned. If 5 was sent and 0 came back, the field
        // reads 0, the comparison with the type sent fails and the message follows after finish().
        m_types->field(i)->setText(QString::number(*back));
        mismatch = *back != type;
        return !mismatch;
    });
    run.finish();
    if (mismatch)
        prompts().message(QStringLiteral("SensWert falsch übertragen, Taste nochmals drücken"),
                          QStringLiteral("Übertragungsfeher"), PromptIcon::Critical);
}
