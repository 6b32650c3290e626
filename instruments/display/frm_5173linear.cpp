#include "instruments/display/frm_5173linear.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "instruments/display/display_values.h"
#include "instruments/display/display_words_5173.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/poll_timer.h"
#include "link/word_read.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>

namespace w = display_words_5173;

namespace {

// The bar's design position: filter 8.
constexpr int kDesignFilterPosition = 3;

// The captions of the decimal options with a four- and a five-digit display.
struct DecimalsCaption {
    const char* fourDigit;
    const char* fiveDigit;
};
constexpr DecimalsCaption kDecimalsCaptions[] = {
    {"XXXX", "XXXXX"},       // 0 decimals
    {"XXX . X", "XXXX . X"}, // 1
    {"XX . XX", "XXX . XX"}, // 2
    {"X . XXX", "XX . XXX"}, // 3
    {"X . XXXX", "X . XXXX"} // 4, five digits only
};

// What the display fields accept.
const TextPair kPartsFourDigit{"(-2000 bis 10000 Teile möglich)",
                               "(-2000 to 10000 parts possible)"};
const TextPair kPartsFiveDigit{"(-20000 bis 100000 Teile möglich)",
                               "(-20000 to 100000 parts possible)"};

} // namespace

Frm_5173Linear::Frm_5173Linear(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    load();
}

void Frm_5173Linear::build() {
    ui->name_window(QStringLiteral("Frm_5173Linear"), {"Programmieren eines Linearbereiches",
                                                       "Programming of a linear measuring range"});

    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    const ConfigurationItems items = configuration_items(ui, file, QStringLiteral("Mnu_"));
    Mnu_Tabelleoeffnen = items.open;
    Mnu_Tabellespeichern = items.save;
    file->addSeparator();
    QAction* Mnu_beenden = ui->action(file, QStringLiteral("Mnu_beenden"), {"&Beenden", "E&xit"});
    connect(Mnu_Tabelleoeffnen, &QAction::triggered, this, &Frm_5173Linear::load_configuration);
    connect(Mnu_Tabellespeichern, &QAction::triggered, this, &Frm_5173Linear::save_configuration);
    connect(Mnu_beenden, &QAction::triggered, this, &Frm_5173Linear::leave);

    // Range fields.
    auto* Lbl_Eingang = ui->label(Controls::element(QStringLiteral("Lbl_Eingang"), 0),
                                  {"Eingangssignal:", "Input signal:"});
    auto* Lbl_Ausgang = ui->label(QStringLiteral("Lbl_Ausgang"), {"LED Anzeige:", "LED display:"});
    Txt_WertUE = ui->field(QStringLiteral("Txt_WertUE"));
    Txt_WertOE = ui->field(QStringLiteral("Txt_WertOE"));
    Txt_WertUA = ui->field(QStringLiteral("Txt_WertUA"));
    Txt_WertOA = ui->field(QStringLiteral("Txt_WertOA"));
    for (QLineEdit* f : {Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA}) {
        f->setAlignment(Qt::AlignRight);
        f->setMaximumWidth(90);
    }
    Lbl_Anzeige = ui->label(QStringLiteral("Lbl_Anzeige"));
    // Wide enough for each of its texts, so that the fields stay in place.
    int widest = 0;
    for (const TextPair& t : {kPartsFourDigit, kPartsFiveDigit})
        for (const QString& text : {t.de, t.en})
            widest = std::max(widest, Lbl_Anzeige->fontMetrics().horizontalAdvance(text));
    Lbl_Anzeige->setMinimumWidth(widest);
    Chk_5digit = ui->check(QStringLiteral("Chk_5digit"), {"5 Stellen Anzeige", "5 digit Display"});

    // Input kind: temperature and frequency are shown when the instrument
    // holds them, never chosen here.
    auto* Fra_Einheit = ui->frame(QStringLiteral("Fra_Einheit"));
    Opt_V = ui->option(QStringLiteral("Opt_V"), "V");
    Opt_mA = ui->option(QStringLiteral("Opt_mA"), "mA");
    Opt_temp = ui->option(QStringLiteral("Opt_temp"), "°C");
    Opt_Hz = ui->option(QStringLiteral("Opt_Hz"), "Hz");
    auto* kinds = new QGridLayout(Fra_Einheit);
    kinds->addWidget(Opt_V, 0, 0);
    kinds->addWidget(Opt_mA, 1, 0);
    kinds->addWidget(Opt_temp, 0, 1);
    kinds->addWidget(Opt_Hz, 1, 1);
    for (QRadioButton* o : {Opt_V, Opt_mA, Opt_temp, Opt_Hz})
        o->setAutoExclusive(false); // the rules select and clear the options themselves
    Opt_temp->setEnabled(false);
    Opt_Hz->setEnabled(false);

    auto* Fra_DP = ui->frame(QStringLiteral("Fra_DP"), {"Dezimalpunkt", "Decimal place"});
    Opt_1P0000 = ui->option(QStringLiteral("Opt_1P0000"), kDecimalsCaptions[4].fourDigit);
    Opt_1P000 = ui->option(QStringLiteral("Opt_1P000"), kDecimalsCaptions[3].fourDigit);
    Opt_10P00 = ui->option(QStringLiteral("Opt_10P00"), kDecimalsCaptions[2].fourDigit);
    Opt_100P0 = ui->option(QStringLiteral("Opt_100P0"), kDecimalsCaptions[1].fourDigit);
    Opt_1000 = ui->option(QStringLiteral("Opt_1000"), kDecimalsCaptions[0].fourDigit);
    auto* points = new QGridLayout(Fra_DP);
    points->addWidget(Opt_1P0000, 0, 0);
    points->addWidget(Opt_1P000, 0, 1);
    points->addWidget(Opt_10P00, 1, 0);
    points->addWidget(Opt_100P0, 1, 1);
    points->addWidget(Opt_1000, 2, 0);
    for (QRadioButton* o : {Opt_1P0000, Opt_1P000, Opt_10P00, Opt_100P0, Opt_1000})
        o->setAutoExclusive(false);
    // Wide enough for the five-digit captions too: the window keeps its size
    // when the display switches.
    QRadioButton* const fourDigitOptions[] = {Opt_1000, Opt_100P0, Opt_10P00, Opt_1P000};
    for (int d = 0; d < 4; ++d) {
        QRadioButton* o = fourDigitOptions[d];
        o->setText(QString::fromUtf8(kDecimalsCaptions[d].fiveDigit));
        const int wide = o->sizeHint().width();
        o->setText(QString::fromUtf8(kDecimalsCaptions[d].fourDigit));
        o->setMinimumWidth(std::max(wide, o->sizeHint().width()));
    }

    auto* Fra_Anz = ui->frame(QStringLiteral("Fra_Anz"));
    Opt_Ist = ui->option(QStringLiteral("Opt_Ist"), {"Anzeige Istwert", "Display act. value"});
    Opt_Min = ui->option(QStringLiteral("Opt_Min"), {"Anzeige Minimalwert", "Display min. value"});
    Opt_Max = ui->option(QStringLiteral("Opt_Max"), {"Anzeige Maximalwert", "Display max. value"});
    auto* modes = new QVBoxLayout(Fra_Anz);
    for (QRadioButton* o : {Opt_Ist, Opt_Min, Opt_Max}) {
        o->setAutoExclusive(false);
        modes->addWidget(o);
    }

    auto* Lbl_Geschwindigkeit = ui->label(QStringLiteral("Lbl_Geschwindigkeit"),
                                          {"Anzeigegeschwindigkeit", "Refresh rate"});
    auto* Label1 = ui->label(QStringLiteral("Label1"), {"schnell", "fast"});
    auto* Lbl_min = ui->label(QStringLiteral("Lbl_min"), {"langsam", "slow"});
    Scr_Geschwindigkeit = ui->scroll(QStringLiteral("Scr_Geschwindigkeit"));
    Scr_Geschwindigkeit->setRange(0, 6);
    Scr_Geschwindigkeit->setPageStep(1);
    Scr_Geschwindigkeit->setValue(kDesignFilterPosition);
    Scr_Geschwindigkeit->setMinimumWidth(120);

    auto* Lbl_Bereichsanzeige =
        ui->label(QStringLiteral("Lbl_Bereichsanzeige"), {"Aktueller Bereich:", "Actual range:"});
    Txt_Bereichsanzeige = ui->field(QStringLiteral("Txt_Bereichsanzeige"));
    Txt_Bereichsanzeige->setReadOnly(true);

    auto* Lbl_Aktuelle_Anzeige = ui->label(QStringLiteral("Lbl_Aktuelle_Anzeige"),
                                           {"Aktueller Messwert", "Actual measuring Value"});
    Txt_Messwert = ui->field(QStringLiteral("Txt_Messwert"));
    Txt_Messwert->setReadOnly(true);
    Txt_Messwert->setAlignment(Qt::AlignRight);
    Txt_Messwert->setMaximumWidth(110);
    Shp_TX_RX = ui->make<StatusLamp>(QStringLiteral("Shp_TX_RX"));

    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    But_Programmieren->setDefault(true);
    But_Grenzwerte =
        ui->button(QStringLiteral("But_Grenzwerte"),
                   {"&Einstellen der Grenzwertkontakte", "&Adjust the limit contacts"});
    But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});

    // Layout: the range and its display on the left, kind, decimal point and
    // display mode on the right.
    auto* range = new QGridLayout;
    range->addWidget(Lbl_Eingang, 0, 0, 1, 3);
    range->addWidget(Txt_WertUE, 1, 0);
    range->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 1), {"bis", "to"}), 1,
                     1, Qt::AlignCenter);
    range->addWidget(Txt_WertOE, 1, 2);
    range->addWidget(Lbl_Ausgang, 2, 0, 1, 3);
    range->addWidget(Txt_WertUA, 3, 0);
    range->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 2), {"bis", "to"}), 3,
                     1, Qt::AlignCenter);
    range->addWidget(Txt_WertOA, 3, 2);
    range->addWidget(Lbl_Anzeige, 4, 0, 1, 3);
    range->addWidget(Chk_5digit, 5, 0, 1, 3);
    range->setColumnStretch(3, 1);

    auto* options = new QVBoxLayout;
    auto* upper = new QHBoxLayout;
    upper->addWidget(Fra_Einheit);
    upper->addWidget(Fra_DP);
    options->addLayout(upper);
    options->addWidget(Fra_Anz);

    auto* top = new QHBoxLayout;
    top->addLayout(range, 1);
    top->addSpacing(8);
    top->addLayout(options);

    auto* speed = new QHBoxLayout;
    speed->addWidget(Lbl_Geschwindigkeit);
    speed->addSpacing(8);
    speed->addWidget(Label1);
    speed->addWidget(Scr_Geschwindigkeit, 1);
    speed->addWidget(Lbl_min);

    auto* status = new QHBoxLayout;
    status->addWidget(Lbl_Bereichsanzeige);
    status->addWidget(Txt_Bereichsanzeige, 1);

    auto* measured = new QHBoxLayout;
    measured->addWidget(Lbl_Aktuelle_Anzeige);
    measured->addWidget(Txt_Messwert);
    measured->addWidget(Shp_TX_RX);
    measured->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_Programmieren);
    buttons->addWidget(But_Grenzwerte);
    buttons->addStretch();
    buttons->addWidget(But_Beenden);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(speed);
    layout->addLayout(status);
    layout->addLayout(measured);
    layout->addStretch();
    layout->addLayout(buttons);

    // Rules of the controls.
    connect(Opt_V, &QRadioButton::clicked, this, [this] { kind_chosen(InputKind::Voltage); });
    connect(Opt_mA, &QRadioButton::clicked, this, [this] { kind_chosen(InputKind::Current); });
    const QRadioButton* const byDecimals[] = {Opt_1000, Opt_100P0, Opt_10P00, Opt_1P000,
                                              Opt_1P0000};
    for (int d = 0; d <= 4; ++d)
        connect(byDecimals[d], &QRadioButton::clicked, this, [this, d] { decimals_chosen(d); });
    connect(Opt_Ist, &QRadioButton::clicked, this, [this] { select_mode(DisplayMode::Actual); });
    connect(Opt_Min, &QRadioButton::clicked, this, [this] { select_mode(DisplayMode::Minimum); });
    connect(Opt_Max, &QRadioButton::clicked, this, [this] { select_mode(DisplayMode::Maximum); });
    connect(Chk_5digit, &QCheckBox::clicked, this, &Frm_5173Linear::five_digit_clicked);
    connect(Scr_Geschwindigkeit, &QScrollBar::valueChanged, this, &Frm_5173Linear::filter_moved);
    // Enter programs (the default button) what the field shows: its check
    // runs first.
    for (const Field f : {UE, OE, UA, OA})
        EntryField::watch(
            field(f), [this, f] { check_field(f); }, true);

    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_5173Linear::program);
    connect(But_Grenzwerte, &QPushButton::clicked, this, &Frm_5173Linear::open_limits);
    connect(But_Beenden, &QPushButton::clicked, this, &Frm_5173Linear::leave);

    Tmr_Messwert = new PollTimer(this, QStringLiteral("Tmr_Messwert"), kPollMs, [this] { poll(); });
    Tmr_Messwert->set_busy_flag(&m_busy);
    Tmr_Messwert->set_follows_poll_enabled(true);
}

QLineEdit* Frm_5173Linear::field(Field which) const {
    const std::array<QLineEdit*, 4> fields{Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA};
    return fields[which];
}

RangeValue& Frm_5173Linear::value(Field which) {
    return m_range.at(which);
}

void Frm_5173Linear::show_fields() {
    for (const Field f : {UE, OE, UA, OA})
        field(f)->setText(value(f).text);
}

void Frm_5173Linear::show_status(const QString& text) {
    show_line(Txt_Bereichsanzeige, text);
}

void Frm_5173Linear::show_caption() {
    build_range_text(m_range, shared().options.g_language);
    show_status(m_range.caption);
}

void Frm_5173Linear::load() {
    InstrumentState& in = shared().instrument;
    in.g_poll_enabled = false;
    ui->place(600, {7290, 4965});
    set_five_digit(false);
    m_displayTexts = DisplayTexts::Opening;

    // A failed read is told in the status line and leaves the value as it
    // was (0 for a table point); the window goes on with the next.
    const ReadFailure status =
        ReadFailure::status([this](const QString& text) { show_status(text); });
    TableEnds ends{0, 0, 0, 0};
    {
        WaitCursor hourglass;
        if (const auto v = read_word_value(w::kFlags, 0, status))
            in.g_config_word = *v;
        if (const auto v = read_word_value(w::kFirmware, 100, status))
            in.g_firmware_version = *v;
        if (const auto v = read_word_value(w::kFilter, 8, status))
            set_filter(bounded_power_value(*v, 8));
        if (const auto v = read_word_value(w::kResponseTime, 8, status))
            shared().limits.g_contact_response_time = bounded_power_value(*v);
        if (const auto v = read_word_value(w::kTableIn, 0, status))
            ends.in0 = *v;
        if (const auto v = read_word_value(w::kTableInLast, 10000, status))
            ends.in32 = *v;
        if (const auto v = read_word_value(w::kTableOut, 0, status))
            ends.out0 = *v;
        if (const auto v = read_word_value(w::kTableOutLast, 10000, status))
            ends.out32 = *v;
    }
    show_range(ends);

    link().send_command(QStringLiteral("T8"), Config::write_unlock_word(), 0);
    shared().limits.g_device_type = w::kType5173Decimal;
    in.g_poll_enabled = true;
    Tmr_Messwert->start();
}

void Frm_5173Linear::show_range(const TableEnds& ends) {
    qint32& flags = shared().instrument.g_config_word;
    m_range = read_back_range(flags, ends, 0, m_rules);
    show_fields();
    select_decimals(m_range.decimals);
    enter_kind_state(m_range.kind);
    // The unknown display mode 3 is the actual value.
    const DisplayMode mode = display_mode_of_flags(flags);
    if (mode == DisplayMode::Actual)
        flags &= ~w::kDisplayModeMask;
    select_mode(mode);
    show_caption();
}

void Frm_5173Linear::enter_kind_state(InputKind kind) {
    Opt_V->setChecked(kind == InputKind::Voltage);
    Opt_mA->setChecked(kind == InputKind::Current);
    Opt_Hz->setChecked(kind == InputKind::Frequency);
    Opt_temp->setChecked(false);
    const bool temperature = kind == InputKind::Temperature;
    // Two or three decimals do not exist for a temperature.
    Opt_1P000->setEnabled(!temperature);
    Opt_10P00->setEnabled(!temperature);
    if (temperature) {
        Txt_WertUE->clear();
        Txt_WertOE->clear();
        return;
    }
    Mnu_Tabelleoeffnen->setEnabled(true);
    Mnu_Tabellespeichern->setEnabled(true);
    for (QLineEdit* f : {Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA})
        f->setEnabled(true);
}

void Frm_5173Linear::kind_chosen(InputKind kind) {
    enter_kind_state(kind);
    if (choose_kind(m_range, kind, m_rules))
        show_fields();
    show_caption();
}

void Frm_5173Linear::select_decimals(int decimals) {
    const QRadioButton* const byDecimals[] = {Opt_1000, Opt_100P0, Opt_10P00, Opt_1P000,
                                              Opt_1P0000};
    for (QRadioButton* o : {Opt_1000, Opt_100P0, Opt_10P00, Opt_1P000, Opt_1P0000})
        o->setChecked(o == byDecimals[decimals]);
    m_range.decimals = decimals;
}

void Frm_5173Linear::decimals_chosen(int decimals) {
    select_decimals(decimals);
    show_caption();
}

void Frm_5173Linear::select_mode(DisplayMode mode) {
    Opt_Ist->setChecked(mode == DisplayMode::Actual);
    Opt_Min->setChecked(mode == DisplayMode::Minimum);
    Opt_Max->setChecked(mode == DisplayMode::Maximum);
    m_mode = mode;
}

void Frm_5173Linear::set_filter(qint32 filter) {
    const int position = filter_position(filter);
    Scr_Geschwindigkeit->setValue(position);
    // The bar and the filter agree even when the bar did not move.
    filter_moved(position);
}

void Frm_5173Linear::filter_moved(int position) {
    shared().instrument.g_display_filter = filter_of_position(position);
}

void Frm_5173Linear::five_digit_clicked() {
    // The mode follows the window's own state, whatever the box shows.
    set_five_digit(!m_fiveDigit);
}

void Frm_5173Linear::set_five_digit(bool on) {
    m_fiveDigit = on;
    m_displayTexts = on ? DisplayTexts::FiveDigit : DisplayTexts::FourDigit;
    Chk_5digit->setChecked(on);
    // The limit contacts work on the display values, which a five-digit range shifts.
    But_Grenzwerte->setEnabled(!on);
    Opt_1P0000->setEnabled(on);
    QRadioButton* const byDecimals[] = {Opt_1000, Opt_100P0, Opt_10P00, Opt_1P000};
    for (int d = 0; d < 4; ++d)
        ui->set_caption(byDecimals[d],
                        on ? kDecimalsCaptions[d].fiveDigit : kDecimalsCaptions[d].fourDigit);
    m_rules = range_rules_5173(on);
    ui->set_caption(Lbl_Anzeige, on ? kPartsFiveDigit : kPartsFourDigit);
    select_decimals(0);
    m_range.outMin = RangeValue::of(0, QStringLiteral("0"));
    m_range.outMax = RangeValue::of(0, QStringLiteral("0"));
    Txt_WertUA->setText(m_range.outMin.text);
    Txt_WertOA->setText(m_range.outMax.text);
    show_caption();
}

TextPair Frm_5173Linear::invalid_display_text(Field which) const {
    if (m_displayTexts == DisplayTexts::Opening)
        return range_field_texts().invalid[which];
    const bool five = m_displayTexts == DisplayTexts::FiveDigit;
    const QString low = five ? QStringLiteral("-20'000") : QStringLiteral("-2'000");
    const QString high = five ? QStringLiteral("100'000") : QStringLiteral("10'000");
    const bool maximum = which == OA;
    return {QStringLiteral("Die Eingabe im Feld 'Ausgang %1' ist ungültig, nur Zahlen zwischen %2 "
                           "und %3 sind möglich")
                .arg(maximum ? QStringLiteral("Maximum") : QStringLiteral("Minimum"), low, high),
            QStringLiteral("The entry within field 'output %1' is invalid, only numbers between "
                           "%2 and %3 are possible")
                .arg(maximum ? QStringLiteral("maximum") : QStringLiteral("minimum"), low, high)};
}

void Frm_5173Linear::check_field(Field which) {
    const bool input = which == UE || which == OE;
    // A temperature range has no input ends to check.
    if (input && m_range.kind == InputKind::Temperature)
        return;
    const RangeFieldTexts& texts = range_field_texts();
    const TextPair invalid = input ? texts.invalid[which] : invalid_display_text(which);
    if (check_range_field(field(which), value(which), input, m_rules, invalid,
                          texts.adjusted[which], Txt_Bereichsanzeige))
        show_caption();
}

void Frm_5173Linear::poll() {
    const qint32 firmware = shared().instrument.g_firmware_version;
    const bool answers = firmware >= w::kFirstPollFirmware && firmware <= w::kLastPollFirmware;
    poll_measured_value(Txt_Messwert, Shp_TX_RX, answers, {"Ab Ver. 1.06", "Hence Ver. 1.06"}, [] {
        Link& l = link();
        const qint32& reply = shared().link.g_reply_value;
        if (!l.send_command(w::kCmdMeasured, 0, 1234))
            return QString();
        const qint32 value = reply;
        if (!l.send_command(w::kCmdDecimals, 0, 1))
            return QString();
        return measured_text(value, reply, false);
    });
}

void Frm_5173Linear::leave() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    shared().instrument.g_poll_enabled = false;
    Tmr_Messwert->stop();
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}
