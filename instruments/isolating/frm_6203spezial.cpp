#include "instruments/isolating/frm_6203spezial.h"

#include "common/status_line.h"
#include "instruments/isolating/range_entries.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/special_range_controls.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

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

constexpr int kPotWords = 32; // offset min, offset max, gain min, gain max

// Lower-limit fields accept -100 to 0 %, upper-limit fields 0 to +100 %.
NumberRule pot_rule(bool upper) {
    NumberRule rule;
    rule.low = upper ? 0.0 : -100.0;
    rule.high = upper ? 100.0 : 0.0;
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

std::optional<double> number_of(const QString& text) {
    return parse_number(text);
}

} // namespace

Frm_6203Spezial::Frm_6203Spezial(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_6203Spezial"), {"Programmieren eines Linearbereiches",
                                                        "Programming a linear measuring range"});
    QList<SpecialRangeControls::Kind> kindOptions;
    for (const KindDefaults& k : kKinds)
        kindOptions.append(SpecialRangeControls::Kind{k.option, k.caption});
    const SpecialRangeControls c(ui, kindOptions);
    Txt_WertUE = c.Txt_WertUE;
    Txt_WertOE = c.Txt_WertOE;
    Txt_WertUA = c.Txt_WertUA;
    Txt_WertOA = c.Txt_WertOA;
    Txt_WertUE->setText(QStringLiteral("0.2"));
    Txt_WertOE->setText(QStringLiteral("1.0"));
    Txt_WertUA->setText(QStringLiteral("0.2"));
    Txt_WertOA->setText(QStringLiteral("1.0"));
    for (int i = 0; i < 4; ++i) {
        m_kinds[i] = c.kinds[i];
        const auto kind = static_cast<SignalKind>(i + 1);
        ui->on_click(m_kinds[i], [this, kind] { choose_kind(kind); });
    }
    Opt_VA = c.Opt_VA;
    Opt_mAA = c.Opt_mAA;
    ui->on_click(Opt_VA, [this] { choose_output(false); });
    ui->on_click(Opt_mAA, [this] { choose_output(true); });
    Txt_Bereichsanzeige = c.Txt_Bereichsanzeige;
    show_line(Txt_Bereichsanzeige, QStringLiteral("0.2 bis 1.0 V entspricht 0.2 bis 1.0V"));
    But_Programmieren = c.But_Programmieren;
    Chk_Limit = c.Chk_Limit;
    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_6203Spezial::program);
    connect(c.exit, &QPushButton::clicked, this, &Frm_6203Spezial::leave);

    auto* line = ui->make<QFrame>(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    QLabel* pots = ui->label(QStringLiteral("Lbl_Poti"), "Poti Einstellungen:");
    pots->setFont(c.heading);
    const char* potNames[] = {"Txt_ProzOmin", "Txt_ProzOmax", "Txt_ProzGmin", "Txt_ProzGmax"};
    for (int i = 0; i < 4; ++i) {
        m_pots[i] = ui->field(QString::fromLatin1(potNames[i]));
        m_pots[i]->setText(QStringLiteral("N/A"));
        watch_number(m_pots[i], pot_rule(i % 2 == 1));
    }

    // Value fields: no bounds here, those of the range apply when programming.
    for (const auto& [field, entered] : c.values())
        EntryField::watch(field, [this, field, entered] { check_value(field, *entered); });

    auto* grid = new QGridLayout;
    c.place_rows(grid);
    grid->addWidget(Chk_Limit, 5, 0, 1, 7);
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

    ui->follow_language([this] { show_range_text(); });
    ui->place(600, {6960, 5925});
    load();
}

QString Frm_6203Spezial::input_unit() const {
    return QString::fromUtf8(kKinds[static_cast<int>(m_kind) - 1].unit);
}

void Frm_6203Spezial::show_range_text() {
    const QString in = input_unit();
    const QString out =
        shared().isolating.g_output_is_ma ? QStringLiteral("mA") : QStringLiteral("V");
    show_line(Txt_Bereichsanzeige, range_line(Txt_WertUE->text(), Txt_WertOE->text(), in,
                                              Txt_WertUA->text(), Txt_WertOA->text(), out));
}

void Frm_6203Spezial::load() {
    const auto busy = m_busy.enter();
    IsolatingState& r = shared().isolating;
    LoadReads reads;
    m_sensorType = reads.read(25, 0);
    SpecialRangeWords w;
    w.rangeWord = reads.read(1, 0);
    shared().instrument.g_config_word = w.rangeWord;
    w.in0 = reads.read(62, 0);
    w.in32 = reads.read(94, 10000);
    w.out0 = reads.read(95, 0);
    w.out32 = reads.read(127, 10000);
    w.freqRest = reads.read(18, 1000);
    w.freqThousands = reads.read(19, 1000);
    w.tempStart = reads.read(23, 0);
    w.tempEnd = reads.read(24, 0);
    w.sensorType = m_sensorType;
    m_potsOn = reads.read(31, 0) == 1;

    // Frequency and temperature inputs exist on the V6203 only.
    const qint32 device = r.g_device_code;
    const bool v6203Inputs = device != 0x7203;
    m_kinds[2]->setEnabled(v6203Inputs);
    m_kinds[3]->setEnabled(v6203Inputs);

    if (m_potsOn) {
        for (int i = 0; i < 4; ++i)
            m_pots[i]->setText(format_fixed(reads.read(kPotWords + i, 0) / 10.0, 1));
    } else {
        for (QLineEdit* pot : m_pots)
            pot->setEnabled(false);
    }

    const qint32 out1 = reads.read(96, 300);
    ui->set_checked(Chk_Limit, out1 == w.out0);
    // The flag follows the box, whatever another range window left in it.
    shared().instrument.g_limit_output = Chk_Limit->isChecked();

    const SpecialRangeShown shown = recognise_special_range(w);
    if (shown.inStart)
        r.g_range_in_min = *shown.inStart;
    if (shown.inEnd)
        r.g_range_in_max = *shown.inEnd;
    r.g_range_out_min = shown.outStart;
    r.g_range_out_max = shown.outEnd;
    // The kind found is set first, so selecting its option keeps the values.
    m_kind = shown.kind;
    ui->set_checked(m_kinds[static_cast<int>(shown.kind) - 1], true);
    ui->set_checked(shown.outputIsMa ? Opt_mAA : Opt_VA, true);
    r.g_output_is_ma = shown.outputIsMa;

    Txt_WertUE->setText(r.g_range_in_min);
    Txt_WertOE->setText(r.g_range_in_max);
    Txt_WertUA->setText(r.g_range_out_min);
    Txt_WertOA->setText(r.g_range_out_max);
    show_range_text();
    link().send_command(QStringLiteral("T7"), 0, 0);
    // Fields that show another word's value must not be programmed.
    m_loadComplete = reads.complete();
    But_Programmieren->setEnabled(m_loadComplete);
}

void Frm_6203Spezial::choose_kind(SignalKind kind) {
    if (kind != m_kind) {
        const KindDefaults& d = kKinds[static_cast<int>(kind) - 1];
        IsolatingState& r = shared().isolating;
        r.g_range_in_min = QString::fromLatin1(d.start);
        r.g_range_in_max = QString::fromLatin1(d.end);
        Txt_WertUE->setText(r.g_range_in_min);
        Txt_WertOE->setText(r.g_range_in_max);
    }
    m_kind = kind;
    show_range_text();
}

void Frm_6203Spezial::choose_output(bool ma) {
    shared().isolating.g_output_is_ma = ma;
    show_range_text();
}

void Frm_6203Spezial::check_value(QLineEdit* field, QString& entered) {
    entered = accept_range_entry(field, NumberParse::Point);
    show_range_text();
}

void Frm_6203Spezial::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_loadComplete)
        return;
    IsolatingState& r = shared().isolating;
    SpecialRangeEntry entry;
    entry.kind = m_kind;
    entry.inStart = number_of(r.g_range_in_min);
    entry.inEnd = number_of(r.g_range_in_max);
    entry.outStart = number_of(r.g_range_out_min);
    entry.outEnd = number_of(r.g_range_out_max);
    entry.outputIsMa = r.g_output_is_ma;
    entry.sensorType = m_sensorType;

    // Every check before the first word: a refused range changes nothing.
    const SpecialRangePlan plan = plan_special_range(entry);
    if (plan.clampedInputEnd) {
        r.g_range_in_max = format_fixed(*plan.clampedInputEnd, 1);
        Txt_WertOE->setText(r.g_range_in_max);
    }
    const auto tell = [](RangeBox box) { tell_range_box(box, RangeGeneration::V6203); };
    for (const RangeBox notice : plan.notices)
        tell(notice);
    if (plan.refusal) {
        tell(*plan.refusal);
        return;
    }

    QList<WordValue> words;
    if (m_potsOn)
        for (int i = 0; i < 4; ++i)
            words << WordValue{kPotWords + i, static_cast<qint32>(round_half_even(
                                                  number_of(m_pots[i]->text()).value_or(0) * 10))};
    words << plan.words;
    r.g_in_full = plan.inFull;
    r.g_in_start = plan.inStart;
    r.g_in_end = plan.inEnd;
    r.g_out_full = plan.outFull;
    r.g_out_start = plan.outStart;
    r.g_out_end = plan.outEnd;
    shared().instrument.g_config_word = plan.rangeWord;
    // A table file saved next describes the tables built here, in the
    // percent of their hardware ranges.
    store_hardware_range_record(plan.rangeWord);
    ProgramRun run;
    program_range(run, words, plan.rangeWord, Txt_Bereichsanzeige, special_range_run_texts());
}

void Frm_6203Spezial::leave() {
    if (m_busy.busy())
        return;
    link().send_command(QStringLiteral("T0"), 0, 0);
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}

void Frm_6203Spezial::reject() {
    // The run writes into this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
