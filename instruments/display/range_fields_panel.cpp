/*
 * Builds the widgets the range windows have in common and keeps them in step with the range model.
 * The add_ methods create the widgets and have to run before the layout methods, on_choices() and
 * watch_fields(), which use the pointers they leave behind. Entries and clicks go to callbacks the
 * window supplies; check_field() tests an entry and renews the caption, while fields_checked()
 * looks at the results of those tests. The speed bar writes the shared filter itself. A free
 * function at the end closes a range window in the right order.
 */
#include "instruments/display/range_fields_panel.h"

#include "common/busy_flag.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "common/status_line.h"
#include "instruments/display/display_values.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/poll_timer.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace {

// The decimal options by their number of decimals.
struct DecimalsOption {
    const char* name;
    const char* caption;
};
// m_look.decimals is used as an index into this table, so it may be 4 at most.
constexpr DecimalsOption kDecimalsOptions[] = {{"Opt_1000", "XXXX"},
                                               {"Opt_100P0", "XXX . X"},
                                               {"Opt_10P00", "XX . XX"},
                                               {"Opt_1P000", "X . XXX"},
                                               {"Opt_1P0000", "X . XXXX"}};

// A row of widgets, each with its stretch factor.
QHBoxLayout* row_of(std::initializer_list<std::pair<QWidget*, int>> widgets) {
    // Made without a parent; the layout it is added to becomes its owner.
    auto* row = new QHBoxLayout;
    for (const auto& [widget, stretch] : widgets)
        row->addWidget(widget, stretch);
    return row;
}

} // namespace

RangeFieldsPanel::RangeFieldsPanel(Controls* ui, RangeFieldsLook look)
    : ui(ui), m_look(std::move(look)) {}

void RangeFieldsPanel::add_range_fields() {
    Lbl_Eingang = ui->label(Controls::element(QStringLiteral("Lbl_Eingang"), 0),
                            {"Eingangssignal:", "Input signal:"});
    Lbl_Ausgang = ui->label(QStringLiteral("Lbl_Ausgang"), {"LED Anzeige:", "LED display:"});
    // range_grid() relies on this order: fields 0 and 1 go into the input row, 2 and 3 into the
    // output row.
    const char* const names[] = {"Txt_WertUE", "Txt_WertOE", "Txt_WertUA", "Txt_WertOA"};
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = ui->field(QString::fromLatin1(names[i]));
        m_fields[i]->setAlignment(Qt::AlignRight);
        m_fields[i]->setMaximumWidth(m_look.fieldWidth);
    }
    Lbl_Anzeige = ui->label(QStringLiteral("Lbl_Anzeige"));
}

void RangeFieldsPanel::add_options() {
    Fra_Einheit = ui->frame(QStringLiteral("Fra_Einheit"));
    Opt_V = ui->option(QStringLiteral("Opt_V"), "V");
    Opt_mA = ui->option(QStringLiteral("Opt_mA"), "mA");
    Opt_temp = ui->option(QStringLiteral("Opt_temp"), "°C");
    Opt_Hz = ui->option(QStringLiteral("Opt_Hz"), "Hz");
    if (m_look.kindsInGrid) {
        auto* kinds = new QGridLayout(Fra_Einheit);
        kinds->addWidget(Opt_V, 0, 0);
        kinds->addWidget(Opt_mA, 1, 0);
        kinds->addWidget(Opt_temp, 0, 1);
        kinds->addWidget(Opt_Hz, 1, 1);
    } else {
        auto* kinds = new QVBoxLayout(Fra_Einheit);
        for (QRadioButton* o : {Opt_V, Opt_mA, Opt_temp, Opt_Hz})
            kinds->addWidget(o);
    }
    for (QRadioButton* o : {Opt_V, Opt_mA, Opt_temp, Opt_Hz})
        o->setAutoExclusive(false); // the rules select and clear the options themselves

    // The most decimals first, two a row.
    Fra_DP = ui->frame(QStringLiteral("Fra_DP"), {"Dezimalpunkt", "Decimal place"});
    auto* points = new QGridLayout(Fra_DP);
    // The row is place / 2 and the column place % 2: with four decimals the options stand as 4 and
    // 3, then 2 and 1, then 0 alone.
    for (int d = m_look.decimals, place = 0; d >= 0; --d, ++place) {
        QRadioButton* o = m_decimals[d] =
            ui->option(QString::fromLatin1(kDecimalsOptions[d].name), kDecimalsOptions[d].caption);
        o->setAutoExclusive(false);
        points->addWidget(o, place / 2, place % 2);
    }
}

void RangeFieldsPanel::add_rows() {
    const RangeFieldsLook::SpeedNames& names = m_look.speed;
    speedLabel = ui->label(QString::fromLatin1(names.label), m_look.speedCaption);
    m_fast = ui->label(QString::fromLatin1(names.fast), {"schnell", "fast"});
    m_slow = ui->label(QString::fromLatin1(names.slow), {"langsam", "slow"});
    speedBar = ui->scroll(QString::fromLatin1(names.bar));
    // Seven positions, for the seven powers of two from 1 to 64.
    speedBar->setRange(0, 6);
    speedBar->setPageStep(1);
    speedBar->setValue(m_look.speedBarStart);
    speedBar->setMinimumWidth(m_look.speedBarWidth);
    // Connected only after setValue(), so that building the window does not replace the shared
    // filter with the bar's start position.
    QObject::connect(speedBar, &QScrollBar::valueChanged, speedBar, [](int position) {
        shared().instrument.g_display_filter = filter_of_position(position);
    });

    Lbl_Bereichsanzeige =
        ui->label(QStringLiteral("Lbl_Bereichsanzeige"), {"Aktueller Bereich:", "Actual range:"});
    Txt_Bereichsanzeige = ui->field(QStringLiteral("Txt_Bereichsanzeige"));
    Txt_Bereichsanzeige->setReadOnly(true);

    Lbl_Aktuelle_Anzeige =
        ui->label(QStringLiteral("Lbl_Aktuelle_Anzeige"), m_look.measuredCaption);
    Txt_Messwert = ui->field(QStringLiteral("Txt_Messwert"));
    Txt_Messwert->setReadOnly(true);
    Txt_Messwert->setAlignment(Qt::AlignRight);
    Txt_Messwert->setMaximumWidth(m_look.measuredWidth);
    Shp_TX_RX = ui->make<StatusLamp>(QStringLiteral("Shp_TX_RX"));
}

// Listens to clicked, which setChecked() does not emit, so show_kind() and select_decimals() can
// set the options without calling back into the window. Opt_temp gets no handler here. The window
// is the context object, so the connections end with it.
void RangeFieldsPanel::on_choices(QObject* window, const std::function<void(InputKind)>& kindChosen,
                                  const std::function<void(int)>& decimalsChosen) {
    const std::pair<QRadioButton*, InputKind> kinds[] = {
        {Opt_V, InputKind::Voltage}, {Opt_mA, InputKind::Current}, {Opt_Hz, InputKind::Frequency}};
    for (const auto& [option, kind] : kinds)
        QObject::connect(option, &QRadioButton::clicked, window,
                         [kindChosen, kind] { kindChosen(kind); });
    for (int d = 0; d <= m_look.decimals; ++d)
        QObject::connect(m_decimals[d], &QRadioButton::clicked, window,
                         [decimalsChosen, d] { decimalsChosen(d); });
}

// Each watcher holds its own copy of check, so the caller may pass a temporary.
void RangeFieldsPanel::watch_fields(const std::function<void(RangeField)>& check) {
    for (const RangeField f : kRangeFields)
        EntryField::watch(field(f), [check, f] { check(f); });
}

// Tests one field with the panel's rules. A given invalid text takes the place of the standard one
// for this field. The caption is renewed only when the check returns true; otherwise the status
// line stays as the check left it.
void RangeFieldsPanel::check_field(RangeField which, const TextPair* invalid) {
    const bool input = is_input(which);
    // A temperature range has no input ends to check.
    if (input && range.kind == InputKind::Temperature)
        return;
    const RangeFieldTexts& texts = range_field_texts();
    const int i = index_of(which);
    if (check_range_field(field(which), value(which), input, rules,
                          invalid ? *invalid : texts.invalid[i], texts.adjusted[i],
                          Txt_Bereichsanzeige))
        show_caption();
}

// Stops at the first invalid field with one message and the focus on that field. It goes by the
// valid marks and does not read the texts again, so what was typed has to have passed through
// check_field() before. An empty function means the standard texts.
bool RangeFieldsPanel::fields_checked(const std::function<TextPair(RangeField)>& invalid) {
    for (const RangeField f : kRangeFields) {
        if (value(f).valid)
            continue;
        const TextPair text = invalid ? invalid(f) : range_field_texts().invalid[index_of(f)];
        prompts().message(lang(text), shared().texts.g_invalid_title, PromptIcon::Critical);
        field(f)->setFocus();
        return false;
    }
    return true;
}

// Puts the stored texts back into the fields, over whatever was typed there.
void RangeFieldsPanel::show_fields() {
    for (const RangeField f : kRangeFields)
        field(f)->setText(value(f).text);
}

void RangeFieldsPanel::enable_fields(bool on) {
    for (QLineEdit* f : m_fields)
        f->setEnabled(on);
}

void RangeFieldsPanel::show_status(const QString& text) {
    show_line(Txt_Bereichsanzeige, text);
}

// The text is built into range.caption from the current range, so a change to the range has to be
// made before this call.
void RangeFieldsPanel::show_caption() {
    build_range_text(range, shared().options.g_language);
    show_status(range.caption);
}

// With auto-exclusion off, each option has to be set or cleared by hand. Opt_temp is cleared
// whatever the kind, so a temperature leaves all four unchecked.
void RangeFieldsPanel::show_kind(InputKind kind) {
    Opt_V->setChecked(kind == InputKind::Voltage);
    Opt_mA->setChecked(kind == InputKind::Current);
    Opt_Hz->setChecked(kind == InputKind::Frequency);
    Opt_temp->setChecked(false);
}

// Changes the options and the range together, so that the caption built next uses the decimals
// shown. It does not renew the caption itself.
void RangeFieldsPanel::select_decimals(int decimals) {
    for (int d = 0; d <= m_look.decimals; ++d)
        m_decimals[d]->setChecked(d == decimals);
    range.decimals = decimals;
}

void RangeFieldsPanel::set_filter(qint32 filter) {
    // Snaps the value to a position the bar has: 12 ends up as 16 in the shared filter too.
    const int position = filter_position(filter);
    speedBar->setValue(position);
    // The bar and the filter agree even when the bar did not move.
    shared().instrument.g_display_filter = filter_of_position(position);
}

PollTimer* RangeFieldsPanel::make_poll(QWidget* window, int ms, BusyFlag* busy,
                                       std::function<void()> tick) {
    auto* poll = new PollTimer(window, QStringLiteral("Tmr_Messwert"), ms, std::move(tick));
    // Passed as a pointer, so the flag has to live as long as the timer uses it.
    poll->set_busy_flag(busy);
    poll->set_follows_poll_enabled(true);
    return poll;
}

// Although const, each call creates new labels and a new grid, so a window calls it once.
QGridLayout* RangeFieldsPanel::range_grid() const {
    const auto bis = [this](int element) {
        return ui->label(Controls::element(QStringLiteral("Lbl_Bis"), element), {"bis", "to"});
    };
    auto* grid = new QGridLayout;
    grid->addWidget(Lbl_Eingang, 0, 0, 1, 3);
    grid->addWidget(m_fields[0], 1, 0);
    grid->addWidget(bis(m_look.inputBisElement), 1, 1, Qt::AlignCenter);
    grid->addWidget(m_fields[1], 1, 2);
    grid->addWidget(Lbl_Ausgang, 2, 0, 1, 3);
    grid->addWidget(m_fields[2], 3, 0);
    // The element numbers of the two labels add up to 3: with 1 on the input row this one is 2,
    // and the other way round.
    grid->addWidget(bis(3 - m_look.inputBisElement), 3, 1, Qt::AlignCenter);
    grid->addWidget(m_fields[3], 3, 2);
    grid->addWidget(Lbl_Anzeige, 4, 0, 1, 3);
    // The empty fourth column takes the spare width and keeps the fields together on the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

QHBoxLayout* RangeFieldsPanel::frames_row() const {
    return row_of({{Fra_Einheit, 0}, {Fra_DP, 0}});
}

QHBoxLayout* RangeFieldsPanel::speed_row() const {
    // Only the bar has a stretch factor, so it takes the width the two labels leave.
    return row_of({{m_fast, 0}, {speedBar, 1}, {m_slow, 0}});
}

QHBoxLayout* RangeFieldsPanel::status_row() const {
    return row_of({{Lbl_Bereichsanzeige, 0}, {Txt_Bereichsanzeige, 1}});
}

QHBoxLayout* RangeFieldsPanel::measured_row() const {
    return row_of({{Lbl_Aktuelle_Anzeige, 0}, {Txt_Messwert, 0}, {Shp_TX_RX, 0}});
}

// The measured row comes from the caller, who can add to it first. The stretch below it pushes the
// buttons to the bottom.
void RangeFieldsPanel::add_lower_rows(QVBoxLayout* column, QHBoxLayout* measured,
                                      QLayout* buttons) const {
    column->addLayout(status_row());
    column->addLayout(measured);
    column->addStretch();
    column->addLayout(buttons);
}

// While another action holds the busy flag the window stays open. Polling is switched off and the
// timer stopped before "T7" goes out, so that no poll follows it. The result of "T7" is not looked
// at: the window closes even when the instrument no longer answers.
void leave_range_window(QDialog* window, BusyFlag& busy, PollTimer* poll) {
    const auto run = busy.enter();
    if (!run)
        return;
    shared().instrument.g_poll_enabled = false;
    poll->stop();
    link().send_command(QStringLiteral("T7"), 0, 0);
    window->accept();
}
