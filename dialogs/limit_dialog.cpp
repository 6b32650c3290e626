/*
 * Builds the limit-contact window and moves values between its widgets and the shared state. The
 * constructor creates the widgets first, then load() fills them and attaches the entry checks.
 * Checked entries and bar movements go straight into shared().limits, while the checkboxes are
 * read when program() runs. program() therefore sends what the context holds, not the texts in the
 * fields. program() and leave() share one busy flag, so neither starts while the other is under
 * way.
 */
#include "dialogs/limit_dialog.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/twips.h"
#include "dialogs/display_dialog_words.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Has to agree with the longest time in limit_rules.cpp: response_time_position() returns at most
// 6, and response_time_at() shifts 1 by the bar position.
constexpr int kLastBarPosition = 6; // 2^6 = 64

// How the messages of one entry field name it: `quoted` as the invalid-entry
// message quotes the field, `subject` opening the out-of-range messages, and
// the German pronoun that refers back to that subject.
struct LimitFieldName {
    TextPair quoted;
    TextPair subject;
    const char* pronoun;
};

// Appends the field number `n` to each name, so kLimitName with 1 opens its German messages with
// "Der Grenzwert 1". The interval's numbers are not known here; limit_rule() and hysteresis_rule()
// add them from the scale.
LimitFieldTexts field_texts(const LimitFieldName& name, int n) {
    const auto numbered = [n](const QString& words) {
        return words + QLatin1Char(' ') + QString::number(n);
    };
    const QString quotedDe = numbered(name.quoted.de);
    const QString quotedEn = numbered(name.quoted.en);
    const QString subjectDe = numbered(name.subject.de);
    const QString subjectEn = numbered(name.subject.en);
    LimitFieldTexts t;
    // Just the opening of the sentence. The lower number, the joiner, the upper number and the end
    // are appended without separators, so the blanks at the edges of these pieces must stay.
    t.invalid = caption(
        QStringLiteral("Die Eingabe im Feld '%1' ist ungültig, nur Zahlen zwischen ").arg(quotedDe),
        QStringLiteral("The input value in field '%1' is invalid, only values between ")
            .arg(quotedEn));
    t.joiner = caption(QStringLiteral(" und "), QStringLiteral(" and "));
    t.end = caption(QStringLiteral(" sind möglich"), QStringLiteral(" are possible"));
    // The German sentence refers back to its subject and takes three inserts, the English one two;
    // a changed text has to keep its place markers in step with the arguments.
    const auto outside = [&](const char* sideDe, const char* sideEn) {
        return caption(
            QStringLiteral("%1 liegt ausserhalb der %2 Grenze, %3 wird angepasst")
                .arg(subjectDe, QString::fromUtf8(sideDe), QString::fromUtf8(name.pronoun)),
            QStringLiteral("%1 is out of range from the %2 limit, it will be corrected")
                .arg(subjectEn, QString::fromUtf8(sideEn)));
    };
    t.below = outside("unteren", "lower");
    t.above = outside("oberen", "upper");
    t.invalidTitle = shared().texts.g_invalid_title;
    t.adjustTitle = shared().texts.g_adjust_title;
    return t;
}

const LimitFieldName kLimitName{
    {"Grenzwert", "limit contact"}, {"Der Grenzwert", "The limit contact"}, "er"};
const LimitFieldName kHysteresisName{
    {"Hysterese", "Hysterese"}, {"Die Hysterese", "The Hysteresis"}, "sie"};

// Ties an entry field to one member of the context. The pointer to member lets the same callback
// serve the limits and the hystereses, and stored_parts() narrows the checked 64-bit parts to the
// member's 32 bits.
void watch_parts(QLineEdit* field, const NumberRule& rule, qint32 LimitDialogContext::*value) {
    watch_number(field, rule,
                 [value](const NumberCheck& c) { shared().limits.*value = stored_parts(c); });
}

} // namespace

// The widget pointers have no initial value and are set by the build functions, so load(), which
// uses nearly all of them, has to come last.
LimitDialog::LimitDialog(QWidget* owner, LimitWords words)
    : QDialog(owner), m_words(words), ui(new Controls(this)) {
    const bool wide = words == LimitWords::Bits32;
    ui->name_window(wide ? QStringLiteral("Frm_Grenzwerte32") : QStringLiteral("Frm_Grenzwerte"),
                    {"Einstellen der Grenzwerte", "Adjust the limit contacts"});

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(build_bounds());
    layout->addSpacing(6);
    layout->addLayout(build_fields());
    layout->addSpacing(6);
    layout->addLayout(build_response_bar());
    layout->addStretch();
    layout->addLayout(build_buttons());

    ui->place(900, {5580, 3630});
    load();
}

// "The limit contacts must be between <low> and <high>."
QLayout* LimitDialog::build_bounds() {
    QLabel* Lbl_1 = ui->label(QStringLiteral("Lbl_1"), {"Die Grenzwerte müssen zwischen ",
                                                        "The limit contacts must be between "});
    // The two bounds are members because load() writes their numbers later; the words around them
    // are fixed and stay local.
    Lbl_Limitunten = ui->label(QStringLiteral("Lbl_Limitunten"));
    QLabel* Lbl_2 = ui->label(QStringLiteral("Lbl_2"), {"und", "and"});
    Lbl_Limitoben = ui->label(QStringLiteral("Lbl_Limitoben"));
    QLabel* Lbl_3 = ui->label(QStringLiteral("Lbl_3"), {"liegen.", ""});
    for (QLabel* bound : {Lbl_Limitunten, Lbl_Limitoben}) {
        in_bold(bound)->setAlignment(Qt::AlignCenter);
    }

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(Lbl_1);
    sentence->addWidget(Lbl_Limitunten);
    sentence->addWidget(Lbl_2);
    sentence->addWidget(Lbl_Limitoben);
    sentence->addWidget(Lbl_3);
    sentence->addStretch();
    return sentence;
}

// The two limits and hystereses, each beside its inversion.
QLayout* LimitDialog::build_fields() {
    QLabel* Lbl_4 = ui->label(QStringLiteral("Lbl_4"), {"Grenzwert 1", "Limit contact 1"});
    QLabel* Lbl_6 =
        ui->label(QStringLiteral("Lbl_6"), {"Hysterese Grenzwert 1", "Hysteresis limit contact 1"});
    QLabel* Lbl_5 = ui->label(QStringLiteral("Lbl_5"), {"Grenzwert 2", "Limit contact 2"});
    QLabel* lbl_7 =
        ui->label(QStringLiteral("lbl_7"), {"Hysterese Grenzwert 2", "Hysteresis limit contact 2"});
    Txt_Gw1 = ui->field(QStringLiteral("Txt_Gw1"));
    Txt_Hy1 = ui->field(QStringLiteral("Txt_Hy1"));
    Txt_Gw2 = ui->field(QStringLiteral("Txt_Gw2"));
    Txt_Hy2 = ui->field(QStringLiteral("Txt_Hy2"));
    Chk_RelGW1 = ui->check(QStringLiteral("Chk_RelGW1"), {"Relais 1 invers", "Relais 1 inverted"});
    Chk_LedGW1 = ui->check(QStringLiteral("Chk_LedGW1"), {"LED 1 invers", "LED 1 inverted"});
    Chk_LedGW2 = ui->check(QStringLiteral("Chk_LedGW2"), {"LED 2 invers", "LED 2 inverted"});
    Chk_RelGW2 = ui->check(QStringLiteral("Chk_RelGW2"), {"Relais 2 invers", "Relais 2 inverted"});

    auto* fields = new QGridLayout;
    // A shared row is layout only: a checkbox has no effect on the field beside it. Contact 1
    // lists its relay before its LED, contact 2 the other way round; ticked() goes by the named
    // members, so rows can be rearranged without changing what is written.
    const QList<std::tuple<QLabel*, QLineEdit*, QCheckBox*>> rows = {
        {Lbl_4, Txt_Gw1, Chk_RelGW1},
        {Lbl_6, Txt_Hy1, Chk_LedGW1},
        {Lbl_5, Txt_Gw2, Chk_LedGW2},
        {lbl_7, Txt_Hy2, Chk_RelGW2},
    };
    for (int r = 0; r < rows.size(); ++r) {
        const auto& [label, field, check] = rows[r];
        field->setMaximumWidth(twips_to_px(1500));
        fields->addWidget(label, r, 0);
        fields->addWidget(field, r, 1);
        fields->addWidget(check, r, 2);
    }
    fields->setColumnMinimumWidth(1, twips_to_px(1200));
    // The empty fourth column takes the spare width, which keeps labels, fields and checkboxes
    // together on the left.
    fields->setColumnStretch(3, 1);
    return fields;
}

// The response time of the contacts, from fast to slow.
QLayout* LimitDialog::build_response_bar() {
    Label1 = ui->label(QStringLiteral("Label1"),
                       {"Reaktionszeit der Kontakte", "Response time contacts"});
    Label2 = ui->label(QStringLiteral("Label2"), {"schnell", "fast"});
    Label3 = ui->label(QStringLiteral("Label3"), {"langsam", "slow"});
    Scr_Geschwindigkeit = ui->scroll(QStringLiteral("Scr_Geschwindigkeit"));
    // A position p stands for the time 2^p, so one step doubles or halves the time: position 2 is
    // 4, position 3 is 8.
    Scr_Geschwindigkeit->setRange(0, kLastBarPosition);
    Scr_Geschwindigkeit->setSingleStep(1);
    Scr_Geschwindigkeit->setPageStep(1);

    auto* ends = new QHBoxLayout;
    ends->addWidget(Label2);
    ends->addStretch();
    ends->addWidget(Label3);
    auto* bar = new QVBoxLayout;
    bar->addWidget(Label1, 0, Qt::AlignHCenter);
    bar->addLayout(ends);
    bar->addWidget(Scr_Geschwindigkeit);
    // Stores the time as soon as the bar moves, before anything is programmed. It also runs when
    // load() changes the position.
    connect(Scr_Geschwindigkeit, &QScrollBar::valueChanged, this, [](int position) {
        shared().limits.g_contact_response_time = response_time_at(position);
    });
    return bar;
}

QLayout* LimitDialog::build_buttons() {
    QPushButton* But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    QPushButton* But_Programm =
        ui->button(QStringLiteral("But_Programm"),
                   {"Grenzwerte &programmieren", "&Program the limit contacts"});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_Beenden);
    buttons->addStretch();
    buttons->addWidget(But_Programm);
    connect(But_Programm, &QPushButton::clicked, this, &LimitDialog::program);
    connect(But_Beenden, &QPushButton::clicked, this, &LimitDialog::leave);
    return buttons;
}

// Copies the context into the widgets. m_scale has to be complete before the first shown() and
// before the rules are built, since both take their decimals from it.
void LimitDialog::load() {
    LimitDialogContext& c = shared().limits;
    const InstrumentState& instrument = shared().instrument;

    const bool bar = shows_response_time(m_words, c.g_device_type, instrument.g_firmware_version);
    // The bar and its three labels appear or vanish together; the casts give the list one common
    // element type.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Scr_Geschwindigkeit)})
        w->setVisible(bar);
    // Only an offered bar rounds the stored time. Where it is hidden the context keeps its value,
    // and write_response_time() sends that value unrounded to a 32-bit instrument.
    if (bar) {
        const int position = response_time_position(c.g_contact_response_time);
        Scr_Geschwindigkeit->setValue(position);
        // Brings the context in line with the bar even if the user never moves it: a stored 48
        // goes to position 6 and becomes 64, a stored 0 counts as 4 and becomes 4.
        c.g_contact_response_time = response_time_at(position);
    }

    // The context holds whole display parts; the decimals only place the point. With two decimals,
    // an upper end of 1400 parts stands for 14.00.
    m_scale.decimals = limit_decimals(m_words, c.g_device_type, instrument.g_config_word,
                                      c.g_option_word, c.g_limit_millivolts);
    m_scale.lower = c.g_limit_lower;
    m_scale.upper = c.g_limit_upper;
    Lbl_Limitunten->setText(m_scale.shown(c.g_limit_lower));
    Lbl_Limitoben->setText(m_scale.shown(c.g_limit_upper));
    Txt_Gw1->setText(m_scale.shown(c.g_limit1));
    Txt_Gw2->setText(m_scale.shown(c.g_limit2));
    Txt_Hy1->setText(m_scale.shown(c.g_limit_hyst1));
    Txt_Hy2->setText(m_scale.shown(c.g_limit_hyst2));
    // Locked hystereses are shown but cannot be edited, and write_limits() leaves them out under
    // the same flag; the two conditions belong together.
    Txt_Hy1->setEnabled(!c.g_hysteresis_locked);
    Txt_Hy2->setEnabled(!c.g_hysteresis_locked);

    const ContactInversion inverted = contact_inversion(instrument.g_config_word);
    Chk_LedGW1->setChecked(inverted.led1);
    Chk_LedGW2->setChecked(inverted.led2);
    Chk_RelGW1->setChecked(inverted.relay1);
    Chk_RelGW2->setChecked(inverted.relay2);

    // The checks are attached after the texts are set, so filling the fields above does not set
    // them off. Each rule is built from m_scale as it stands now; a later change of the scale
    // would not reach it.
    watch_parts(Txt_Gw1, limit_rule(m_scale, field_texts(kLimitName, 1)),
                &LimitDialogContext::g_limit1);
    watch_parts(Txt_Gw2, limit_rule(m_scale, field_texts(kLimitName, 2)),
                &LimitDialogContext::g_limit2);
    watch_parts(Txt_Hy1, hysteresis_rule(m_scale, field_texts(kHysteresisName, 1)),
                &LimitDialogContext::g_limit_hyst1);
    watch_parts(Txt_Hy2, hysteresis_rule(m_scale, field_texts(kHysteresisName, 2)),
                &LimitDialogContext::g_limit_hyst2);
}

// The values are matched by position to led1, led2, relay1, relay2. All four are bool, so a
// swapped pair would still compile and invert the wrong contact.
ContactInversion LimitDialog::ticked() const {
    return {Chk_LedGW1->isChecked(), Chk_LedGW2->isChecked(), Chk_RelGW1->isChecked(),
            Chk_RelGW2->isChecked()};
}

// On a 16-bit instrument this repeats the test that decides whether the bar is visible, so a time
// the user was not offered is not written.
void LimitDialog::write_response_time(ProgramRun& run) {
    const LimitDialogContext& c = shared().limits;
    // Every 32-bit instrument takes it, whether the bar was offered or not; a
    // 16-bit one only where the bar is offered.
    const bool wide = m_words == LimitWords::Bits32;
    if (!wide &&
        !shows_response_time(m_words, c.g_device_type, shared().instrument.g_firmware_version))
        return;
    run.write(c.g_contact_response_time_addr, c.g_contact_response_time);
    // The 16-bit 5281 also gets its filter word, unchanged from the shared state. The early return
    // above means this happens only with firmware that has the response time.
    if (!wide && c.g_device_type == 5281)
        run.write(display_words::kFilter, shared().instrument.g_display_filter);
}

// Writes the limits and, unless locked, the hystereses to the addresses from the context. The word
// width decides the write call here, whereas the response time and the flags word use write() for
// both widths.
void LimitDialog::write_limits(ProgramRun& run) {
    const LimitDialogContext& c = shared().limits;
    const auto put = [&run, this](int address, qint32 value) {
        if (m_words == LimitWords::Bits32)
            run.write_long(address, value);
        else
            run.write(address, value);
    };
    put(c.g_limit_addr1, c.g_limit1);
    put(c.g_limit_addr2, c.g_limit2);
    if (!c.g_hysteresis_locked) {
        put(c.g_limit_addr_hyst1, c.g_limit_hyst1);
        put(c.g_limit_addr_hyst2, c.g_limit_hyst2);
    }
}

// Runs one change session: response time, flags word, then the limits, all between unlock() and
// lock(). finish() comes after the session is closed and receives the success text.
void LimitDialog::program() {
    // The guard needs a name: it holds the flag until the function returns. A click arriving
    // during the run gets an empty guard and is dropped.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    InstrumentState& instrument = shared().instrument;
    ProgramRun run;
    run.unlock();
    write_response_time(run);
    // The copy takes the user's choice even when the run stops: it is what was
    // to be written, and the opener may write the flags word again itself.
    instrument.g_config_word = with_contact_inversion(instrument.g_config_word, ticked());
    // Sends the copy just updated, so the instrument is given the same word that the shared state
    // now holds, including the bits this dialog does not touch.
    run.write(shared().limits.g_limit_addr_flags, instrument.g_config_word);
    write_limits(run);
    run.lock();
    run.finish(caption(QStringLiteral("Grenzwerte programmiert !"),
                       QStringLiteral("Limit contacts programmed !")),
               caption(QStringLiteral("Programmieren"), QStringLiteral("Programming")));
}

// Sends "T7" whether or not anything was programmed and turns polling back on only after that.
// Leaving does not undo edits: checked entries stay in shared().limits, while checkbox changes
// that were not programmed are lost with the dialog.
void LimitDialog::leave() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    link().send_command(QStringLiteral("T7"), 0, 0);
    shared().instrument.g_poll_enabled = true;
    accept();
}
