/*
 * Runs a read-out plan against the connected instrument: first the plan's single steps, then 33
 * pairs of table points, written straight into the shared state. The first show event starts a
 * one-shot timer, and its timeout does the whole read-out in one call. Cancel, closing the window,
 * a failed read and offline mode all end in the shared g_read_aborted, which decides between
 * Accepted and Rejected. Values read before a stop stay in the shared state, so the flag has to be
 * looked at before they are used.
 */
#include "instruments/display/frm_geraetedatenlesen.h"

#include "common/cancellable_run.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/display/display_shared.h"
#include "link/run_end.h"
#include "link/word_read.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// m_plan only refers to the caller's plan, which therefore has to outlive the window.
Frm_Geraetedatenlesen::Frm_Geraetedatenlesen(QWidget* owner, const QString& name,
                                             const ReadoutPlan& plan)
    : QDialog(owner), m_plan(plan), ui(new Controls(this)) {
    ui->name_window(name, {"Lese Gerätedaten aus ...", "Reading instrument data ..."});
    Label1 = ui->label(QStringLiteral("Label1"), {"Lese die aktuelle Konfiguration, bitte warten",
                                                  "Reading the actual configuration, please wait"});
    Pbar_Daten = ui->progress(QStringLiteral("Pbar_Daten"));
    Pbar_Daten->setRange(0, 100);
    Pbar_Daten->setValue(0);
    But_Abbrechen = ui->button(QStringLiteral("But_Abbrechen"), {"&Abbrechen", "&Cancel"});
    connect(But_Abbrechen, &QPushButton::clicked, this, &Frm_Geraetedatenlesen::abort);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Frm_Geraetedatenlesen::read_out);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(But_Abbrechen);
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Label1);
    layout->addWidget(Pbar_Daten);
    layout->addStretch();
    layout->addLayout(buttons);

    ui->place(900, {4800, 2670});
    // Cleared here and not in read_out(), so that a Cancel before the timer fires is not lost.
    shared().display.g_read_aborted = false;
}

void Frm_Geraetedatenlesen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The read-out starts once the window is on the screen.
    if (!m_started) {
        // A window hidden and shown again gets another show event; without this mark it would read
        // a second time.
        m_started = true;
        Timer1->start();
    }
}

// Nothing stops here: the loops in read_out() see the flag at their next go_on().
void Frm_Geraetedatenlesen::abort() {
    shared().display.g_read_aborted = true;
}

void Frm_Geraetedatenlesen::reject() {
    // Closing the window while it reads cancels: the transaction under way
    // ends first, then the window closes itself.
    if (m_running) {
        abort();
        return;
    }
    QDialog::reject();
}

// The target is written only after a good read, so a point that failed keeps its former value.
bool Frm_Geraetedatenlesen::read_point(const CancellableRun& run, int word, qint32 demo,
                                       qint32& into) {
    // The read-out tells a failure in its own box.
    const std::optional<qint32> value =
        read_word_value(word, demo, ReadFailure::nowhere(), word_width(m_plan.wideTable));
    if (!value || run.demo_chosen())
        return false;
    into = *value;
    return true;
}

// The word depends on the firmware version, and the value is bounded before it is stored; table
// points, in contrast, are stored as they were read.
bool Frm_Geraetedatenlesen::read_step(const CancellableRun& run, const ReadoutStep& step) {
    const int word = readout_word(step, shared().instrument.g_firmware_version);
    const std::optional<qint32> value =
        read_word_value(word, step.demo, ReadFailure::nowhere(), word_width(step.wide));
    if (!value || run.demo_chosen())
        return false;
    store_readout_value(step.target, readout_bounded(step.bound, *value));
    return true;
}

void Frm_Geraetedatenlesen::read_out() {
    Timer1->stop();
    // Offline every read would give a demo value (or 0 without a port): a
    // configuration made of them looks like the instrument's, so none is
    // read and the opener saves nothing.
    if (link_offline()) {
        shared().display.g_read_aborted = true;
        prompts().message(offline_run_text(RunKind::Read), offline_run_title(),
                          PromptIcon::Information);
        done(QDialog::Rejected);
        return;
    }
    // While this is set, reject() only asks for an abort. Otherwise the dialog could close with
    // this function still reading behind it.
    m_running = true;
    set_limit_words();
    DisplayConfigState& d = shared().display;
    TableState& t = shared().tables;
    {
        // The block ends the run before m_running is cleared and the dialog closes.
        CancellableRun run(Pbar_Daten, But_Abbrechen, 100);
        const auto failed = [&] {
            prompts().message(shared().link.g_last_error_text, shared().texts.g_txt_comm_error,
                              PromptIcon::Critical);
            d.g_read_aborted = true;
        };
        // Between two reads the user's Cancel gets through; a read under way
        // is finished first.
        const auto go_on = [&](int progress) { return run.next(progress) && !d.g_read_aborted; };

        bool complete = true;
        for (const ReadoutStep& step : m_plan.steps) {
            if (!read_step(run, step)) {
                failed();
                complete = false;
                break;
            }
            if (!go_on(step.progress)) {
                complete = false;
                break;
            }
        }
        // The table counts on from the last step's progress, one for each point: with a last step
        // at 34 the 66 reads would end at 100.
        int progress = m_plan.steps.isEmpty() ? 0 : m_plan.steps.last().progress;
        // Input and output point of one index are read as a pair. The break leaves only the inner
        // loop; complete ends the outer one.
        for (int i = 0; complete && i < 33; ++i) {
            for (const bool in : {true, false}) {
                const int word = (in ? m_plan.tableInWord : m_plan.tableOutWord) + i;
                qint32& into = in ? t.g_table_in[i] : t.g_table_out[i];
                if (!read_point(run, word, readout_table_demo(i), into)) {
                    failed();
                    complete = false;
                    break;
                }
                if (!go_on(++progress)) {
                    complete = false;
                    break;
                }
            }
        }
        // run.next() can end the loops without the flag being set, so each incomplete pass is
        // marked here for the opener.
        if (!complete)
            d.g_read_aborted = true;
    }
    m_running = false;
    done(d.g_read_aborted ? QDialog::Rejected : QDialog::Accepted);
}
