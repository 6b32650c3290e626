#include "instruments/isolating/frm_7537spezial.h"
#include "common/curve_table_words.h"

#include "common/button_off.h"
#include "common/controls.h"
#include "common/shared.h"
#include "link/load_reads.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace {

// By SignalKind - 1: option and unit.
const QList<SpecialRangeControls::Kind> kSignalKinds{
    {"Opt_V", "V"},
    {"Opt_mA", "mA"},
    {"Opt_Hz", "Hz"},
};

constexpr RangeGeneration kGeneration = RangeGeneration::V7537;

} // namespace

Frm_7537Spezial::Frm_7537Spezial(QWidget* owner)
    : SpecialRangeWindow(owner, QStringLiteral("Frm_7537Spezial"), kSignalKinds) {
    c.But_Programmieren->setDefault(true);

    auto* grid = new QGridLayout;
    c.place_rows(grid);
    grid->addWidget(c.exit, 5, 0, 1, 2);
    grid->addWidget(c.Chk_Limit, 5, 3, 1, 5);
    ui->layout()->addLayout(grid);

    ui->place(600, {6960, 3195});
    load();
}

void Frm_7537Spezial::load() {
    const auto busy = m_busy.enter();
    // What a failed read shows is no instrument value but its demo value; the
    // fields are what programming writes, whatever they came from.
    LoadReads reads;
    SpecialRangeWords w;
    w.generation = kGeneration;
    w.rangeWord = reads.read(1, 0, false);
    shared().instrument.g_config_word = w.rangeWord;
    w.in0 = reads.read(curve_table_words::kTableIn, 0, false);
    w.in32 = reads.read(curve_table_words::kTableInLast, 10000, false);
    w.out0 = reads.read(curve_table_words::kTableOut, 0, false);
    w.out32 = reads.read(curve_table_words::kTableOutLast, 10000, false);
    w.freqRest = reads.read(18, 1000, false);
    show_limit(reads.read(curve_table_words::kTableOut + 1, 300, false) == w.out0);
    show_loaded_range(recognise_special_range(w));
}

void Frm_7537Spezial::program() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const ButtonOff button(c.But_Programmieren);
    SpecialRangeEntry e = entry();
    e.generation = kGeneration;

    // Every check of both sides before the first word: a refused range
    // changes nothing in the instrument, the end frequency included.
    const SpecialRangePlan plan = plan_special_range(e);
    if (refused(plan, kGeneration))
        return;
    run_plan(plan, plan.words);
}
