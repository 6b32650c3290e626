#include "instruments/isolating/frm_7537spezial.h"

#include "common/button_off.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "instruments/isolating/range_entries.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/special_range_controls.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// By SignalKind - 1: option and unit.
const SpecialRangeControls::Kind kKinds[] = {
    {"Opt_V", "V"},
    {"Opt_mA", "mA"},
    {"Opt_Hz", "Hz"},
};

constexpr RangeGeneration kGeneration = RangeGeneration::V7537;

std::optional<double> number_of(const QString& text) {
    return parse_number(text, NumberParse::Regional);
}

} // namespace

Frm_7537Spezial::Frm_7537Spezial(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_7537Spezial"), {"Programmieren eines Linearbereiches",
                                                        "Programming a linear measuring range"});
    const SpecialRangeControls c(ui, {std::begin(kKinds), std::end(kKinds)});
    Txt_WertUE = c.Txt_WertUE;
    Txt_WertOE = c.Txt_WertOE;
    Txt_WertUA = c.Txt_WertUA;
    Txt_WertOA = c.Txt_WertOA;
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = c.kinds[i];
        const auto kind = static_cast<SignalKind>(i + 1);
        ui->on_click(m_kinds[i], [this, kind] { choose_kind(kind); });
    }
    Opt_VA = c.Opt_VA;
    Opt_mAA = c.Opt_mAA;
    ui->on_click(Opt_VA, [this] { choose_output(false); });
    ui->on_click(Opt_mAA, [this] { choose_output(true); });
    Txt_Bereichsanzeige = c.Txt_Bereichsanzeige;
    But_Programmieren = c.But_Programmieren;
    But_Programmieren->setDefault(true);
    Chk_Limit = c.Chk_Limit;
    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_7537Spezial::program);
    connect(c.exit, &QPushButton::clicked, this, &Frm_7537Spezial::leave);

    // The entries are accepted when their field is left (and before a
    // button's action, Enter included); programming takes the accepted ones.
    for (const auto& [field, entered] : c.values())
        EntryField::watch(field, [this, field, entered] {
            *entered = accept_range_entry(field, NumberParse::Regional);
            show_range_text();
        });

    auto* grid = new QGridLayout;
    c.place_rows(grid);
    grid->addWidget(c.exit, 5, 0, 1, 2);
    grid->addWidget(Chk_Limit, 5, 3, 1, 5);
    ui->layout()->addLayout(grid);

    ui->follow_language([this] { show_range_text(); });
    ui->place(600, {6960, 3195});
    load();
}

void Frm_7537Spezial::show_range_text() {
    const QString in = QString::fromLatin1(kKinds[static_cast<int>(m_kind) - 1].caption);
    const QString out =
        shared().isolating.g_output_is_ma ? QStringLiteral("mA") : QStringLiteral("V");
    show_line(Txt_Bereichsanzeige, range_line(Txt_WertUE->text(), Txt_WertOE->text(), in,
                                              Txt_WertUA->text(), Txt_WertOA->text(), out));
}

void Frm_7537Spezial::load() {
    const auto busy = m_busy.enter();
    IsolatingState& r = shared().isolating;
    // What a failed read shows is no instrument value but its demo value; the
    // fields are what programming writes, whatever they came from.
    LoadReads reads;
    SpecialRangeWords w;
    w.generation = kGeneration;
    w.rangeWord = reads.read(1, 0, false);
    shared().instrument.g_config_word = w.rangeWord;
    w.in0 = reads.read(62, 0, false);
    w.in32 = reads.read(94, 10000, false);
    w.out0 = reads.read(95, 0, false);
    w.out32 = reads.read(127, 10000, false);
    w.freqRest = reads.read(18, 1000, false);
    const qint32 out1 = reads.read(96, 300, false);
    ui->set_checked(Chk_Limit, out1 == w.out0);
    // The flag follows the box, whatever another range window left in it.
    shared().instrument.g_limit_output = Chk_Limit->isChecked();

    const SpecialRangeShown shown = recognise_special_range(w);
    r.g_range_in_min = shown.inStart.value_or(QString());
    r.g_range_in_max = shown.inEnd.value_or(QString());
    r.g_range_out_min = shown.outStart;
    r.g_range_out_max = shown.outEnd;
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
}

void Frm_7537Spezial::choose_kind(SignalKind kind) {
    // Only the unit changes: the values stay as entered.
    m_kind = kind;
    show_range_text();
}

void Frm_7537Spezial::choose_output(bool ma) {
    shared().isolating.g_output_is_ma = ma;
    show_range_text();
}

void Frm_7537Spezial::program() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const ButtonOff button(But_Programmieren);
    IsolatingState& r = shared().isolating;
    SpecialRangeEntry entry;
    entry.generation = kGeneration;
    entry.kind = m_kind;
    entry.inStart = number_of(r.g_range_in_min);
    entry.inEnd = number_of(r.g_range_in_max);
    entry.outStart = number_of(r.g_range_out_min);
    entry.outEnd = number_of(r.g_range_out_max);
    entry.outputIsMa = r.g_output_is_ma;

    // Every check of both sides before the first word: a refused range
    // changes nothing in the instrument, the end frequency included.
    const SpecialRangePlan plan = plan_special_range(entry);
    for (const RangeBox notice : plan.notices)
        tell_range_box(notice, kGeneration);
    if (plan.refusal) {
        tell_range_box(*plan.refusal, kGeneration);
        return;
    }

    r.g_in_full = plan.inFull;
    r.g_in_start = plan.inStart;
    r.g_in_end = plan.inEnd;
    r.g_out_full = plan.outFull;
    r.g_out_start = plan.outStart;
    r.g_out_end = plan.outEnd;
    // A table file saved next describes the tables built here, in the
    // percent of their hardware ranges.
    store_hardware_range_record(plan.rangeWord);
    ProgramRun run;
    program_range(run, plan.words, plan.rangeWord, Txt_Bereichsanzeige, special_range_run_texts());
}

void Frm_7537Spezial::leave() {
    if (m_busy.busy())
        return;
    link().send_command(QStringLiteral("T0"), 0, 0);
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}

void Frm_7537Spezial::reject() {
    // The run writes into this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
