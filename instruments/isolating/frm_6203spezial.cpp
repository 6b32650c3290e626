/*
 * Lets the user enter a linear input and output range, turns it into a plan of words and sends
 * them to the instrument. The constructor builds the fields and ends with load(), which reads the
 * stored words, fills the fields and records the sensor type, the potentiometer switch and whether
 * the reads were complete. program() depends on those three results: it does nothing after an
 * incomplete load, and it sends potentiometer limits only when the switch was read as on. Both
 * hold the busy flag while they run.
 */
#include "instruments/isolating/frm_6203spezial.h"
#include "common/control_type.h"
#include "common/curve_table_words.h"

#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "link/load_reads.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Texts of one input kind. The default ends are kept as strings because they go into the entry
// fields unchanged, so 10.00 keeps its two decimals.
struct KindDefaults {
    const char* option;
    const char* caption;
    const char* unit;
    const char* start;
    const char* end;
};

// By SignalKind - 1.
const KindDefaults kKinds[] = {
    {"Opt_V", "V", "V", "0.0", "10.00"},
    {"Opt_mA", "mA", "mA", "4.00", "20.00"},
    {"Opt_Hz", "Hz", "Hz", "0.0", "1000.0"},
    {"Opt_GradC", "°C", "°C", "0.0", "100.0"},
};

// First of four consecutive words; index i of m_pots belongs to word 32 + i, for reading and
// writing alike.
constexpr int kPotWords = 32; // offset min, offset max, gain min, gain max

// Lower-limit fields accept -100 to 0 %, upper-limit fields 0 to +100 %.
NumberRule pot_rule(bool upper) {
    NumberRule rule;
    rule.low = upper ? 0.0 : -100.0;
    rule.high = upper ? 100.0 : 0.0;
    // Zero is the one value that both the lower and the upper range contain, so the same fallback
    // fits either field.
    rule.fallback = 0;
    rule.decimals = 1;
    rule.invalidText = upper ? QStringLiteral("Es sind nur Werte zwischen 0.0 und +100.0 möglich!")
                             : QStringLiteral("Es sind nur Werte zwischen -100.0 und 0.0 möglich!");
    rule.invalidTitle = QStringLiteral("Falscheingabe");
    rule.invalidIcon = PromptIcon::Critical;
    rule.belowText = QStringLiteral("Der Wert ist zu klein, er wird angepasst");
    rule.aboveText = QStringLiteral("Der Wert ist zu gross, er wird angepasst");
    rule.adjustTitle = QStringLiteral("Wertanpassen");
    rule.adjustIcon = PromptIcon::Information;
    return rule;
}

// The order of kKinds carries over to the option buttons, so index 2 is Hz and index 3 is °C
// wherever c.kinds is used.
QList<SpecialRangeControls::Kind> kind_options() {
    QList<SpecialRangeControls::Kind> options;
    for (const KindDefaults& k : kKinds)
        options.append(SpecialRangeControls::Kind{k.option, k.caption});
    return options;
}

} // namespace

Frm_6203Spezial::Frm_6203Spezial(QWidget* owner)
    : SpecialRangeWindow(owner, QStringLiteral("Frm_6203Spezial"), kind_options()) {
    c.Txt_WertUE->setText(QStringLiteral("0.2"));
    c.Txt_WertOE->setText(QStringLiteral("1.0"));
    c.Txt_WertUA->setText(QStringLiteral("0.2"));
    c.Txt_WertOA->setText(QStringLiteral("1.0"));
    show_line(c.Txt_Bereichsanzeige, QStringLiteral("0.2 bis 1.0 V entspricht 0.2 bis 1.0V"));

    auto* line = ui->make<QFrame>(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    QLabel* pots = as_heading(ui->label(QStringLiteral("Lbl_Poti"), "Poti Einstellungen:"));
    const char* potNames[] = {"Txt_ProzOmin", "Txt_ProzOmax", "Txt_ProzGmin", "Txt_ProzGmax"};
    for (int i = 0; i < 4; ++i) {
        m_pots[i] = ui->field(QString::fromLatin1(potNames[i]));
        m_pots[i]->setText(QStringLiteral("N/A"));
        // Odd indexes are the max fields and take the upper rule: 1 is offset max, 3 is gain max.
        watch_number(m_pots[i], pot_rule(i % 2 == 1));
    }

    auto* grid = new QGridLayout;
    c.place_rows(grid);
    grid->addWidget(c.Chk_Limit, 5, 0, 1, 7);
    grid->addWidget(c.exit, 5, 7);
    grid->addWidget(line, 6, 0, 1, 8);
    grid->addWidget(pots, 7, 0, 1, 4);

    auto* potGrid = new QGridLayout;
    potGrid->addWidget(ui->label(QStringLiteral("Lbl_MinIn"), "Min:"), 0, 1);
    potGrid->addWidget(ui->label(QStringLiteral("Lbl_MaxIn"), "Max:"), 0, 3);
    potGrid->addWidget(ui->label(QStringLiteral("Lbl_Gain"), "Gain:"), 1, 0);
    potGrid->addWidget(ui->label(QStringLiteral("Lbl_Offset"), "Offset:"), 2, 0);
    // Rows gain then offset, columns min then max.
    const int rowOf[] = {2, 2, 1, 1};
    // Read together with rowOf: index 2, gain min, lands in row 1, column 1, with its percent sign
    // in column 2.
    const int colOf[] = {1, 3, 1, 3};
    for (int i = 0; i < 4; ++i) {
        potGrid->addWidget(m_pots[i], rowOf[i], colOf[i]);
        potGrid->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Proz"), i), "%"),
                           rowOf[i], colOf[i] + 1);
    }
    potGrid->setColumnStretch(5, 1);
    QVBoxLayout* layout = ui->layout();
    layout->addLayout(grid);
    layout->addLayout(potGrid);

    ui->place(600, {6960, 5925});
    // Must stay last, since load() writes to the potentiometer fields created above.
    load();
}

QString Frm_6203Spezial::input_unit() const {
    // Kinds count from 1, so V gives index 0. The degree sign is not ASCII, hence fromUtf8.
    return QString::fromUtf8(kKinds[static_cast<int>(m_kind) - 1].unit);
}

void Frm_6203Spezial::load() {
    const auto busy = m_busy.enter();
    LoadReads reads;
    // The window has no field for the sensor type; the value read here is kept and handed to the
    // plan in program().
    m_sensorType = reads.read(25, 0);
    SpecialRangeWords w;
    w.rangeWord = reads.read(1, 0);
    shared().instrument.g_config_word = w.rangeWord;
    w.in0 = reads.read(curve_table_words::kTableIn, 0);
    w.in32 = reads.read(curve_table_words::kTableInLast, 10000);
    w.out0 = reads.read(curve_table_words::kTableOut, 0);
    w.out32 = reads.read(curve_table_words::kTableOutLast, 10000);
    w.freqRest = reads.read(18, 1000);
    w.freqThousands = reads.read(19, 1000);
    w.tempStart = reads.read(23, 0);
    w.tempEnd = reads.read(24, 0);
    w.sensorType = m_sensorType;
    m_potsOn = reads.read(31, 0) == 1;

    // Frequency and temperature inputs exist on the V6203 only.
    const bool v6203Inputs = shared().isolating.g_device_code != 0x7203;
    // A device code other than 0x7203, even an unknown one, leaves both options enabled.
    c.kinds[2]->setEnabled(v6203Inputs);
    c.kinds[3]->setEnabled(v6203Inputs);

    // The words hold tenths of a percent: 125 is shown as 12.5. With the switch off they are not
    // read, and the disabled fields keep N/A.
    if (m_potsOn) {
        for (int i = 0; i < 4; ++i)
            m_pots[i]->setText(format_fixed(reads.read(kPotWords + i, 0) / 10.0, 1));
    } else {
        for (QLineEdit* pot : m_pots)
            pot->setEnabled(false);
    }

    // The limit counts as set when the first two output table words are equal, meaning the curve
    // starts flat.
    show_limit(reads.read(curve_table_words::kTableOut + 1, 300) == w.out0);
    show_loaded_range(recognise_special_range(w));
    // Fields that show another word's value must not be programmed.
    m_loadComplete = reads.complete();
    c.But_Programmieren->setEnabled(m_loadComplete);
}

void Frm_6203Spezial::choose_kind(SignalKind kind) {
    // Choosing the current kind again keeps the ends already typed; only a real change loads the
    // defaults.
    if (kind != m_kind) {
        const KindDefaults& d = kKinds[static_cast<int>(kind) - 1];
        IsolatingState& r = shared().isolating;
        r.g_range_in_min = QString::fromLatin1(d.start);
        r.g_range_in_max = QString::fromLatin1(d.end);
        c.Txt_WertUE->setText(r.g_range_in_min);
        c.Txt_WertOE->setText(r.g_range_in_max);
    }
    SpecialRangeWindow::choose_kind(kind);
}

void Frm_6203Spezial::program() {
    const auto busy = m_busy.enter();
    // Checked here as well as through the disabled button, so no other route to this method can
    // write after an incomplete load.
    if (!busy || !m_loadComplete)
        return;
    IsolatingState& r = shared().isolating;
    SpecialRangeEntry e = entry();
    e.sensorType = m_sensorType;

    // Every check before the first word: a refused range changes nothing.
    const SpecialRangePlan plan = plan_special_range(e);
    // An adjusted input end is shown before the refusal check, so the field can change even when
    // nothing is sent.
    if (plan.clampedInputEnd) {
        r.g_range_in_max = format_fixed(*plan.clampedInputEnd, 1);
        c.Txt_WertOE->setText(r.g_range_in_max);
    }
    if (refused(plan, RangeGeneration::V6203))
        return;

    QList<WordValue> words;
    // The potentiometer words go ahead of the range words. Percent becomes tenths again, 12.5
    // giving 125, and text that is no number is sent as 0.
    if (m_potsOn)
        for (int i = 0; i < 4; ++i)
            words << WordValue{kPotWords + i,
                               static_cast<qint32>(round_half_even(
                                   parse_number(m_pots[i]->text()).value_or(0) * 10))};
    words << plan.words;
    shared().instrument.g_config_word = plan.rangeWord;
    run_plan(plan, words);
}
