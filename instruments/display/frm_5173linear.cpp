/*
 * Lets the user edit the linear measuring range of the V5173 and polls the measured value
 * meanwhile. The range being edited is m_panel.range, while the flags word, the firmware version
 * and the poll switch stand in shared(). load() reads the instrument's words, show_range() turns
 * them into a range and sets the controls, and then the unlock command is sent and the poll timer
 * starts. From there on, clicks reach the handlers through connect_rules(). The bounds in
 * m_panel.rules depend on the four- or five-digit mode, so set_five_digit() has to run before a
 * range is read back.
 */
#include "instruments/display/frm_5173linear.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/display/display_values.h"
#include "instruments/display/display_words_5173.h"
#include "instruments/display/range_window.h"
#include "link/link.h"
#include "link/measured_value_poll.h"
#include "link/poll_timer.h"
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
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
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
// Indexed by the number of decimals. Row 4 has the same text in both columns, and the loops that
// switch the captions stop at row 3.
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

// The decimals must go up to 4 here, because set_five_digit() switches the panel's option for four
// decimals on and off.
RangeFieldsLook range_look_5173() {
    return {.speed = {"Lbl_Geschwindigkeit", "Label1", "Lbl_min", "Scr_Geschwindigkeit"},
            .speedCaption = {"Anzeigegeschwindigkeit", "Refresh rate"},
            .inputBisElement = 1,
            .fieldWidth = 90,
            .speedBarWidth = 120,
            .speedBarStart = kDesignFilterPosition,
            .measuredCaption = {"Aktueller Messwert", "Actual measuring Value"},
            .measuredWidth = 110,
            .decimals = 4,
            .kindsInGrid = true};
}

} // namespace

// The panel takes ui in its initialiser, so ui has to be declared before m_panel in the class.
// build() must come before load(), which writes to the controls and starts the timer that build()
// makes.
Frm_5173Linear::Frm_5173Linear(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)), m_panel(ui, range_look_5173()) {
    build();
    load();
}

// The order of the steps matters: build_five_digit_box() measures the panel's Lbl_Anzeige and
// fit_decimals_captions() its decimal options, so these must exist by then. lay_out() and
// connect_rules() use the controls of all the steps before them.
void Frm_5173Linear::build() {
    ui->name_window(QStringLiteral("Frm_5173Linear"), {"Programmieren eines Linearbereiches",
                                                       "Programming of a linear measuring range"});
    build_menu();
    m_panel.add_range_fields();
    build_five_digit_box();
    m_panel.add_options();
    // Temperature and frequency are shown when the instrument holds them,
    // never chosen here.
    m_panel.Opt_temp->setEnabled(false);
    m_panel.Opt_Hz->setEnabled(false);
    fit_decimals_captions();
    build_mode_frame();
    m_panel.add_rows();
    build_buttons();
    lay_out();
    connect_rules();
    // Made here but not started; load() starts it after the opening reads. The poll is given the
    // same m_busy as leave().
    Tmr_Messwert = m_panel.make_poll(this, kPollMs, &m_busy, [this] { poll(); });
}

// The open and save actions are kept as members because enter_kind_state() enables them later. The
// exit action is needed just for its connection.
void Frm_5173Linear::build_menu() {
    const ConfigurationItems items = configuration_menu(ui, QStringLiteral("Mnu_"));
    Mnu_Tabelleoeffnen = items.open;
    Mnu_Tabellespeichern = items.save;
    items.file->addSeparator();
    QAction* Mnu_beenden =
        ui->action(items.file, QStringLiteral("Mnu_beenden"), {"&Beenden", "E&xit"});
    connect(Mnu_Tabelleoeffnen, &QAction::triggered, this, &Frm_5173Linear::load_configuration);
    connect(Mnu_Tabellespeichern, &QAction::triggered, this, &Frm_5173Linear::save_configuration);
    connect(Mnu_beenden, &QAction::triggered, this, &Frm_5173Linear::leave);
}

void Frm_5173Linear::build_five_digit_box() {
    // Lbl_Anzeige wide enough for each of its texts, so that the fields stay
    // in place.
    QLabel* caption = m_panel.Lbl_Anzeige;
    int widest = 0;
    for (const TextPair& t : {kPartsFourDigit, kPartsFiveDigit})
        for (const QString& text : {t.de, t.en})
            widest = std::max(widest, caption->fontMetrics().horizontalAdvance(text));
    caption->setMinimumWidth(widest);
    Chk_5digit = ui->check(QStringLiteral("Chk_5digit"), {"5 Stellen Anzeige", "5 digit Display"});
}

void Frm_5173Linear::fit_decimals_captions() {
    // Wide enough for the five-digit captions too: the window keeps its size
    // when the display switches.
    for (int d = 0; d < 4; ++d) {
        // The five-digit caption is set for a moment to measure it. The four-digit one is set last
        // and stays, matching the mode in which load() opens the window.
        QRadioButton* o = m_panel.decimals_option(d);
        o->setText(QString::fromUtf8(kDecimalsCaptions[d].fiveDigit));
        const int wide = o->sizeHint().width();
        o->setText(QString::fromUtf8(kDecimalsCaptions[d].fourDigit));
        o->setMinimumWidth(std::max(wide, o->sizeHint().width()));
    }
}

void Frm_5173Linear::build_mode_frame() {
    Fra_Anz = ui->frame(QStringLiteral("Fra_Anz"));
    Opt_Ist = ui->option(QStringLiteral("Opt_Ist"), {"Anzeige Istwert", "Display act. value"});
    Opt_Min = ui->option(QStringLiteral("Opt_Min"), {"Anzeige Minimalwert", "Display min. value"});
    Opt_Max = ui->option(QStringLiteral("Opt_Max"), {"Anzeige Maximalwert", "Display max. value"});
    auto* modes = new QVBoxLayout(Fra_Anz);
    for (QRadioButton* o : {Opt_Ist, Opt_Min, Opt_Max}) {
        // In an exclusive group Qt refuses to uncheck the checked button by setChecked(false).
        // With exclusiveness off, select_mode() can set each of the three options itself.
        o->setAutoExclusive(false);
        modes->addWidget(o);
    }
}

void Frm_5173Linear::build_buttons() {
    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    // As the dialog's default button it is also pressed by Enter in an input field.
    But_Programmieren->setDefault(true);
    But_Grenzwerte =
        ui->button(QStringLiteral("But_Grenzwerte"),
                   {"&Einstellen der Grenzwertkontakte", "&Adjust the limit contacts"});
    But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
}

void Frm_5173Linear::lay_out() {
    // The range and its display on the left, kind, decimal point and display
    // mode on the right.
    QGridLayout* range = m_panel.range_grid();
    range->addWidget(Chk_5digit, 5, 0, 1, 3);

    auto* options = new QVBoxLayout;
    options->addLayout(m_panel.frames_row());
    options->addWidget(Fra_Anz);

    auto* top = new QHBoxLayout;
    top->addLayout(range, 1);
    top->addSpacing(8);
    top->addLayout(options);

    auto* speed = new QHBoxLayout;
    speed->addWidget(m_panel.speedLabel);
    speed->addSpacing(8);
    speed->addLayout(m_panel.speed_row(), 1);

    QHBoxLayout* measured = m_panel.measured_row();
    measured->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(But_Programmieren);
    buttons->addWidget(But_Grenzwerte);
    buttons->addStretch();
    buttons->addWidget(But_Beenden);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(top);
    layout->addLayout(speed);
    m_panel.add_lower_rows(layout, measured, buttons);
}

void Frm_5173Linear::connect_rules() {
    const std::pair<QRadioButton*, DisplayMode> modes[] = {{Opt_Ist, DisplayMode::Actual},
                                                           {Opt_Min, DisplayMode::Minimum},
                                                           {Opt_Max, DisplayMode::Maximum}};
    // The signal is clicked and not toggled, because it comes from the user and not from
    // setChecked(). Otherwise select_mode() and, for the box below, set_five_digit() would call
    // themselves again through their own changes.
    for (const auto& [option, mode] : modes)
        connect(option, &QRadioButton::clicked, this, [this, mode] { select_mode(mode); });
    connect(Chk_5digit, &QCheckBox::clicked, this, &Frm_5173Linear::five_digit_clicked);
    m_panel.on_choices(
        this, [this](InputKind kind) { kind_chosen(kind); },
        [this](int decimals) { decimals_chosen(decimals); });
    m_panel.watch_fields([this](RangeField f) { check_field(f); });

    connect(But_Programmieren, &QPushButton::clicked, this, &Frm_5173Linear::program);
    connect(But_Grenzwerte, &QPushButton::clicked, this, &Frm_5173Linear::open_limits);
    connect(But_Beenden, &QPushButton::clicked, this, &Frm_5173Linear::leave);
}

void Frm_5173Linear::load() {
    InstrumentState& in = shared().instrument;
    // Off while the opening reads run, and on again just before the timer starts.
    in.g_poll_enabled = false;
    ui->place(600, {7290, 4965});
    set_five_digit(false);
    // Has to follow set_five_digit(), which sets this member to FourDigit. The opening texts then
    // hold until the user first clicks the five-digit box.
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
        // A filter outside 1 to 64 becomes 8, the bar's design position. The response time below
        // has no fallback of its own and takes the default of bounded_power_value(), which is 4.
        if (const auto v = read_word_value(w::kFilter, 8, status))
            m_panel.set_filter(bounded_power_value(*v, 8));
        if (const auto v = read_word_value(w::kResponseTime, 8, status))
            shared().limits.g_contact_response_time = bounded_power_value(*v);
        // Two end points define a straight line, so the first and last words of the input and
        // display tables are enough: 62 and 94, 95 and 127. The last point has index 32, as 62 +
        // 32 = 94.
        if (const auto v = read_word_value(w::kTableIn, 0, status))
            ends.in0 = *v;
        if (const auto v = read_word_value(w::kTableInLast, 10000, status))
            ends.in32 = *v;
        if (const auto v = read_word_value(w::kTableOut, 0, status))
            ends.out0 = *v;
        if (const auto v = read_word_value(w::kTableOutLast, 10000, status))
            ends.out32 = *v;
    }
    // Offline the words read are no instrument's: demo values, or without a
    // port 0, which is no range at all. The fields then start from the demo
    // values' range (0 to 1 V onto 0 to 10000) in either case, a range to
    // edit, and the status line does not name it the instrument's.
    const bool offline = link_offline();
    if (offline)
        ends = {};
    show_range(ends);
    if (offline)
        show_status(read_back_text({}));

    link().send_command(kUnlockCommand, Config::write_unlock_word(), 0);
    // The limit dialog's device number is the decimal 5173, not the type code 0x5173, which would
    // be 20851.
    shared().limits.g_device_type = w::kType5173Decimal;
    in.g_poll_enabled = true;
    Tmr_Messwert->start();
}

// Works on the shared flags word through a reference, so a change made here is seen wherever that
// word is used. enter_kind_state() must come after show_fields(): for a temperature it empties the
// input fields, and the other order would fill them again.
void Frm_5173Linear::show_range(const TableEnds& ends) {
    RangeEdit& range = m_panel.range;
    qint32& flags = shared().instrument.g_config_word;
    range = read_back_range(flags, ends, 0, m_panel.rules);
    m_panel.show_fields();
    select_decimals(range.decimals);
    enter_kind_state(range.kind);
    // The unknown display mode 3 is the actual value.
    const DisplayMode mode = display_mode_of_flags(flags);
    // Mode 3 also arrives here as Actual, and its bits are cleared so that the word agrees with
    // the option shown: 0x3021 becomes 0x0021. For mode 0 nothing changes.
    if (mode == DisplayMode::Actual)
        flags &= ~w::kDisplayModeMask;
    select_mode(mode);
    m_panel.show_caption();
}

// Called with the kind read from the instrument and with the kind the user clicks. A temperature
// returns early, so the menu items and fields are not enabled for it. Any other kind enables them,
// along with the options for two and three decimals.
void Frm_5173Linear::enter_kind_state(InputKind kind) {
    m_panel.show_kind(kind);
    const bool temperature = kind == InputKind::Temperature;
    // Two or three decimals do not exist for a temperature.
    m_panel.decimals_option(3)->setEnabled(!temperature);
    m_panel.decimals_option(2)->setEnabled(!temperature);
    if (temperature) {
        m_panel.field(RangeField::InputMin)->clear();
        m_panel.field(RangeField::InputMax)->clear();
        return;
    }
    Mnu_Tabelleoeffnen->setEnabled(true);
    Mnu_Tabellespeichern->setEnabled(true);
    m_panel.enable_fields(true);
}

// The fields are rewritten only if choose_kind() returns true; the caption is refreshed either
// way.
void Frm_5173Linear::kind_chosen(InputKind kind) {
    enter_kind_state(kind);
    if (choose_kind(m_panel.range, kind, m_panel.rules))
        m_panel.show_fields();
    m_panel.show_caption();
}

void Frm_5173Linear::select_decimals(int decimals) {
    m_panel.select_decimals(decimals);
}

// The caption is refreshed here and not in select_decimals(), because show_range() and
// set_five_digit() also call that one and refresh the caption themselves once all their changes
// are made.
void Frm_5173Linear::decimals_chosen(int decimals) {
    select_decimals(decimals);
    m_panel.show_caption();
}

// Sets all three options, even when the mode stays the same: without exclusiveness, a click on the
// checked option unchecks it, and this checks it again.
void Frm_5173Linear::select_mode(DisplayMode mode) {
    Opt_Ist->setChecked(mode == DisplayMode::Actual);
    Opt_Min->setChecked(mode == DisplayMode::Minimum);
    Opt_Max->setChecked(mode == DisplayMode::Maximum);
    m_mode = mode;
}

void Frm_5173Linear::five_digit_clicked() {
    // The mode follows the window's own state, whatever the box shows.
    set_five_digit(!m_fiveDigit);
}

// Starts the chosen mode afresh, with no decimals and both display ends at 0, because the bounds
// of the two modes differ by a factor of ten: an end of 50000 fits five digits but not four. The
// input ends are kept. The new rules are in place before load() goes on to show_range().
void Frm_5173Linear::set_five_digit(bool on) {
    m_fiveDigit = on;
    m_displayTexts = on ? DisplayTexts::FiveDigit : DisplayTexts::FourDigit;
    Chk_5digit->setChecked(on);
    // The limit contacts work on the display values, which a five-digit range shifts.
    But_Grenzwerte->setEnabled(!on);
    m_panel.decimals_option(4)->setEnabled(on);
    for (int d = 0; d < 4; ++d)
        ui->set_caption(m_panel.decimals_option(d),
                        on ? kDecimalsCaptions[d].fiveDigit : kDecimalsCaptions[d].fourDigit);
    m_panel.rules = range_rules_5173(on);
    ui->set_caption(m_panel.Lbl_Anzeige, on ? kPartsFiveDigit : kPartsFourDigit);
    select_decimals(0);
    RangeEdit& range = m_panel.range;
    // The range and the two fields are set together, so that the text on screen and the value held
    // in m_panel.range agree.
    range.outMin = RangeValue::of(0, QStringLiteral("0"));
    range.outMax = RangeValue::of(0, QStringLiteral("0"));
    m_panel.field(RangeField::DisplayMin)->setText(range.outMin.text);
    m_panel.field(RangeField::DisplayMax)->setText(range.outMax.text);
    m_panel.show_caption();
}

// Meant for the two display fields; anything but DisplayMax is worded as the minimum. DisplayMax
// with five digits names 'output maximum' and the bounds -20'000 and 100'000.
TextPair Frm_5173Linear::invalid_display_text(RangeField which) const {
    if (m_displayTexts == DisplayTexts::Opening)
        return range_field_texts().invalid[index_of(which)];
    const bool five = m_displayTexts == DisplayTexts::FiveDigit;
    const QString low = five ? QStringLiteral("-20'000") : QStringLiteral("-2'000");
    const QString high = five ? QStringLiteral("100'000") : QStringLiteral("10'000");
    const bool maximum = which == RangeField::DisplayMax;
    return {QStringLiteral("Die Eingabe im Feld 'Ausgang %1' ist ungültig, nur Zahlen zwischen %2 "
                           "und %3 sind möglich")
                .arg(maximum ? QStringLiteral("Maximum") : QStringLiteral("Minimum"), low, high),
            QStringLiteral("The entry within field 'output %1' is invalid, only numbers between "
                           "%2 and %3 are possible")
                .arg(maximum ? QStringLiteral("maximum") : QStringLiteral("minimum"), low, high)};
}

void Frm_5173Linear::check_field(RangeField which) {
    // The display ends name the bounds of the display the user chose.
    if (is_input(which)) {
        m_panel.check_field(which);
        return;
    }
    // The panel gets a pointer to this local pair, so it may use the text during the call but must
    // not keep it.
    const TextPair invalid = invalid_display_text(which);
    m_panel.check_field(which, &invalid);
}

// Versions compare as plain numbers because each nibble is one digit: V1.06 is 0x106 and V1.10 is
// 0x110. The demo version 100 is 0x64 and lies below the first that answers, so demo use counts as
// not answering.
void Frm_5173Linear::poll() {
    const qint32 firmware = shared().instrument.g_firmware_version;
    const bool answers = firmware >= w::kFirstPollFirmware && firmware <= w::kLastPollFirmware;
    poll_measured_value(m_panel.Txt_Messwert, m_panel.Shp_TX_RX, answers,
                        {"Ab Ver. 1.06", "Hence Ver. 1.06"}, [] {
                            Link& l = link();
                            const qint32& reply = shared().link.g_reply_value;
                            if (!l.send_command(w::kCmdMeasured, 0, 1234))
                                return QString();
                            // Copied before the next command: reply refers to the shared reply
                            // value, which the decimals command overwrites. Without the copy, the
                            // number of decimals would also be shown as the measured value. If
                            // either command fails, the text is empty, so a value never appears
                            // without its decimals.
                            const qint32 value = reply;
                            if (!l.send_command(w::kCmdDecimals, 0, 1))
                                return QString();
                            return measured_text(value, reply, false);
                        });
}

// The menu item and the exit button both end here. The helper is given the busy guard and the
// timer because a poll may still be using the link.
void Frm_5173Linear::leave() {
    leave_range_window(this, m_busy, Tmr_Messwert);
}
