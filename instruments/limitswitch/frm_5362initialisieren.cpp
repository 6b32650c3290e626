#include "instruments/limitswitch/frm_5362initialisieren.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/key_preview.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/calibration_values.h"
#include "instruments/calibration/output_row.h"
#include "instruments/limitswitch/v5362_calibration.h"
#include "link/opening_repair.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Word 8 holds 0 or 1; anything else is written back as 0.
std::optional<qint32> interference_repair(qint32 value) {
    if (value == 0 || value == 1)
        return std::nullopt;
    return 0;
}

// Opens a reading box and puts the focus there: the stored code shown there
// gives way to the plain box.
void open_for_typing(QLineEdit* box) {
    open_for_reading(box);
    box->setFocus();
}

} // namespace

Frm_5362Initialisieren::Frm_5362Initialisieren(QWidget* owner)
    : CalibrationWindow(owner, QStringLiteral("Frm_5362Initialisieren"),
                        TextPair("V5362 Initialisieren ")) {
    assemble({.offsetTwips = 300, .sizeTwips = {8055, 5085}});
}

void Frm_5362Initialisieren::build() {
    Opt_Pt100 = ui->option(QStringLiteral("Opt_Pt100"), "Pt-100");
    Opt_Strom = ui->option(QStringLiteral("Opt_Strom"), "Strom");
    Fra_Eingang = ui->frame(QStringLiteral("Fra_Eingang"), "Eingang");
    auto* kinds = new QHBoxLayout(Fra_Eingang);
    kinds->addWidget(Opt_Pt100);
    kinds->addWidget(Opt_Strom);
    Chk_interferenz = ui->check(QStringLiteral("Chk_interferenz"), "Interferenzkompensation",
                                "Klicken Sie dies an, wenn das Gerät gagelt");
    ui->on_click(Chk_interferenz, [this] { interference_clicked(); });

    But_Null = ui->button(QStringLiteral("But_Null"), "F2  Null");
    Txt_Null = capture_box(ui, QStringLiteral("Txt_Null"), 12);
    But_Max = ui->button(QStringLiteral("But_Max"), "F3 Maximum");
    Txt_Gain = capture_box(ui, QStringLiteral("Txt_Gain"), 12);
    But_MinI = ui->button(QStringLiteral("But_MinI"), "Min. Ausg.");
    Txt_MinI = ui->field(QStringLiteral("Txt_MinI"));
    But_MaxI = ui->button(QStringLiteral("But_MaxI"), "F4 Max. Ausg.");
    Txt_MaxI = ui->field(QStringLiteral("Txt_MaxI"));
    But_Abschluss = ui->button(QStringLiteral("But_Abschluss"), "F5 Abschliessen");
    But_TestGW = ui->button(QStringLiteral("But_TestGW"), "F6 Test/GW");
    But_NeuesGeraet = ui->button(QStringLiteral("But_NeuesGerät"), "F7 Neues Gerät");
    But_beenden = add_exit_button(QStringLiteral("But_beenden"), "&beenden");

    connect_steps();
    lay_out_steps();

    KeyPreview::install(this, [this](char letter) {
        if (letter != 'F')
            return false;
        window_registry().show_modal_or_explain(QStringLiteral("Frm_5362Feinabgleich"), this);
        return true;
    })->on_function_key([this](int number) { return function_key(number); });
}

void Frm_5362Initialisieren::connect_steps() {
    connect(But_Null, &QPushButton::clicked, this, [this] { capture(true); });
    connect(But_Max, &QPushButton::clicked, this, [this] { capture(false); });
    connect(But_MinI, &QPushButton::clicked, this, &Frm_5362Initialisieren::drive_low);
    connect(But_MaxI, &QPushButton::clicked, this, &Frm_5362Initialisieren::drive_high);
    connect(But_Abschluss, &QPushButton::clicked, this, &Frm_5362Initialisieren::finish_output);
    connect(But_TestGW, &QPushButton::clicked, this, &Frm_5362Initialisieren::test_defaults);
    connect(But_NeuesGeraet, &QPushButton::clicked, this, &Frm_5362Initialisieren::next_instrument);

    // A reading counts once per entry; leaving the box again with the same
    // text neither tells its box again nor sends the codes twice.
    connect(Txt_MinI, &QLineEdit::textEdited, this, [this] { m_lowPending = true; });
    connect(Txt_MaxI, &QLineEdit::textEdited, this, [this] { m_highPending = true; });
    EntryField::watch(Txt_MinI, [this] {
        if (m_lowPending)
            take_low();
    })->on_enter([this] {
          drive_high();
      })->empty_on_escape();
    EntryField::watch(Txt_MaxI,
                      [this] {
                          if (m_highPending)
                              take_high();
                      })
        ->on_enter([this] {
            if (!m_codesSent)
                return;
            m_codesSent = false;
            set_states({But_TestGW}, {But_MaxI, But_Abschluss});
            But_TestGW->setFocus();
        })
        ->empty_on_escape();
}

// The steps in a column, the input kind and the tools beside them.
void Frm_5362Initialisieren::lay_out_steps() {
    auto* steps = new QGridLayout;
    steps->setColumnStretch(1, 1);
    const QList<QPair<QPushButton*, QLineEdit*>> rows = {
        {But_Null, Txt_Null}, {But_Max, Txt_Gain}, {But_MinI, Txt_MinI}, {But_MaxI, Txt_MaxI}};
    for (int row = 0; row < rows.size(); ++row) {
        steps->addWidget(rows[row].first, row, 0);
        steps->addWidget(rows[row].second, row, 1);
    }
    steps->addWidget(But_Abschluss, rows.size(), 0);

    auto* side = new QVBoxLayout;
    side->addWidget(Fra_Eingang);
    side->addWidget(Chk_interferenz);
    side->addStretch();
    for (QPushButton* b : {But_TestGW, But_NeuesGeraet, But_beenden})
        side->addWidget(b);

    auto* columns = new QHBoxLayout;
    columns->addLayout(steps, 1);
    columns->addSpacing(12);
    columns->addLayout(side);
    ui->layout()->addLayout(columns);
}

v5362::Amplifier Frm_5362Initialisieren::chosen_amplifier() const {
    return v5362::Amplifier{Opt_Strom->isChecked()};
}

void Frm_5362Initialisieren::set_states(std::initializer_list<QWidget*> on,
                                        std::initializer_list<QWidget*> off) {
    for (QWidget* w : off)
        switch_off(w);
    for (QWidget* w : on)
        w->setEnabled(true);
}

// --- Opening and the next instrument -----------------------------------------

void Frm_5362Initialisieren::load() {
    const auto busy = m_busy.enter();
    const WaitCursor hourglass;
    v5362::set_limit_word_numbers();
    open_changes();
    OpeningRepair repair;
    // Only the amplifier bit stays: the relay inversions and every other
    // flag are cleared on the instrument.
    InstrumentState& instrument = shared().instrument;
    if (const auto flags = repair.word(
            shared().limits.g_limit_addr_flags, 0,
            [](qint32 value) { return std::optional<qint32>(value & v5362::kCurrentInputBit); },
            ReadFailure::box()))
        instrument.g_config_word = *flags & v5362::kCurrentInputBit;
    if (repair.ok())
        load_interference();
    show_stored(
        {345, v5362::amplifier_of(instrument.g_config_word).current ? 15567 : 15765, 345, 15345});
    set_states({But_Null, But_beenden, But_NeuesGeraet},
               {But_Max, But_MinI, But_MaxI, But_Abschluss, But_TestGW, Txt_MinI, Txt_MaxI});
}

void Frm_5362Initialisieren::load_interference() {
    m_loading = true;
    OpeningRepair repair;
    if (const auto value =
            repair.word(v5362::word::kInterference, 5, interference_repair, ReadFailure::box())) {
        m_interference = *value;
        Chk_interferenz->setChecked(*value == 1);
    }
    m_loading = false;
}

void Frm_5362Initialisieren::show_stored(const Demo& demo) {
    const v5362::Amplifier a = v5362::amplifier_of(shared().instrument.g_config_word);
    read_into(Txt_Null, v5362::zero_capture(a).word, demo.zero);
    read_into(Txt_Gain, v5362::full_scale_capture(a).word, demo.fullScale);
    (a.current ? Opt_Strom : Opt_Pt100)->setChecked(true);
    read_into(Txt_MinI, v5362::word::kOutputCode0mA, demo.lowCode, WordRead::Unsigned);
    read_into(Txt_MaxI, v5362::word::kOutputCode20mA, demo.highCode, WordRead::Unsigned);
    m_lowPending = false;
    m_highPending = false;
}

void Frm_5362Initialisieren::next_instrument() {
    {
        const auto busy = m_busy.enter();
        if (!busy)
            return;
        v5362::set_limit_word_numbers();
        InstrumentState& instrument = shared().instrument;
        const v5362::Amplifier a = chosen_amplifier();
        ProgramRun run;
        run.unlock();
        run.write(shared().limits.g_limit_addr_flags, a.current ? v5362::kCurrentInputBit : 0);
        if (!run.finish())
            return;
        instrument.g_config_word = a.current ? v5362::kCurrentInputBit : 0;
        show_stored({a.current ? 555 : 345, a.current ? 15467 : 15776, 321, 15645});
        load_interference();
    }
    set_states({But_Null, But_beenden},
               {But_Max, But_MinI, But_MaxI, But_TestGW, But_NeuesGeraet, Txt_MinI, Txt_MaxI});
    But_Null->setFocus();
}

void Frm_5362Initialisieren::interference_clicked() {
    if (m_loading)
        return;
    const auto busy = m_busy.enter();
    const qint32 wanted = Chk_interferenz->isChecked() ? 1 : 0;
    if (busy) {
        ProgramRun run;
        run.unlock();
        if (run.write(v5362::word::kInterference, wanted))
            m_interference = wanted;
        run.finish();
    }
    // The box shows what the instrument holds.
    Chk_interferenz->setChecked(m_interference == 1);
}

// --- Keys -----------------------------------------------------------------------

bool Frm_5362Initialisieren::function_key(int number) {
    if (number < 2 || number > 7)
        return false;
    // A step asked for by its key sees the focused box checked, as a click
    // on its button would.
    if (number != 5 && !EntryField::check_focused(this))
        return true;
    switch (number) {
    case 2:
        capture(true);
        break;
    case 3:
        capture(false);
        break;
    case 4:
        drive_high();
        break;
    case 5:
        finish_output();
        break;
    case 6:
        test_defaults();
        break;
    case 7:
        next_instrument();
        break;
    }
    return true;
}

// --- Input captures -------------------------------------------------------------

void Frm_5362Initialisieren::capture(bool zero) {
    {
        const auto busy = m_busy.enter();
        if (!busy)
            return;
        const WaitCursor hourglass;
        InstrumentState& instrument = shared().instrument;
        if (zero) {
            const v5362::Amplifier chosen = chosen_amplifier();
            ProgramRun run;
            run.write(shared().limits.g_limit_addr_flags,
                      chosen.current ? v5362::kCurrentInputBit : 0);
            if (!run.finish())
                return;
            instrument.g_config_word = chosen.current ? v5362::kCurrentInputBit : 0;
        }
        const v5362::Amplifier a = v5362::amplifier_of(instrument.g_config_word);
        const v5362::Capture step = zero ? zero_capture(a) : full_scale_capture(a);
        QLineEdit* box = zero ? Txt_Null : Txt_Gain;
        // A capture that failed ends the step: its error stays in the box and
        // no average of fewer captures is written.
        v5362::CaptureAverage average;
        while (!average.complete()) {
            if (!send_capture(box, step.command))
                return;
            const std::optional<qint32> value = read_into(box, step.word, step.demo);
            if (!value)
                return;
            average.add(*value);
            box->setText(read_back_text(average.running()));
        }
        box->setText(read_back_text(average.result()));
        ProgramRun run;
        run.write(step.word, average.word());
        if (!run.finish())
            return;
    }
    if (zero) {
        set_states({But_Max}, {But_Null});
        But_Max->setFocus();
        return;
    }
    set_states({But_MinI, But_MaxI}, {But_Max, Txt_MaxI});
    if (drive(QStringLiteral("A2"), v5362::kOutputSetPoints.low)) {
        m_lowPending = true;
        open_for_typing(Txt_MinI);
    }
}

// --- Output calibration ---------------------------------------------------------

bool Frm_5362Initialisieren::drive(const QString& command, qint32 code) {
    const auto busy = m_busy.enter();
    if (!busy)
        return false;
    ProgramRun run;
    run.command(command, code);
    return finish_step(run);
}

void Frm_5362Initialisieren::drive_low() {
    if (!drive(QStringLiteral("A2"), v5362::kOutputSetPoints.low))
        return;
    set_states({But_MaxI}, {But_MinI, Txt_MaxI});
    m_lowPending = true;
    open_for_typing(Txt_MinI);
}

void Frm_5362Initialisieren::take_low() {
    m_lowPending = false;
    set_states({But_MaxI, Txt_MaxI}, {But_MinI});
    m_lowReading =
        check_number_field(Txt_MinI, overrange_reading_rule(v5362::kLowReadingSubstitute)).value;
}

void Frm_5362Initialisieren::drive_high() {
    if (!drive(QStringLiteral("A5"), v5362::kOutputSetPoints.high))
        return;
    set_states({But_Abschluss}, {But_MaxI});
    m_highPending = true;
    open_for_typing(Txt_MaxI);
}

void Frm_5362Initialisieren::take_high() {
    m_highPending = false;
    m_codesSent = false;
    set_states({}, {But_MinI, But_MaxI});
    const NumberCheck reading =
        check_number_field(Txt_MaxI, overrange_reading_rule(v5362::kHighReadingSubstitute));
    if (reading.outcome == NumberCheck::Outcome::NotANumber)
        return;
    m_highReading = reading.value;
    const OutputCorrection codes = v5362::output_codes(m_lowReading, m_highReading);
    if (codes.outcome != OutputCorrection::Outcome::Codes) {
        tell_refusal(correction_refusal(codes.outcome, calibration_texts::kWrongEntryTitle));
        return;
    }
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.command(QStringLiteral("A2"), codes.lowCode);
    run.command(QStringLiteral("A5"), codes.highCode);
    m_codesSent = finish_step(run);
}

void Frm_5362Initialisieren::finish_output() {
    if (m_busy.busy())
        return;
    // Leaving the reading box takes its reading (and sends the codes) first;
    // a button that cannot take the focus runs that check itself.
    if (But_Abschluss->isEnabled())
        But_Abschluss->setFocus();
    else if (!EntryField::check_focused(this))
        return;
    set_states({But_TestGW}, {But_MaxI, But_Abschluss});
}

// --- Test defaults --------------------------------------------------------------

void Frm_5362Initialisieren::test_defaults() {
    {
        const auto busy = m_busy.enter();
        if (!busy)
            return;
        switch_off(But_Abschluss);
        InstrumentState& instrument = shared().instrument;
        instrument.g_config_word &= v5362::kCurrentInputBit;
        ProgramRun run;
        for (const v5362::WordValue& w :
             v5362::test_defaults(v5362::amplifier_of(instrument.g_config_word)))
            run.write(w.word, w.value);
        run.lock();
        if (!finish_step(run))
            return;
    }
    set_states({But_NeuesGeraet}, {});
    But_NeuesGeraet->setFocus();
}
