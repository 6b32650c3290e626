/*
 * Sets up and runs a two-point output calibration in three variants, with the differences between
 * them held in one table of rows, bounds and texts. The constructor takes the window's name and
 * caption from that table, build() turns its rows into buttons and boxes, and measure() looks the
 * table up again to check the readings and send the result. The two steps meet in m_readings,
 * whose slots build() hands to the boxes. Index 0 is the high point and index 1 the low one, in
 * m_points as in m_readings.
 */
#include "instruments/modules/frm_5583_initialisieren.h"

#include "common/controls.h"
#include "instruments/calibration/reading_tolerance.h"
#include "instruments/calibration/step_highlight.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Table {
    const char* name;
    const char* caption;
    SensorModuleWindow::PointRow high; // the upper row of the window
    SensorModuleWindow::PointRow low;
    // Decides whether build() adds the three input capture rows; without them the low reading has
    // no button to lead on to.
    bool captures;
    SensorOutput output;
    SensorModuleWindow::Tolerance lowBand; // checked first
    SensorModuleWindow::Tolerance highBand;
};

// The title comes before the text in the parameters, but the refusal takes the text first, so the
// two change places here.
SensorModuleWindow::Tolerance band(double low, double high, const char* title, const char* text) {
    return {low, high, {QString::fromUtf8(text), QString::fromUtf8(title)}};
}

// The current outputs take their meter readings within the bands of the other
// current-output calibrations, and refuse them with the same boxes.
SensorModuleWindow::Tolerance current_band(const ReadingTolerance& reading) {
    return {reading.low, reading.high, reading.refusal()};
}

// Both mA variants share their points, output and bands and differ only in name, caption and
// captures. The boxes take 0 to 25 for either point, so it is the bands, applied by measure(),
// that set the two points apart.
Table milliamp(const char* name, const char* caption, bool captures) {
    return {name,
            caption,
            {{{SensorModuleWindow::kPoint20mA, 11}, 3450, "20."},
             meter_reading_entry(0, 25.0, 4.5, "0.00", "20.00", "0.###0")},
            {{{SensorModuleWindow::kPoint4mA, 22}, 250, "4."},
             meter_reading_entry(0, 25.0, 4.5, "0.00", "20.00", "0.##0")},
            captures,
            kOutput4to20mA,
            current_band(kReading4mATolerance),
            current_band(kReading20mATolerance)};
}

Table table(Frm_5583_Initialisieren::Variant v) {
    using V = Frm_5583_Initialisieren::Variant;
    switch (v) {
    case V::AnalogMilliamp:
        return milliamp("Frm_5583_Analog_mA_Initialisieren", "V5583 Initialisieren", true);
    case V::OneWireMilliamp:
        return milliamp("Frm_5583_1W_mA_Initialisieren", "V5583 1Wire_mA Initialisieren", false);
    // Leaves the switch for the return below it, so every path returns a table. A new enumerator
    // without its own case would also end up with the pH values.
    case V::Ph:
        break;
    }
    return {"Frm_5583_pH_pH_Initialisieren",
            "V5583 initialisieren",
            {{{"But_p1000mV", "+1000mV", "Txt_p1000mV", "A3", 11}, 3750, " "},
             meter_reading_entry(900, 1100, 1000, "900", "1100", "0")},
            {{{"But_m1000mV", "-1000mV", "Txt_m1000mV", "A2", 22}, 250, "-"},
             meter_reading_entry(-1100, -900, -1000, "-900", "-1100", "0")},
            true,
            kOutputPlusMinus1000mV,
            band(-1100, -900, "Fehler Wert -1000mV",
                 "Das Feld -100mV ist ausserhalb der Toleranz. Bitte korrigieren (-1100mV bis "
                 "-900MA)"),
            band(900, 1100, "Fehler Wert 1000mV",
                 "Das Feld 1000mV ist ausserhalb der Toleranz. Bitte korrigieren (900mV bis "
                 "1100mV)")};
}

} // namespace

// The base class is constructed before m_variant, so the lookups use the parameter. Each table is
// a temporary, but its name and caption point to string literals, which outlive it.
Frm_5583_Initialisieren::Frm_5583_Initialisieren(QWidget* owner, Variant variant)
    : SensorModuleWindow(owner, QString::fromUtf8(table(variant).name),
                         TextPair(table(variant).caption)),
      m_variant(variant) {
    // m_variant is set by now, and build() needs it to pick its table. From this body virtual
    // calls reach the overrides of this class, which they would not do during the base
    // constructor.
    assemble({0, {}});
}

void Frm_5583_Initialisieren::build() {
    const Table t = table(m_variant);
    auto* grid = new QGridLayout;
    m_points[0] = add_point(grid, t.high.text);
    m_points[1] = add_point(grid, t.low.text);

    if (t.captures) {
        const CaptureText rows[] = {
            {{"But_Emin", "min. Eingang", "Txt_Emin", "A0", 33}, 1},
            {{"But_Emitte", "mitte Eingang", "Txt_Emitte", "A6", 44}, 2},
            {{"But_Emax", "max. Eingang", "Txt_Emax", "A1", 55}, 3},
        };
        for (const CaptureText& r : rows)
            m_captures << add_capture(grid, r);
    }
    But_Messen = ui->button(QStringLiteral("But_Messen"), "Messen");
    grid->addWidget(But_Messen, grid->rowCount(), 0, 1, 2);
    ui->layout()->addLayout(grid);

    QList<QWidget*> controls{m_points[0].button, m_points[1].button};
    // Links each capture to the button that follows it: Emin to Emitte, Emitte to Emax, and Emax
    // to But_Messen. This must come before the connections below, because their lambdas copy the
    // Capture and would keep an unset next.
    for (int i = 0; i < m_captures.size(); ++i) {
        m_captures[i].next = i + 1 < m_captures.size()
                                 ? static_cast<QWidget*>(m_captures[i + 1].button)
                                 : But_Messen;
        controls << m_captures[i].button;
    }
    controls << But_Messen << m_points[0].box << m_points[1].box;
    set_steps(controls);

    for (const Point& p : m_points)
        connect(p.button, &QPushButton::clicked, this, [this, p] { drive_point(p); });
    for (const Capture& c : std::as_const(m_captures))
        connect(c.button, &QPushButton::clicked, this, [this, c] { capture(c); });
    connect(But_Messen, &QPushButton::clicked, this, &Frm_5583_Initialisieren::measure);

    // After the lower reading the captures follow, where the window has them.
    QWidget* afterLow = m_captures.isEmpty() ? nullptr : m_captures.first().button;
    watch_reading(m_points[0].box, t.high.entry, m_points[1].button, m_readings[0]);
    watch_reading(m_points[1].box, t.low.entry, afterLow, m_readings[1]);
}

void Frm_5583_Initialisieren::load() {
    prepare_port();
}

void Frm_5583_Initialisieren::measure() {
    const Table t = table(m_variant);
    // The low point goes first here, while the arrays start with the high one, hence index 1
    // before index 0 for the readings as for the commands.
    if (!send_output_codes(t.output, m_readings[1], m_readings[0], t.lowBand, t.highBand,
                           m_points[1].command, m_points[0].command))
        return;
    // Reached only after the codes went out; the guidance then returns to the high point for
    // another round.
    steps().mark(m_points[0].button);
}
