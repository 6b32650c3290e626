/*
 * Carries out calibration steps that have the instrument capture a value and then show it in a
 * read-only box. add_capture_rows() builds a button and a box per step, run_capture() sends the
 * step's command and reads the resulting word back, and the show functions set text and colours
 * together. Failures are written into the same box, so callers need only the returned success or
 * value. Offline and a switch to demo operation during a transfer both count as no success when
 * sending.
 */
#include "instruments/calibration/calibration_steps.h"

#include "common/controls.h"
#include "common/demo_switch.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/wait_cursor.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/run_end.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

QList<CaptureRow> add_capture_rows(Controls* ui, QGridLayout* grid, const QList<CaptureStep>& steps,
                                   const std::function<void(int row)>& run,
                                   const QStringList& tips) {
    QList<CaptureRow> rows;
    for (int i = 0; i < steps.size(); ++i) {
        const CaptureStep& step = steps[i];
        CaptureRow row;
        // The list of tips may be shorter than the steps; rows beyond its end get an empty tip.
        row.button = ui->button(QString::fromUtf8(step.button), QString::fromUtf8(step.caption),
                                i < tips.size() ? TextPair(tips[i]) : TextPair());
        row.box = ui->field(QString::fromUtf8(step.box));
        row.box->setReadOnly(true);
        // Wide enough for a raw value and why a step failed.
        make_room(row.box, Link::failure_texts());
        grid->addWidget(row.button, i, 0);
        grid->addWidget(row.box, i, 1);
        // Each button keeps its own copy of `run` and its row index. With `ui` as context the
        // connection ends when `ui` is destroyed.
        QObject::connect(row.button, &QPushButton::clicked, ui, [run, i] { run(i); });
        rows << row;
    }
    return rows;
}

// All three colour groups are set, so the box keeps its colours when the window loses focus or the
// box is disabled.
void paint_box(QLineEdit* box, const QColor& base, const QColor& text) {
    QPalette p = box->palette();
    for (const QPalette::ColorGroup g :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::Text, text);
    }
    box->setPalette(p);
}

namespace {

void show_in(QLineEdit* box, const QString& text, bool highlighted) {
    // Colours are taken from the application's palette and not from the box, whose own may still
    // be highlighted from an earlier step.
    const QPalette system = QApplication::palette(box);
    paint_box(
        box, system.color(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base),
        system.color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
    show_line(box, text);
}

} // namespace

void show_highlighted(QLineEdit* box, const QString& text) {
    show_in(box, read_back_text(text), !link_offline());
}

void show_normal(QLineEdit* box, const QString& text) {
    show_in(box, text, false);
}

// Masking shows the 16-bit pattern as a positive number: -1 becomes 65535. The other kinds are
// printed with their sign.
QString word_text(qint32 value, WordRead how) {
    return QString::number(how == WordRead::Unsigned ? value & 0xFFFF : value);
}

ReadFailure shown_in(QLineEdit* box) {
    // The box is captured as a pointer and must outlive the read that uses this.
    return ReadFailure::status([box](const QString& text) { show_normal(box, text); });
}

std::optional<qint32> read_into(QLineEdit* box, int word, qint32 demoValue, WordRead how) {
    // Has to exist before the read starts, so that it can notice a switch during it.
    const DemoSwitchWatch demo;
    const std::optional<qint32> value =
        read_word_value(word, demoValue, shown_in(box),
                        how == WordRead::Long ? WordWidth::Bits32 : WordWidth::Bits16);
    // The reason already stands in the box, put there through shown_in().
    if (!value)
        return value;
    // A value did come back, but after a switch it is not taken as the instrument's, so the box
    // gets the error text and the caller nothing.
    if (demo.switched()) {
        show_normal(box, shared().link.g_last_error_text);
        return std::nullopt;
    }
    show_highlighted(box, word_text(*value, how));
    return value;
}

bool send_capture(QLineEdit* box, const QString& command, bool wide, const QString& suffix) {
    // Nothing is sent offline, and false keeps run_capture() from reading a word back.
    if (link_offline()) {
        show_normal(box, read_back_text({}));
        return false;
    }
    const DemoSwitchWatch demo;
    const bool ok =
        (wide ? link().send_command32(command, 0, 0) : link().send_command(command, 0, 0)) &&
        !demo.switched();
    show_normal(box, ok ? command + suffix : shared().link.g_last_error_text);
    return ok;
}

bool run_capture(QLineEdit* box, const CaptureStep& step) {
    // Covers both the command and the read, as it lasts until the return.
    const WaitCursor hourglass;
    // A failed command skips the read, which leaves its error in the box. The read counts as
    // success by having a value at all, so a captured 0 is a success too.
    return send_capture(box, QString::fromUtf8(step.command)) &&
           read_into(box, step.word, step.demoAfterStep);
}

// finish() is called first so that the run is closed offline as well; the link state then turns
// the result into false.
bool finish_step(ProgramRun& run) {
    // Such a step has no success text of its own; offline it still tells
    // that it reached no instrument.
    return run.finish(run_success_text({})) && !link_offline();
}
