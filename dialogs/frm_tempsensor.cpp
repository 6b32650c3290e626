/*
 * Lets the user choose a temperature sensor and programs its curve into the instrument. Each radio
 * button is paired with a curve in m_options, and chosen_curve() turns the current choice into one
 * curve. program() fills the shared tables from that curve, transfers them and then lets
 * program_flags() switch the temperature input on, so a failed transfer leaves the flags
 * untouched. The range class in shared().temperature follows each choice for the opener.
 */
#include "dialogs/frm_tempsensor.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/texts.h"
#include "dialogs/display_dialog_words.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/run_end.h"
#include "link/table_transfer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

namespace dw = display_words;

namespace {

// The temperature input with one decimal or none.
constexpr qint32 kTenthsInput = dw::kKindTemperature | 1;
constexpr qint32 kWholeInput = dw::kKindTemperature;
constexpr qint32 kNoValue = -1; // a read-back that leaves the reply alone cannot pass

// One row per fixed sensor: the control's object name, its visible caption, the curve it stands
// for and whether the caption is set in italics.
struct SensorEntry {
    const char* name;
    const char* caption;
    SensorCurve curve;
    bool italic;
};

// Top to bottom in the frame; the special range follows with its number.
const SensorEntry kSensors[] = {
    {"Opt_Platin", "Pt-100 (-50°C...+300°C)", SensorCurve::Pt100_M50_P300, false},
    {"Opt_Platin_M100_P100", "Pt-100 (-100°C...100°C)", SensorCurve::Pt100_M100_P100, false},
    {"Opt_Platin_M100_P300", "Pt-100 (-100°C...300°C)", SensorCurve::Pt100_M100_P300, false},
    {"Opt_Platin_M100_P500", "Pt-100 (-100°C...500°C)", SensorCurve::Pt100_M100_P500, false},
    {"Opt_Pt1000_M50_P300", "Pt-1000 (-50°C...+300°C)", SensorCurve::Pt1000_M50_P300, false},
    {"Opt_Pt1000_M100_P500", "Pt-1000 (-100°C...500°C)", SensorCurve::Pt1000_M100_P500, true},
    {"Opt_Ni200_M50_P300", "Ni-200 (-50°C...+300°C)", SensorCurve::Ni200_M50_P300, false},
    {"Opt_Nickel1000", "Ni-1000 (-50°C...+300°C)", SensorCurve::Ni1000_M50_P300, false},
    {"Opt_Nickel_LG", "Ni-1000 L+G (-50°C...+130°C)", SensorCurve::Ni1000LG_M50_P130, true},
};

QString done_text() {
    return run_success_text(lang(QStringLiteral("Uebertragung abgeschlossen!"),
                                 QStringLiteral("Transmission completed!")));
}

// The short form, also used for the status line; failed_box_text() is the longer one that tells
// the user which button to press.
QString failed_text() {
    return lang(QStringLiteral("Uebertragung fehlgeschlagen"),
                QStringLiteral("Transmission incomplete"));
}

QString failed_box_text() {
    return lang(QStringLiteral("Uebertragung fehlgeschlagen, drücken Sie den Knopf "
                               "'Programmieren' erneut"),
                QStringLiteral("Transmission incomplete, press button 'program' again"));
}

} // namespace

Frm_Tempsensor::Frm_Tempsensor(QWidget* owner)
    : Frm_Tempsensor(owner, QStringLiteral("Frm_Tempsensor"), false) {}

// Builds the frame from kSensors, so a new fixed sensor needs only a row there. The order of the
// rows matters: the first one is preselected and is also the fallback of chosen_curve().
Frm_Tempsensor::Frm_Tempsensor(QWidget* owner, const QString& name, bool wide)
    : QDialog(owner), ui(new Controls(this)), m_wide(wide) {
    ui->name_window(name, {"Sensortyp auswählen", "Select sensor type"});

    Frm_Type = ui->frame(QStringLiteral("Frm_Type"), "Sensortyp");
    auto* types = new QVBoxLayout(Frm_Type);
    for (const SensorEntry& s : kSensors) {
        QRadioButton* b = ui->option(QString::fromLatin1(s.name), s.caption);
        if (s.italic) {
            QFont f = b->font();
            f.setItalic(true);
            b->setFont(f);
        }
        types->addWidget(b);
        m_options << Option{b, s.curve};
    }
    Opt_Spezial = ui->option(QStringLiteral("Opt_Spezial"), {"Spezialbereich", "Special range"});
    // The curve stored here is not the one programmed: chosen_curve() tests this button first and
    // takes the curve from the number field.
    m_options << Option{Opt_Spezial, SensorCurve::Special0};
    Txt_Option = ui->field(QStringLiteral("Txt_Option"));
    Txt_Option->setText(QStringLiteral("0"));
    Txt_Option->setAlignment(Qt::AlignCenter);
    Txt_Option->setMaximumWidth(
        Txt_Option->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    auto* special = new QHBoxLayout;
    special->addWidget(Opt_Spezial);
    special->addWidget(Txt_Option);
    special->addStretch();
    types->addLayout(special);

    Txt_Status = ui->field(QStringLiteral("Txt_Status"));
    Txt_Status->setReadOnly(true);
    Txt_Status->setFocusPolicy(Qt::NoFocus);
    But_Programmieren = ui->button(QStringLiteral("But_Programmieren"),
                                   {"Ausgang &programmieren", "&Program output"});
    But_beenden = ui->button(QStringLiteral("But_beenden"), {"b&eenden", "E&xit"});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_beenden);
    buttons->addStretch();
    buttons->addWidget(But_Programmieren);
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Frm_Type);
    layout->addWidget(Txt_Status);
    layout->addLayout(buttons);

    for (const Option& o : m_options)
        connect(o.button, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles two buttons, one off and one on; only the one switched on
            // is acted upon.
            if (on)
                chosen();
        });
    // The number is put in order after every entry, but it changes the range class only while the
    // special range is selected.
    EntryField::watch(Txt_Option, [this] {
        special_number();
        if (Opt_Spezial->isChecked())
            chosen();
    });
    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_Tempsensor::program);
    connect(But_beenden, &QPushButton::clicked, this, &Frm_Tempsensor::leave);

    // Every opening starts from the first sensor.
    m_options.first().button->setChecked(true);
    // setChecked() signals only a change of state, so the class is set directly as well and does
    // not depend on the signal.
    shared().temperature.g_temp_range_class = range_class_of(m_options.first().curve);
    ui->place(900);
}

// Also writes the number it settled on back into the field, so the user sees what will be used.
int Frm_Tempsensor::special_number() {
    // A number from 0 to 3 stands for its whole part; anything else for 0.
    const std::optional<double> n = parse_number(Txt_Option->text());
    // 2.7 gives 2 and 3 gives 3, but 3.5 gives 0 because it is already above the limit before
    // rounding down. Text that is no number gives 0 too.
    const int number = n && *n >= 0.0 && *n <= 3.0 ? static_cast<int>(std::floor(*n)) : 0;
    Txt_Option->setText(QString::number(number));
    return number;
}

SensorCurve Frm_Tempsensor::chosen_curve() {
    if (Opt_Spezial->isChecked())
        return special_curve(special_number());
    for (const Option& o : m_options)
        if (o.button->isChecked())
            return o.curve;
    // Reached only if no button is checked; the first sensor then counts as chosen.
    return m_options.first().curve;
}

void Frm_Tempsensor::chosen() {
    // The special range too tells the range of its own curve, so that the
    // opener shows the range that is programmed.
    shared().temperature.g_temp_range_class = range_class_of(chosen_curve());
}

void Frm_Tempsensor::set_status(const QString& text) {
    show_line(Txt_Status, text);
}

// Runs in a fixed order: unlock, curve table, unit texts for wide instruments, flags, filter,
// lock. Each later stage depends on the success of the earlier ones.
void Frm_Tempsensor::program() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    But_Programmieren->setEnabled(false);
    // Enables the button again on every way out of the method.
    const auto enable = qScopeGuard([this] { But_Programmieren->setEnabled(true); });

    ProgramRun run;
    if (run.unlock()) {
        // The choice is read once, so the range class and the transferred table belong to the same
        // curve.
        const SensorCurve curve = chosen_curve();
        shared().temperature.g_temp_range_class = range_class_of(curve);
        // Must come before the transfer, which gets no table of its own in `how`; the progress
        // line reads the same shared tables.
        fill_sensor_curve(curve);
        const TableState& t = shared().tables;
        CurveTransfer how;
        how.wide = m_wide;
        // Shows the input and output value of entry i in the status line as the transfer proceeds.
        how.progress = [&](int i) {
            set_status(QStringLiteral("E:") + list_print(t.g_table_in[i]) + QStringLiteral(" A:") +
                       list_print(t.g_table_out[i]));
        };
        const bool transferred = run.step_own_box(
            [&] {
                const bool ok = write_curve_table(how).ok();
                set_status(ok ? done_text() : failed_text());
                return ok;
            },
            failed_box_text(), failed_text());
        if (transferred && m_wide) {
            run.write_long(dw::kUnit1, kUnitText1);
            run.write_long(dw::kUnit2, kUnitText2);
        }
    }
    // Only a complete table may be switched on: a broken one stays unused.
    if (run.ok() && program_flags(run)) {
        run.write(dw::kFilter, shared().instrument.g_display_filter);
        run.lock();
    }
    // Replaces any earlier success line, for instance when the table arrived but a later step
    // failed.
    if (!run.finish())
        set_status(failed_text());
}

// Changes only the range bits of the flags word: it reads the word, replaces those bits, writes it
// and reads it back. It returns true only if the instrument then reports the expected value.
bool Frm_Tempsensor::program_flags(ProgramRun& run) {
    if (!(m_wide ? run.read_long(dw::kFlags, 0) : run.read(dw::kFlags, 0)))
        return false;
    const double factor = shared().temperature.g_temperature_factor;
    // The reply still holds the word just read, so this must precede any other exchange. All bits
    // outside kRangeBits are kept. A factor of exactly 1.0 selects one decimal, any other factor
    // none.
    const qint32 flags = (shared().link.g_reply_value & ~dw::kRangeBits) |
                         (factor == 1.0 ? kTenthsInput : kWholeInput);
    if (!(m_wide ? run.write_long(dw::kFlags, flags) : run.command(QStringLiteral("T4"), flags, 0)))
        return false;
    return run.step_own_box(
        [&] {
            // Without this, the reply to the first read could remain and pass as the read-back
            // when the flags had not changed.
            shared().link.g_reply_value = kNoValue;
            Link& line = link();
            if (!(m_wide ? line.read_long(dw::kFlags, 0) : line.read_word(dw::kFlags, 0)))
                return false;
            const bool same = read_back_is(flags);
            set_status(same ? done_text() : failed_text());
            return same;
        },
        failed_box_text(), failed_text());
}

// Ignored during a run. The dialog ends as accepted whether or not anything was programmed, so its
// result does not tell the opener that a sensor was written.
void Frm_Tempsensor::leave() {
    if (m_busy.busy())
        return;
    shared().instrument.g_poll_enabled = true;
    accept();
}
