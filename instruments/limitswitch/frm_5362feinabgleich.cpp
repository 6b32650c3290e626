/*
 * Offers a scroll bar each for the zero and the gain trim of the input amplifier and writes a trim
 * to the instrument as soon as its bar is moved. Trim::taken holds the value last read or
 * successfully written, or nothing when it is unknown, and show() derives both the bar and the
 * label from it. Loading, moving and resetting all end in show(), so the display returns to the
 * known value after a failed write. m_busy keeps writes and leaving from overlapping.
 */
#include "instruments/limitswitch/frm_5362feinabgleich.h"

#include "common/controls.h"
#include "common/shared.h"
#include "common/texts.h"
#include "instruments/limitswitch/v5362_calibration.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

Frm_5362Feinabgleich::Frm_5362Feinabgleich(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600, {4800, 3600});
    // The bars are already connected to moved(), but show() blocks their signals, so loading a
    // trim does not write it back.
    load(m_gain, 1000);
    load(m_zero, 0);
    link().send_command(QStringLiteral("T7"), 0, 0);
}

void Frm_5362Feinabgleich::build() {
    ui->name_window(QStringLiteral("Frm_5362Feinabgleich"),
                    {"Feinabgleich Eingangsverstärker", "Input amplifier fine adjustment"});
    QLabel* Lbl_min = ui->label(QStringLiteral("Lbl_min"));
    QLabel* Lbl_max = ui->label(QStringLiteral("Lbl_max"));
    // Both languages say "Min." and "Max."; the design text of the others
    // is written in lower case.
    ui->follow_language([Lbl_min, Lbl_max] {
        const bool chosen = language_has_texts(shared().options.g_language);
        Lbl_min->setText(chosen ? QStringLiteral("Min.   (0%)") : QStringLiteral("min.   (0%)"));
        Lbl_max->setText(chosen ? QStringLiteral("Max. (100%)") : QStringLiteral("max. (100%)"));
    });

    // The connection below keeps a reference to trim, so this may be called with members such as
    // m_zero and m_gain, not with a local variable.
    const auto make_trim = [this](Trim& trim, int word, const char* bar, const char* label) {
        trim.word = word;
        trim.bar = ui->scroll(QString::fromUtf8(bar), Qt::Vertical);
        trim.bar->setRange(-v5362::kTrimLimit, v5362::kTrimLimit);
        trim.bar->setSingleStep(1);
        trim.bar->setPageStep(10);
        // A dragged thumb writes once, where it is let go.
        trim.bar->setTracking(false);
        trim.bar->setMinimumHeight(120);
        trim.label = ui->label(QString::fromUtf8(label));
        trim.label->setAlignment(Qt::AlignCenter);
        trim.label->setMinimumWidth(trim.label->fontMetrics().horizontalAdvance("-00000"));
        // Connected after setRange(), which can itself change the value and would then start a
        // write.
        connect(trim.bar, &QScrollBar::valueChanged, this, [this, &trim] { moved(trim); });
    };
    make_trim(m_zero, v5362::word::kZeroTrim, "Scr_Null", "Lbl_Zero");
    make_trim(m_gain, v5362::word::kGainTrim, "Scr_Gain", "Lbl_Gain");

    QPushButton* But_Standart =
        ui->button(QStringLiteral("But_Standart"), {"&Standarteinstellung", "&Standart values"});
    QPushButton* But_Beenden = ui->button(QStringLiteral("But_Beenden"), {"&beenden", "E&xit"});
    connect(But_Standart, &QPushButton::clicked, this, &Frm_5362Feinabgleich::standard);
    connect(But_Beenden, &QPushButton::clicked, this, &Frm_5362Feinabgleich::leave);

    auto* bars = new QGridLayout;
    bars->addWidget(Lbl_min, 0, 0, Qt::AlignHCenter);
    bars->addWidget(m_zero.bar, 1, 0, Qt::AlignHCenter);
    bars->addWidget(m_zero.label, 2, 0, Qt::AlignHCenter);
    bars->addWidget(Lbl_max, 0, 1, Qt::AlignHCenter);
    bars->addWidget(m_gain.bar, 1, 1, Qt::AlignHCenter);
    bars->addWidget(m_gain.label, 2, 1, Qt::AlignHCenter);
    bars->setRowStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(But_Standart);
    buttons->addWidget(But_Beenden);
    auto* columns = new QHBoxLayout;
    columns->addLayout(bars, 1);
    columns->addSpacing(12);
    columns->addLayout(buttons);
    ui->layout()->addLayout(columns, 1);
}

void Frm_5362Feinabgleich::show(Trim& trim) {
    // The window's own setting is no move of the user's: it writes nothing.
    const QSignalBlocker quiet(trim.bar);
    // A vertical scroll bar has its minimum at the top, so the label negates the trim to let
    // numbers grow upwards: a trim of -120 puts the thumb above the middle and reads 120. An
    // unknown trim rests at 0 with an empty label.
    trim.bar->setValue(trim.taken ? v5362::trim_on_bar(*trim.taken) : 0);
    trim.label->setText(trim.taken ? QString::number(-*trim.taken) : QString());
}

void Frm_5362Feinabgleich::load(Trim& trim, qint32 demoValue) {
    // A trim that could not be read is not known: its label stays empty rather
    // than showing a value that another word left behind.
    trim.taken = read_word_value(trim.word, demoValue, ReadFailure::nowhere());
    show(trim);
}

void Frm_5362Feinabgleich::moved(Trim& trim) {
    const auto busy = m_busy.enter();
    // The thumb has already moved when this is called, so a refused move must set it back to the
    // known value.
    if (!busy) {
        show(trim);
        return;
    }
    const qint32 value = trim.bar->value();
    // Disabled until the run is over, so the user cannot move the bar on while its value is being
    // written.
    trim.bar->setEnabled(false);
    ProgramRun run;
    run.unlock();
    // The known value changes on success alone; the final show() depends on that to undo a failed
    // move.
    if (run.write(trim.word, value))
        trim.taken = value;
    run.lock();
    run.finish();
    // After a failed write the bar goes back to what the instrument holds.
    show(trim);
    trim.bar->setEnabled(true);
}

void Frm_5362Feinabgleich::standard() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // Both trims share one unlocked run, yet each records its own success. If the gain is written
    // and the zero fails, the gain shows 0 and the zero keeps its former value.
    for (Trim* trim : {&m_gain, &m_zero})
        if (run.write(trim->word, 0))
            trim->taken = 0;
    run.lock();
    run.finish();
    show(m_gain);
    show(m_zero);
}

void Frm_5362Feinabgleich::leave() {
    const auto busy = m_busy.enter();
    // Leaving waits for a running write: the click is ignored and has to be repeated.
    if (!busy)
        return;
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}
