/*
 * Runs the common part of a special-range window: it takes entries, shows the range they describe
 * and sends a finished plan to the instrument. Accepted entries go from the fields into shared
 * texts, which entry() parses into numbers. A plan then passes through refused(), which shows its
 * boxes, and run_plan(), which fills the shared ends and programs them. The input kind lives in
 * the window, while the output unit lives in the shared state. Any choice or entry redraws the
 * range line and ends the demo display.
 */
#include "instruments/isolating/special_range_window.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "instruments/isolating/range_entries.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/range_run.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The controls are made through ui, so ui has to be initialized before c.
SpecialRangeWindow::SpecialRangeWindow(QWidget* owner, const QString& name,
                                       const QList<SpecialRangeControls::Kind>& kinds)
    : IsolatorRangeDialog(owner), ui(new Controls(this)), c(ui, kinds), m_kindTexts(kinds) {
    ui->name_window(
        name, {"Programmieren eines Linearbereiches", "Programming a linear measuring range"});
    for (int i = 0; i < c.kinds.size(); ++i) {
        // SignalKind counts from 1 and the list from 0, so the options must come in the order of
        // the kinds: the first button chooses the kind with value 1.
        const auto kind = static_cast<SignalKind>(i + 1);
        ui->on_click(c.kinds[i], [this, kind] { choose_kind(kind); });
    }
    ui->on_click(c.Opt_VA, [this] { choose_output(false); });
    ui->on_click(c.Opt_mAA, [this] { choose_output(true); });
    connect(c.But_Programmieren, &QPushButton::clicked, this, [this] { program(); });
    connect(c.exit, &QPushButton::clicked, this, &SpecialRangeWindow::leave);

    // The entries are accepted when their field is left (and before a
    // button's action, Enter included); programming takes the accepted ones.
    for (const auto& [field, entered] : c.values())
        EntryField::watch(field, [this, field, entered] {
            *entered = accept_range_entry(field);
            m_demoRange = false;
            show_range_text();
        });
    // The joining words depend on the language, so the line is built again after a change. This
    // also replaces a run's status text in that field.
    ui->follow_language([this] { show_range_text(); });
}

QString SpecialRangeWindow::input_unit() const {
    // The option's caption serves as the unit, so a caption must read well directly behind a
    // number.
    return QString::fromUtf8(m_kindTexts[static_cast<int>(m_kind) - 1].caption);
}

void SpecialRangeWindow::choose_kind(SignalKind kind) {
    m_kind = kind;
    m_demoRange = false;
    show_range_text();
}

void SpecialRangeWindow::choose_output(bool ma) {
    shared().isolating.g_output_is_ma = ma;
    m_demoRange = false;
    show_range_text();
}

void SpecialRangeWindow::show_range_text() {
    // In the demo state the line shows read_back_text for an empty value instead of a range, until
    // an entry or a choice clears the flag.
    if (m_demoRange) {
        show_line(c.Txt_Bereichsanzeige, read_back_text({}));
        return;
    }
    const QString out =
        shared().isolating.g_output_is_ma ? QStringLiteral("mA") : QStringLiteral("V");
    // The values come from the fields as displayed, not from the shared texts that programming
    // parses.
    show_line(c.Txt_Bereichsanzeige,
              range_line(c.Txt_WertUE->text(), c.Txt_WertOE->text(), input_unit(),
                         c.Txt_WertUA->text(), c.Txt_WertOA->text(), out));
}

void SpecialRangeWindow::show_limit(bool limited) {
    ui->set_checked(c.Chk_Limit, limited);
    // The flag follows the box, whatever another range window left in it.
    shared().instrument.g_limit_output = c.Chk_Limit->isChecked();
}

void SpecialRangeWindow::show_loaded_range(const SpecialRangeShown& shown) {
    IsolatingState& r = shared().isolating;
    // A missing input end leaves the earlier shared text in place, and that text is then shown in
    // the field below. The output ends have no such case and are always replaced.
    if (shown.inStart)
        r.g_range_in_min = *shown.inStart;
    if (shown.inEnd)
        r.g_range_in_max = *shown.inEnd;
    r.g_range_out_min = shown.outStart;
    r.g_range_out_max = shown.outEnd;
    // The kind found is set first, so selecting its option keeps the values.
    m_kind = shown.kind;
    ui->set_checked(c.kinds[static_cast<int>(shown.kind) - 1], true);
    ui->set_checked(shown.outputIsMa ? c.Opt_mAA : c.Opt_VA, true);
    r.g_output_is_ma = shown.outputIsMa;

    // Filled from the shared texts, so that the fields and the values entry() will parse agree
    // before anything is typed.
    c.Txt_WertUE->setText(r.g_range_in_min);
    c.Txt_WertOE->setText(r.g_range_in_max);
    c.Txt_WertUA->setText(r.g_range_out_min);
    c.Txt_WertOA->setText(r.g_range_out_max);
    // Offline the fields hold demo values to start from, not the range the
    // instrument holds: the current range is not told until one is entered.
    m_demoRange = link_offline();
    show_range_text();
    link().send_command(QStringLiteral("T7"), 0, 0);
}

// Reads the accepted texts rather than the fields. A text that is no number gives an empty value
// here, not zero, so it can be told from an entered 0.
SpecialRangeEntry SpecialRangeWindow::entry() const {
    const IsolatingState& r = shared().isolating;
    SpecialRangeEntry e;
    e.kind = m_kind;
    e.inStart = parse_number(r.g_range_in_min);
    e.inEnd = parse_number(r.g_range_in_max);
    e.outStart = parse_number(r.g_range_out_min);
    e.outEnd = parse_number(r.g_range_out_max);
    e.outputIsMa = r.g_output_is_ma;
    return e;
}

// Shows the notices first and then the refusal, if there is one. Notices alone do not refuse: true
// comes back only with a refusal, and the caller must then not run the plan.
bool SpecialRangeWindow::refused(const SpecialRangePlan& plan, RangeGeneration generation) {
    for (const RangeBox notice : plan.notices)
        tell_range_box(notice, generation);
    if (!plan.refusal)
        return false;
    tell_range_box(*plan.refusal, generation);
    return true;
}

// The shared ends have to be set before program_range, which builds the tables from them in the
// middle of its run. The range word does not go through g_config_word; it is passed on from the
// plan.
void SpecialRangeWindow::run_plan(const SpecialRangePlan& plan, const QList<WordValue>& words) {
    IsolatingState& r = shared().isolating;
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
    // The result is not needed here, because the run reports success or failure in the range
    // line's field itself.
    program_range(run, words, plan.rangeWord, c.Txt_Bereichsanzeige, special_range_run_texts());
}
