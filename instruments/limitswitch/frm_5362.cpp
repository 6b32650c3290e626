/*
 * Reads the instrument's words into working values, shows them in the unit of its input amplifier,
 * checks what the user types and writes everything back in one run. Values are held in instrument
 * units, in m_span for the output span and in the shared limit context for limits and hystereses;
 * the fields show them as text. load() must fix the amplifier first, because conversions, bounds
 * and checks depend on it. A check updates the working value at once, so transfer() writes those
 * values without parsing the fields again. m_busy keeps loading, transferring and leaving from
 * overlapping.
 */
#include "instruments/limitswitch/frm_5362.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/key_preview.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/texts.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/limitswitch/limit_switch_picture.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The field of a span value or limit, and of a hysteresis.
const QString kValuePattern = QStringLiteral("##0.0");

// Serves the bounds sentence and the span fields after a check; freshly loaded values get their
// text from value_text() and hysteresis_text() instead.
QString shown(double value) {
    return format_pattern(value, kValuePattern);
}

} // namespace

// build() comes before load(), which writes into the widgets it makes. The key handler is
// installed in between and passes letters on to key().
Frm_5362::Frm_5362(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->keep_open_on_escape();
    ui->place(300, {8730, 4980});
    KeyPreview::install(this, [this](char letter) { return key(letter); });
    load();
}

void Frm_5362::build() {
    ui->name_window(QStringLiteral("Frm_5362"), {"V5362 Konfiguration", "V5362 Configuration"});
    QMenuBar* bar = ui->menu_bar();
    QMenu* Mnu_Datei = ui->menu(bar, QStringLiteral("Mnu_Datei"), TextPair("&Datei"));
    QAction* Mnu_beenden = ui->action(Mnu_Datei, QStringLiteral("Mnu_beenden"), "&beenden");
    connect(Mnu_beenden, &QAction::triggered, this, &Frm_5362::leave);

    build_status_line();
    QHBoxLayout* sentence = build_bounds_sentence();
    // Has to run before build_output_frame() and build_value_grid(): these two only place the
    // entry fields and relay boxes and would otherwise add uninitialised pointers to their
    // layouts.
    build_fields();
    QGroupBox* Fra_Signalausgang = build_output_frame();
    QVBoxLayout* buttons = build_buttons();
    QGridLayout* values = build_value_grid();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Fra_Signalausgang);
    bottom->addSpacing(12);
    bottom->addLayout(buttons, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Txt_Schirm);
    left->addLayout(sentence);
    left->addSpacing(8);
    left->addLayout(values);
    left->addStretch();
    left->addLayout(bottom);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addWidget(limit_switch_picture(this));
    ui->layout()->addLayout(columns, 1);
}

// The instrument's status, bold and centred, never in the tab order.
void Frm_5362::build_status_line() {
    Txt_Schirm = ui->field(QStringLiteral("Txt_Schirm"));
    Txt_Schirm->setReadOnly(true);
    Txt_Schirm->setFocusPolicy(Qt::NoFocus);
    Txt_Schirm->setAlignment(Qt::AlignCenter);
    in_bold(Txt_Schirm);
    // A language change writes the status again from m_status. Until the first load that is None,
    // for which show_status() leaves the line alone.
    ui->follow_language([this] { show_status(); });
}

QHBoxLayout* Frm_5362::build_bounds_sentence() {
    // "Signalausgang und Grenzwerte müssen zwischen -25.0 und 100.0 % liegen"
    auto* sentence = new QHBoxLayout;
    sentence->setSpacing(4);
    // Both bounds stay without text here because they depend on the amplifier; show_values() fills
    // them in.
    Lbl_Limitunten = ui->label(QStringLiteral("Lbl_Limitunten"));
    Lbl_Limitoben = ui->label(QStringLiteral("Lbl_Limitoben"));
    for (QLabel* bound : {Lbl_Limitunten, Lbl_Limitoben})
        in_bold(bound);
    // Ends the sentence with the unit, which load() sets as soon as it knows the amplifier.
    Lbl_3 = ui->label(QStringLiteral("Lbl_3"));
    sentence->addWidget(
        ui->label(QStringLiteral("Lbl_1"), {"Signalausgang und Grenzwerte müssen zwischen ",
                                            "Signal output and contacts must be between "}));
    sentence->addWidget(Lbl_Limitunten);
    sentence->addWidget(ui->label(QStringLiteral("Lbl_2"), {"und", "and"}));
    sentence->addWidget(Lbl_Limitoben);
    sentence->addWidget(Lbl_3);
    sentence->addStretch();
    return sentence;
}

// The input values that give 4 and 20 mA.
QGroupBox* Frm_5362::build_output_frame() {
    QGroupBox* Fra_Signalausgang =
        ui->frame(QStringLiteral("Fra_Signalausgang"),
                  {"Festlegen des Signalausganges", "Define signal output"});
    auto* output = new QGridLayout(Fra_Signalausgang);
    output->addWidget(ui->label(QStringLiteral("Lbl_Eingang"), {"Eingang", "Input"}), 0, 0);
    output->addWidget(ui->label(QStringLiteral("Lbl_Ausgang"), {"Ausgang", "Output"}), 0, 1);
    output->addWidget(Txt_Eingang_unten, 1, 0);
    output->addWidget(ui->label(QStringLiteral("Lbl_4mA"), TextPair("==> 4mA")), 1, 1);
    output->addWidget(Txt_Eingang_oben, 2, 0);
    output->addWidget(ui->label(QStringLiteral("Lbl_20mA"), TextPair("==> 20mA ")), 2, 1);
    return Fra_Signalausgang;
}

QVBoxLayout* Frm_5362::build_buttons() {
    QPushButton* But_Reload =
        ui->button(QStringLiteral("But_Reload"), {"&Neues V5362 verbinden", "&Connect new V5362"});
    // Kept as a member because load() enables it after a complete load and disables it after an
    // incomplete one.
    But_Programm = ui->button(QStringLiteral("But_Programm"),
                              {"Werte ins V5362 &transferieren", "&Transfer values into V5362"});
    QPushButton* But_beenden = ui->button(QStringLiteral("But_beenden"), {"&Beenden", "E&xit"});
    // Runs the same load as the constructor, so entries that were not transferred are replaced by
    // what the instrument holds.
    connect(But_Reload, &QPushButton::clicked, this, &Frm_5362::load);
    connect(But_Programm, &QPushButton::clicked, this, &Frm_5362::transfer);
    connect(But_beenden, &QPushButton::clicked, this, &Frm_5362::leave);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {But_Reload, But_Programm, But_beenden})
        buttons->addWidget(b);
    return buttons;
}

// The two limit contacts: value, hysteresis and relay inversion.
QGridLayout* Frm_5362::build_value_grid() {
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(12);
    values->addWidget(ui->label(QStringLiteral("Lbl_4"), {"Grenzwert 1", "Limit contact 1"}), 0, 0);
    values->addWidget(Txt_Gw1, 0, 1);
    values->addWidget(
        ui->label(QStringLiteral("Lbl_6"), {"Hysterese Grenzwert 1", "Hysteresis limit contact 1"}),
        1, 0);
    values->addWidget(Txt_Hy1, 1, 1);
    values->addWidget(Chk_RelGW1, 1, 2);
    values->addWidget(ui->label(QStringLiteral("Lbl_5"), {"Grenzwert 2", "Limit contact 2"}), 2, 0);
    values->addWidget(Txt_Gw2, 2, 1);
    values->addWidget(
        ui->label(QStringLiteral("lbl_7"), {"Hysterese Grenzwert 2", "Hysteresis limit contact 2"}),
        3, 0);
    values->addWidget(Txt_Hy2, 3, 1);
    values->addWidget(Chk_RelGW2, 3, 2);
    // The empty fourth column takes the spare width, which keeps the fields and relay boxes next
    // to their labels.
    values->setColumnStretch(3, 1);
    return values;
}

void Frm_5362::build_fields() {
    const auto make = [this](const char* name) {
        // The limit is measured in the field's own font, so it follows a change of type size. It
        // caps the width and does not force it.
        QLineEdit* field = ui->field(QString::fromUtf8(name));
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")) +
                               16);
        return field;
    };
    Txt_Gw1 = make("Txt_Gw1");
    Txt_Hy1 = make("Txt_Hy1");
    Txt_Gw2 = make("Txt_Gw2");
    Txt_Hy2 = make("Txt_Hy2");
    Txt_Eingang_unten = make("Txt_Eingang_unten");
    Txt_Eingang_oben = make("Txt_Eingang_oben");
    Chk_RelGW1 = ui->check(QStringLiteral("Chk_RelGW1"), {"Relais 1 invers", "Relay 1 inverted"});
    Chk_RelGW2 = ui->check(QStringLiteral("Chk_RelGW2"), {"Relais 2 invers", "Relay 2 inverted"});

    // Each limit or hysteresis is tied to its member of the limit context by a member pointer, so
    // one check routine serves four fields. The two span fields are watched differently, because
    // their values are checked as a pair.
    watch_value(Txt_Gw1, v5362::Field::Limit1, &LimitDialogContext::g_limit1);
    watch_value(Txt_Hy1, v5362::Field::Hysteresis1, &LimitDialogContext::g_limit_hyst1);
    watch_value(Txt_Gw2, v5362::Field::Limit2, &LimitDialogContext::g_limit2);
    watch_value(Txt_Hy2, v5362::Field::Hysteresis2, &LimitDialogContext::g_limit_hyst2);
    watch_span(Txt_Eingang_unten, v5362::Field::Span4mA);
    watch_span(Txt_Eingang_oben, v5362::Field::Span20mA);
}

// --- Loading ------------------------------------------------------------------

void Frm_5362::load() {
    const auto busy = m_busy.enter();
    // A reload requested while another load, a transfer or the leaving is under way is dropped.
    if (!busy)
        return;
    const WaitCursor hourglass;
    LimitDialogContext& c = shared().limits;
    InstrumentState& instrument = shared().instrument;
    LoadReads reads;
    // The g_limit_addr numbers lie in shared state that outlasts this window, so they are set anew
    // before read_values() uses them; transfer() does the same.
    v5362::set_limit_word_numbers();

    // The flags word decides the amplifier, and with it every unit and bound.
    if (const auto flags = read_word_value(v5362::word::kFlags, 0, ReadFailure::load(reads)))
        instrument.g_config_word = *flags;
    m_amplifier = v5362::amplifier_of(instrument.g_config_word);
    ui->set_caption(Lbl_3, m_amplifier.unit_text());

    // Whatever an earlier window found, this instrument is identified only
    // when it answers with its code; offline the answer is a demo value (or
    // the 0 a read gives without a port), judged neither way.
    const auto identity =
        read_word_value(v5362::word::kIdentity, v5362::kIdentity, ReadFailure::nowhere());
    if (link_offline())
        m_status = Status::Demo;
    else if (identity)
        m_status = *identity == v5362::kIdentity ? Status::Identified : Status::WrongInstrument;
    // Three conditions must hold together: a live link, an answer and the right code. A demo
    // answer equal to the code therefore does not count as identification.
    instrument.g_device_identified = !link_offline() && identity && *identity == v5362::kIdentity;
    show_status();

    c.g_limit_lower = m_amplifier.lower();
    c.g_limit_upper = m_amplifier.upper();
    read_values(reads);
    // Taken after the last read. One failed word is enough to switch the transfer off, since
    // transfer() would write a value that did not come from this instrument.
    m_loadComplete = reads.complete();
    But_Programm->setEnabled(m_loadComplete);
    show_values();
}

// Fetches the span, the limits and the hystereses. A word that cannot be read leaves its working
// value as it was, and the other reads still take place. Demo values pass through the same
// conversion as real ones, so m_amplifier must be set beforehand.
void Frm_5362::read_values(LoadReads& reads) {
    LimitDialogContext& c = shared().limits;
    // The reads share one LoadReads, which lets load() ask a single time whether they all
    // succeeded.
    const auto read = [&reads](int address, qint32 demo) {
        return read_word_value(address, demo, ReadFailure::load(reads));
    };
    if (const auto v = read(v5362::word::kOutput4mA, 0))
        m_span.units4mA = loaded_value(*v, m_amplifier);
    if (const auto v = read(v5362::word::kOutput20mA, 10000))
        m_span.units20mA = loaded_value(*v, m_amplifier);
    if (const auto v = read(c.g_limit_addr1, 500))
        c.g_limit1 = loaded_value(*v, m_amplifier);
    if (const auto v = read(c.g_limit_addr2, 600))
        c.g_limit2 = loaded_value(*v, m_amplifier);
    // Hystereses have a conversion of their own, apart from the one for span values and limits.
    if (const auto v = read(c.g_limit_addr_hyst1, 5))
        c.g_limit_hyst1 = loaded_hysteresis(*v, m_amplifier);
    if (const auto v = read(c.g_limit_addr_hyst2, 5))
        c.g_limit_hyst2 = loaded_hysteresis(*v, m_amplifier);
}

void Frm_5362::show_values() {
    const LimitDialogContext& c = shared().limits;
    // The span entries are the texts shown: a check of either field computes
    // both values from them.
    Txt_Eingang_unten->setText(value_text(m_span.units4mA, m_amplifier));
    Txt_Eingang_oben->setText(value_text(m_span.units20mA, m_amplifier));
    // Must follow the two setText() calls, as it parses what they put into the fields. A text that
    // is no number counts as 0.
    m_span.entry4mA = parse_number(Txt_Eingang_unten->text()).value_or(0);
    m_span.entry20mA = parse_number(Txt_Eingang_oben->text()).value_or(0);
    Txt_Gw1->setText(value_text(c.g_limit1, m_amplifier));
    Txt_Gw2->setText(value_text(c.g_limit2, m_amplifier));
    Txt_Hy1->setText(hysteresis_text(c.g_limit_hyst1, m_amplifier));
    Txt_Hy2->setText(hysteresis_text(c.g_limit_hyst2, m_amplifier));
    Lbl_Limitunten->setText(shown(m_amplifier.shown_lower()));
    Lbl_Limitoben->setText(shown(m_amplifier.shown_upper()));
    const qint32 flags = shared().instrument.g_config_word;
    // From here until the transfer the boxes alone hold the relay choice; a click does not change
    // the flags word.
    Chk_RelGW1->setChecked((flags & v5362::kRelay1InvertedBit) != 0);
    Chk_RelGW2->setChecked((flags & v5362::kRelay2InvertedBit) != 0);
}

void Frm_5362::show_status() {
    switch (m_status) {
    case Status::None:
        break;
    case Status::Identified:
        show_line(Txt_Schirm, lang("Kommunikation läuft", "Communication OK"));
        break;
    case Status::WrongInstrument:
        show_line(Txt_Schirm, lang("!!! ACHTUNG !!!, falsches Instrument",
                                   "!!! WARNING !!!, wrong instrument"));
        break;
    case Status::Demo:
        show_line(Txt_Schirm, read_back_text({}));
        break;
    }
}

// --- Entry checks -------------------------------------------------------------

void Frm_5362::watch_span(QLineEdit* field, v5362::Field which) {
    // The lambda keeps copies of the field pointer and its kind, because it runs long after this
    // call has returned.
    EntryField::watch(field, [this, field, which] { check_span(field, which); })->empty_on_escape();
}

void Frm_5362::watch_value(QLineEdit* field, v5362::Field which,
                           qint32 LimitDialogContext::*value) {
    EntryField::watch(field, [this, field, which, value] {
        check_value(field, which, value);
    })->empty_on_escape();
}

// Checks one end of the span against the other. The whole span is taken over from the result,
// since the units of both ends are computed together.
void Frm_5362::check_span(QLineEdit* field, v5362::Field which) {
    const v5362::SpanCheck c = v5362::check_span(which, field->text(), m_span, m_amplifier);
    m_span = c.span;
    // Without a number there are no new entries to show, so just this field gets the text the
    // check returned. Otherwise both fields are rewritten from the span stored above: an accepted
    // 12 comes back as 12.0.
    if (c.field.outcome == NumberCheck::Outcome::NotANumber) {
        field->setText(c.field.text);
    } else {
        Txt_Eingang_unten->setText(shown(m_span.entry4mA));
        Txt_Eingang_oben->setText(shown(m_span.entry20mA));
    }
    // Comes last, so the fields already show the result when the user is told about it.
    tell_span_check(c, which, m_amplifier);
}

void Frm_5362::check_value(QLineEdit* field, v5362::Field which,
                           qint32 LimitDialogContext::*value) {
    const v5362::ValueCheck c = v5362::check_value(which, field->text(), m_amplifier);
    // Text and units are taken over whatever the outcome. v5362::check_value() must therefore
    // return a matching pair for a refused entry too, or the field and the value transferred later
    // would differ.
    field->setText(c.field.text);
    shared().limits.*value = c.units;
    tell_number_check(c.field, entry_rule(which, m_amplifier));
}

// --- Transfer -------------------------------------------------------------------

void Frm_5362::transfer() {
    const auto busy = m_busy.enter();
    // Repeats the rule behind the disabled button, so the transfer itself does not depend on how
    // it was started.
    if (!busy || !m_loadComplete)
        return;
    v5362::set_limit_word_numbers();
    const LimitDialogContext& c = shared().limits;
    qint32& flags = shared().instrument.g_config_word;
    ProgramRun run;
    // The flags word is read again because another instrument may have been connected since the
    // load. Its amplifier is compared with the one that gave the shown values their unit.
    if (run.read(c.g_limit_addr_flags, 0)) {
        // Values shown in one amplifier's unit mean something else in the
        // other's: they are never written there.
        const v5362::Amplifier fitted = v5362::amplifier_of(shared().link.g_reply_value);
        run.step_own_box([&] { return fitted.current == m_amplifier.current; },
                         lang("Das angeschlossene Instrument hat einen anderen Eingangsverstärker. "
                              "Bitte 'Neues V5362 verbinden' wählen und neu versuchen!",
                              "The instrument has a different input amplifier. Please select "
                              "'Connect new V5362' and retry!"),
                         lang("Falscher Eingangsverstärker!", "Wrong input amplifier!"));
    }
    run.unlock();
    // flags refers to the shared g_config_word. The test leaves that word unchanged when the read,
    // the amplifier check or the unlocking has failed.
    if (run.ok())
        flags =
            flags_to_write(flags, m_amplifier, Chk_RelGW1->isChecked(), Chk_RelGW2->isChecked());
    // The writes stand without tests of their own and rely on the run to skip them once a step has
    // failed. The values are already in instrument units.
    run.write(c.g_limit_addr_flags, flags);
    run.write(v5362::word::kOutput4mA, m_span.units4mA);
    run.write(v5362::word::kOutput20mA, m_span.units20mA);
    run.write(c.g_limit_addr1, c.g_limit1);
    run.write(c.g_limit_addr2, c.g_limit2);
    run.write(c.g_limit_addr_hyst1, c.g_limit_hyst1);
    run.write(c.g_limit_addr_hyst2, c.g_limit_hyst2);
    run.lock();
    run.finish(lang("Werte programmiert !", "Values programmed !"),
               lang("Programmieren", "Programming"));
}

// --- Leaving and hidden keys --------------------------------------------------

void Frm_5362::leave() {
    const auto busy = m_busy.enter();
    // While a load or a transfer holds the flag the exit does nothing, so the closing command
    // cannot fall into the middle of it.
    if (!busy)
        return;
    // Ends the change that the instrument menu opened; the window closes
    // whatever the instrument answers.
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}

bool Frm_5362::key(char letter) {
    if (letter == 'I') {
        if (ask_service_password())
            window_registry().show_modal_or_explain(QStringLiteral("Frm_5362Initialisieren"), this);
        return true;
    }
    if (letter == 'F') {
        window_registry().show_modal_or_explain(QStringLiteral("Frm_5362Feinabgleich"), this);
        return true;
    }
    return false;
}
