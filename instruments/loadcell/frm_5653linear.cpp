/*
 * Sets the 4 mA and 20 mA points and the integration count of a load-cell module. The constructor
 * builds the window and then loads the module's converter span, both points and the count, showing
 * progress in the parent window. A point comes either from a typed percentage or from a tare,
 * which works the present load out against the loaded span; both paths end in write_point(), which
 * checks it against the other point and the word range before sending. Actions exclude each other
 * through m_busy, and closing the window resets the two-wire mode that loading switched on.
 */
#include "instruments/loadcell/frm_5653linear.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/calibration/module_entry.h"
#include "instruments/loadcell/loadcell_model.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString kPercentPattern = QStringLiteral("##0.#0");
const QString kRaisedPattern = QStringLiteral("###0.0");
const QString kCountPattern = QStringLiteral("####0");

// A setting of the window's own while one of its actions runs: the five
// action buttons are off (the exit button stays), on again however the
// action ends.
class ActionScope {
public:
    // The buttons are disabled only if the flag was free. A refused scope tests false, and the
    // caller must then return without touching the module.
    ActionScope(BusyFlag& flag, QList<QPushButton*> buttons)
        : m_buttons(std::move(buttons)), m_scope(flag.enter()) {
        if (!m_scope)
            return;
        for (QPushButton* b : std::as_const(m_buttons))
            b->setEnabled(false);
    }
    ~ActionScope() {
        // A refused scope must not enable the buttons, because the action that holds the flag is
        // still running. The flag itself is released after this body, when m_scope is destroyed.
        if (!m_scope)
            return;
        for (QPushButton* b : std::as_const(m_buttons))
            b->setEnabled(true);
    }
    // A copy would enable the buttons at its own end while the original action still ran.
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
    explicit operator bool() const { return m_scope.has_value(); }

private:
    QList<QPushButton*> m_buttons;
    std::optional<BusyFlag::Scope> m_scope;
};

} // namespace

Frm_5653Linear::Frm_5653Linear(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5653Linear"), {"Programmieren eines Linearbereiches",
                                                       "Programming of a linear measuring range"});
    QMenuBar* bar = ui->menu_bar();
    QMenu* file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    QAction* exitItem = ui->action(file, QStringLiteral("Mnu_beenden"), {"&beenden", "E&xit"});
    connect(exitItem, &QAction::triggered, this, &QDialog::reject);

    Txt_EingangMin = ui->field(QStringLiteral("Txt_EingangMin"));
    Txt_EingangMax = ui->field(QStringLiteral("Txt_EingangMax"));
    Txt_AnzZyklen = ui->field(QStringLiteral("Txt_AnzZyklen"));
    // This count stays in the box if loading fails before the integration word is read;
    // write_integration() uses the same 4 as its substitute.
    Txt_AnzZyklen->setText(QStringLiteral("4"));
    But_EingangMin = ui->button(QStringLiteral("But_EingangMin"), {"4mA festlegen", "Set 4mA"});
    But_EingangMax = ui->button(QStringLiteral("But_EingangMax"), {"20mA festlegen", "Set 20mA"});
    But_Tara4mA = ui->button(QStringLiteral("But_Tara4mA"), {"Tara 4mA", "Tare 4mA"});
    But_Tara20mA = ui->button(QStringLiteral("But_Tara20mA"), {"Tara 20mA", "Tare 20mA"});
    But_VIntegrationSchreiben = ui->button(QStringLiteral("But_VIntegrationSchreiben"),
                                           {"Integration festlegen", "Define integration cycles"});
    But_beenden = ui->button(QStringLiteral("But_beenden"), {"&Beenden", "E&xit"});

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(point_section(
        QStringLiteral("4mA"), {"Eingangswert für 4mA festlegen", "Set input value for 4mA"},
        {"Messwert in % des Messbereiches der zu 4mA Ausgangssignal führt.",
         "Percentage of the measuring range which leads to 4mA output signal."},
        {"Die aktuell gemessene Last führt zu 4mA Ausgangs- signal",
         "The actual measured load leads to 4mA output signal"},
        Txt_EingangMin, But_EingangMin, But_Tara4mA));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Lin_Trenner"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addLayout(point_section(
        QStringLiteral("20mA"), {"Eingangswert für 20mA festlegen", "Set input value for 20mA"},
        {"Messwert in % des Messbereiches der zu 20mA Ausgangssignal führt.",
         "Percentage of the measuring range which leads to 20mA output signal."},
        {"Die aktuell gemessene Last führt zu 20mA Ausgangs- signal.",
         "The actual measured load leads to 20mA output signal."},
        Txt_EingangMax, But_EingangMax, But_Tara20mA));
    auto* integration = new QHBoxLayout;
    integration->addWidget(Txt_AnzZyklen);
    integration->addWidget(ui->label(QStringLiteral("Lbl_Einheit"), "x 4ms    "));
    integration->addWidget(But_VIntegrationSchreiben);
    integration->addStretch();
    integration->addWidget(But_beenden);
    layout->addLayout(integration);

    connect(But_EingangMin, &QPushButton::clicked, this, [this] { set_by_percent(Point::Zero); });
    connect(But_EingangMax, &QPushButton::clicked, this, [this] { set_by_percent(Point::Gain); });
    connect(But_Tara4mA, &QPushButton::clicked, this, [this] { tare(Point::Zero); });
    connect(But_Tara20mA, &QPushButton::clicked, this, [this] { tare(Point::Gain); });
    connect(But_VIntegrationSchreiben, &QPushButton::clicked, this,
            &Frm_5653Linear::write_integration);
    connect(But_beenden, &QPushButton::clicked, this, &Frm_5653Linear::exit_window);

    // Comes last because loading fills the boxes created above.
    load();
}

// The tag is appended to the labels' object names, which keeps the two sections apart, as in
// Lbl_Tara4mA and Lbl_Tara20mA.
QVBoxLayout* Frm_5653Linear::point_section(const QString& tag, const TextPair& head,
                                           const TextPair& text, const TextPair& tareText,
                                           QLineEdit* entry, QPushButton* set,
                                           QPushButton* tareButton) {
    // The typed percentage on the left, the tare on the right, "or"
    // between them. Box layouts give a wrapped explanation the lines
    // it needs at its width.
    auto* typed = new QVBoxLayout;
    typed->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Erklaerung") + tag, text)));
    // The range is fixed text, while set_by_percent() tests against loadcell::range::kPercentHigh;
    // a change to one needs the other.
    typed->addWidget(ui->label(QStringLiteral("Lbl_Bereich") + tag, "0.0% ... 130.0%"));
    typed->addWidget(entry);
    typed->addWidget(set);
    auto* tared = new QVBoxLayout;
    tared->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Tara") + tag, tareText)));
    tared->addStretch();
    tared->addWidget(tareButton);
    auto* columns = new QHBoxLayout;
    // Equal stretch gives the typed and the tare column the same share of the width, with the "or"
    // between them.
    columns->addLayout(typed, 1);
    columns->addWidget(ui->label(QStringLiteral("Lbl_oder") + tag, {"oder", "or"}), 0,
                       Qt::AlignCenter);
    columns->addLayout(tared, 1);
    auto* rows = new QVBoxLayout;
    rows->addWidget(as_heading(ui->label(QStringLiteral("Lbl_Ueberschrift") + tag, head)));
    rows->addLayout(columns);
    return rows;
}

QLineEdit* Frm_5653Linear::box(Point point) const {
    return point == Point::Zero ? Txt_EingangMin : Txt_EingangMax;
}

void Frm_5653Linear::load() {
    // The main window shows the loading.
    QWidget* main = parentWidget();
    // Without an owner, or with one that lacks these widgets, the pointers are null and the
    // loading runs without a display; the lambdas below test for that.
    auto* progress = main ? main->findChild<QProgressBar*>(QStringLiteral("PGB_Load")) : nullptr;
    auto* label = main ? main->findChild<QLabel*>(QStringLiteral("Lbl_Load")) : nullptr;
    const auto show = [&](int percent) {
        if (progress)
            progress->setValue(percent);
    };
    const auto finish = [&] {
        if (progress)
            progress->hide();
        if (label)
            label->hide();
    };
    if (progress)
        progress->show();
    if (label)
        label->show();
    show(0);

    // Placed before the port is opened, so the window has its size and position even if loading
    // ends early.
    ui->place(600, {5970, 5055});
    show(5);

    // Stays on for the life of the window; done() switches it off again.
    shared().link.g_two_wire_mode = true;
    // On failure the window remains open with empty point boxes. The span members stay empty as
    // well, and tare() refuses to work without them.
    if (!reopen_port(kSettings19200)) {
        prompts().message(caption("Fehler beim Versuch auf den Serial Port zuzugreiffen!",
                                  "Error when trying to access the serial Port!"),
                          caption("Fehler Serial Port", "Error serial port"), PromptIcon::Critical);
        finish();
        return;
    }

    // The first read that fails ends the load (told once): the words after
    // it would fail alike, and a value never read must not stand as read.
    LoadReads reads;
    // Turns the running state of LoadReads into one optional per word, so that each later read can
    // be made to depend on the one before.
    const auto read = [&](int word, qint32 demo) -> std::optional<qint32> {
        const qint32 v = reads.read(word, demo);
        if (!reads.complete())
            return std::nullopt;
        return v;
    };
    const std::optional<qint32> adcMin = read(loadcell::words::kAdcMin, 234);
    show(25);
    const std::optional<qint32> adcMax =
        adcMin ? read(loadcell::words::kAdcMax, 3890) : std::nullopt;
    show(50);
    // The two ends of the span are stored together or not at all, since a percentage needs both.
    if (adcMin && adcMax) {
        m_adcMin = adcMin;
        m_adcMax = adcMax;
        // Points are stored in hundredths of a percent, so 10000 is 100 %. The nesting keeps the
        // order of the reads: if the gain fails, the 4 mA box is already filled, the 20 mA box
        // stays empty and the count is not asked for.
        if (const auto zero = read(loadcell::words::kZero, 0)) {
            Txt_EingangMin->setText(format_pattern(*zero / 100.0, kPercentPattern));
            show(75);
            if (const auto gain = read(loadcell::words::kGain, 10000)) {
                Txt_EingangMax->setText(format_pattern(*gain / 100.0, kPercentPattern));
                if (const auto count = read(loadcell::words::kIntegration, 4))
                    Txt_AnzZyklen->setText(format_pattern(*count, kCountPattern));
            }
        }
    }
    show(100);
    finish();
}

// Only a number from 0 to kPercentHigh is sent at once. Any other text is replaced in the box and
// the method returns without touching the module.
void Frm_5653Linear::set_by_percent(Point point) {
    ActionScope busy(m_busy, {But_EingangMin, But_EingangMax, But_Tara4mA, But_Tara20mA,
                              But_VIntegrationSchreiben});
    if (!busy)
        return;
    QLineEdit* entry = box(point);
    const std::optional<double> typed = parse_number(entry->text());
    if (!typed) {
        // Text that is no number gives way to the usual end of the range, 0 for the 4 mA point and
        // 100 for the 20 mA point.
        entry->setText(format_pattern(point == Point::Zero ? 0 : 100, kPercentPattern));
        return;
    }
    // Moved to a bound, the value is only shown: the user sends it with a
    // second press.
    if (*typed < 0) {
        entry->setText(format_pattern(0, kPercentPattern));
        return;
    }
    if (*typed > loadcell::range::kPercentHigh) {
        entry->setText(format_pattern(loadcell::range::kPercentHigh, kPercentPattern));
        return;
    }
    entry->setText(format_pattern(*typed, kPercentPattern));
    // The point goes on in hundredths of a percent, so a typed 12.5 becomes 1250.
    write_point(point, scale_to_int(*typed, 2));
}

// Measures the present load, expresses it as a percentage of the span read at loading and writes
// that as the point. The result is not held to the 0 to 130 % of typed values, only to what
// write_point() accepts.
void Frm_5653Linear::tare(Point point) {
    ActionScope busy(m_busy, {But_EingangMin, But_EingangMax, But_Tara4mA, But_Tara20mA,
                              But_VIntegrationSchreiben});
    if (!busy)
        return;
    if (!m_adcMin || !m_adcMax) {
        prompts().message(caption("Die Messspanne des Moduls wurde beim Laden nicht gelesen, "
                                  "Tara ist nicht möglich.",
                                  "The module's span was not read at loading, tare is not "
                                  "possible."),
                          caption("Fehler", "Error"), PromptIcon::Critical);
        return;
    }
    qint32 reading = 0;
    {
        // The block ends this run before write_point() starts its own. The measure command must
        // come before the read that fetches its result. The demo replies equal the demo span ends
        // in load(), so a demo tare falls on the matching end.
        ProgramRun run;
        run.command(loadcell::commands::kMeasure, 0);
        run.command(loadcell::commands::kRead, 0, point == Point::Zero ? 234 : 3890);
        if (!run.finish())
            return; // no reading of the present load: nothing to tare
        // Copied at once, because the next run puts its own reply into the same shared value.
        reading = shared().link.g_reply_value;
    }
    const std::optional<double> percent =
        loadcell::range::tare_percent(reading, *m_adcMin, *m_adcMax);
    // The limit keeps the scaled value well inside 64 bits: 1e9 % is 1e11 hundredths. Smaller
    // results that still exceed a word go on to write_point(), which tells the user.
    if (!percent || std::fabs(*percent) > 1e9)
        return; // no span to tare on: the box keeps its text
    box(point)->setText(format_pattern(*percent, kPercentPattern));
    write_point(point, scale_to_int(*percent, 2));
}

// Takes the point in hundredths of a percent, as 64 bits so that an oversized tare can be
// recognised before it is narrowed. The steps are fixed: read the other point, settle the gap,
// test the range, then write. Every return before the last run leaves the module's points as they
// were.
void Frm_5653Linear::write_point(Point point, qint64 value) {
    QLineEdit* entry = box(point);
    const bool zero = point == Point::Zero;
    qint32 other = 0;
    {
        ProgramRun run;
        // The other point is read from the module and not from its box, which may hold text that
        // was never sent.
        run.read(zero ? loadcell::words::kGain : loadcell::words::kZero, zero ? 10000 : 0);
        if (!run.finish())
            return; // the gap rule needs the other point as the module holds it
        other = shared().link.g_reply_value;
    }
    // The gap test takes a 32-bit value, so a value too large for a word skips it and goes
    // straight to the message below.
    if (loadcell::range::fits_word(value)) {
        if (const auto moved = loadcell::range::gap_point(static_cast<qint32>(value), other)) {
            const QString text = lang(
                QStringLiteral("Die Differenz zwischen Null(4mA) und Maximum(20mA) ist kleiner "
                               "als\r\n1%. Sie haben folgende Optionen\r\n\r\nOK:      Es wird 1% "
                               "zum effektiv nötigen Messwert hinzugezählt\r\n\r\nAbbruch: Ohne "
                               "Änderung weitermachen"),
                QStringLiteral("Die difference between Zero (4mA) and Max. scale (20mA) is less "
                               "than\r\n1%. You have the following options:\r\n\r\nOK:      1% "
                               "will be added to the effective needed measuring value\r\n\r\n"
                               "Abbruch: Continue without any change"));
            const QString title =
                caption("Fehler: Differenz zwischen 4mA min. und 20mA max. zu gering",
                        "Error: Difference between 4mA min. and 20mA max. too small");
            if (prompts().message(text, title, PromptIcon::None, PromptButtons::OkCancel) !=
                PromptAnswer::Ok) {
                entry->clear();
                return;
            }
            // The moved point replaces the requested one for the range test that follows, which
            // therefore has to stay after this block: a point near the end of the range may leave
            // it by being moved.
            value = *moved;
            entry->setText(format_pattern(value / 100.0, kRaisedPattern));
        }
    }
    // A word holds -327.68 % to 327.67 %; more would reach the module wrapped.
    if (!loadcell::range::fits_word(value)) {
        prompts().message(
            caption("Dieser Punkt liegt ausserhalb dessen, was das Modul speichern kann "
                    "(-327.68% ... 327.67%). Es wurde nichts gesendet.",
                    "This point lies outside what the module can store (-327.68% ... 327.67%). "
                    "Nothing was sent."),
            caption("Fehler", "Error"), PromptIcon::Critical);
        return;
    }
    // The unlock precedes the write, and the take-over follows it so that it applies to the new
    // value.
    ProgramRun run;
    run.unlock();
    run.write(zero ? loadcell::words::kZero : loadcell::words::kGain, static_cast<qint32>(value));
    run.command(loadcell::commands::kTakeOver, 0);
    run.finish();
}

// Checks the typed cycle count, writes it and shows what the module returns. One cycle stands for
// 4 ms according to the label beside the box, so a count of 4 means 16 ms.
void Frm_5653Linear::write_integration() {
    ActionScope busy(m_busy, {But_EingangMin, But_EingangMax, But_Tara4mA, But_Tara20mA,
                              But_VIntegrationSchreiben});
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // The same entry rule serves the quiet test here and the check that tells the user, so both
    // judge the text alike. The bound texts are given separately from the numbers and must be kept
    // in step with them.
    ModuleEntry entry;
    entry.low = loadcell::kIntegrationLow;
    entry.high = loadcell::kIntegrationHigh;
    entry.substitute = 4;
    entry.lowText = QStringLiteral("1");
    entry.highText = QStringLiteral("32767");
    entry.pattern = kCountPattern;
    if (!evaluate_module_entry(Txt_AnzZyklen->text(), entry).accepted) {
        // The run is finished before the user is told, so that it does not stay open while a
        // message waits for an answer.
        run.finish();
        check_module_entry(Txt_AnzZyklen, entry); // shows the 4 and says why
        return;
    }
    // Reading the optional without a test relies on an accepted text being a number. Fractions are
    // rounded with halves to even, so 4.5 is sent as 4 and 5.5 as 6.
    run.write(loadcell::words::kIntegration,
              static_cast<qint32>(round_half_even(*parse_number(Txt_AnzZyklen->text()))));
    // The count is read back in the same run, and the box then shows the module's value. If the
    // run fails, the typed text stays.
    run.read(loadcell::words::kIntegration, 4);
    if (run.finish())
        Txt_AnzZyklen->setText(QString::number(shared().link.g_reply_value));
}

// Sends the lock command while the line is still in two-wire mode; accept() then leads to done(),
// which ends that mode.
void Frm_5653Linear::exit_window() {
    link().send_command(kLockCommand, 0, 0);
    accept();
}

// Both accept() and reject() pass through here, so the button, the menu entry and the Escape key
// all reset the mode. Otherwise it would stay on for whatever uses the shared link next.
void Frm_5653Linear::done(int result) {
    shared().link.g_two_wire_mode = false;
    QDialog::done(result);
}
