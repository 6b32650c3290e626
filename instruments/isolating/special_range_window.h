#pragma once

#include "common/entry_rules.h"
#include "instruments/isolating/isolator_range_dialog.h"
#include "instruments/isolating/linear_conversion.h"
#include "instruments/isolating/special_range_controls.h"

class Controls;

// What the special-range windows of both generations share: their controls
// (SpecialRangeControls), the range line that follows the entered values,
// the input kinds and output options, the exit and the close box that wait
// for a run, the range shown after the load and the programming run of an
// accepted plan. Each window reads its own words, checks and programs by its
// own rules and places what follows row 4.
class SpecialRangeWindow : public IsolatorRangeDialog {
    Q_OBJECT
protected:
    SpecialRangeWindow(QWidget* owner, const QString& name,
                       const QList<SpecialRangeControls::Kind>& kinds);

    // The unit of the input kind chosen, for the range line.
    virtual QString input_unit() const;
    // Choosing an input kind: the values stay as entered.
    virtual void choose_kind(SignalKind kind);
    virtual void program() = 0;

    void show_range_text();
    // The limit box as the load found it: limited when output point 1 holds
    // the zero point's value; g_limit_output follows the box.
    void show_limit(bool limited);
    // Shows the range the load recognised: its ends (an input end the
    // recognition leaves open keeps the field's text), kind and output, then
    // ends the load's change session ("T7").
    void show_loaded_range(const SpecialRangeShown& shown);

    // The entry of the accepted values and the kinds.
    SpecialRangeEntry entry() const;
    // Shows the plan's notices and its refusal, where it has one, in the
    // generation's wording; true when the plan is refused.
    static bool refused(const SpecialRangePlan& plan, RangeGeneration generation);
    // Keeps the plan's ranges for the table windows and programs `words`
    // with the plan's range word, the run told in the range line.
    void run_plan(const SpecialRangePlan& plan, const QList<WordValue>& words);

    Controls* const ui;
    const SpecialRangeControls c;
    SignalKind m_kind = SignalKind::Voltage;

private:
    void choose_output(bool ma);

    QList<SpecialRangeControls::Kind> m_kindTexts;
    // Loaded offline and not changed since: the range line says "Demo".
    bool m_demoRange = false;
};
