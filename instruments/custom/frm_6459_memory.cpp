// The parameter-memory buttons of Frm_6459_Initialisieren: the check of the
// initialised words, the initialisation, the read-out column and the EEPROM
// tool.

#include "common/back_color.h"
#include "common/link_mode.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/calibration/calibration_steps.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/custom/frm_6459_initialisieren.h"
#include "link/port_mode.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QFrame>
#include <QLineEdit>
#include <QPalette>

namespace {

const QString kBlank = QStringLiteral(" ");

void light(QFrame* lamp, const QColor& colour) {
    set_back_color(lamp, colour);
}

QColor grey(const QWidget* w) {
    return w->palette().color(QPalette::Mid);
}

} // namespace

void Frm_6459_Initialisieren::check_init() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    light(Ind_init_status, grey(Ind_init_status));
    const WaitCursor hourglass;
    Txt_init_EEPROM->setText(QStringLiteral("Checking..."));
    QList<std::optional<qint32>> reads;
    for (int word : v6459::check_words())
        reads << read_word_value(word, -1, ReadFailure::nowhere());
    light(Ind_init_status, v6459::initialised(reads) ? QColor(Qt::green) : QColor(Qt::red));
    Txt_init_EEPROM->setText(kBlank);
}

void Frm_6459_Initialisieren::init_eeprom() {
    {
        const auto busy = m_busy.enter();
        if (!busy)
            return;
        Txt_init_EEPROM->setText(kBlank);
        light(Ind_init_status, grey(Ind_init_status));
        ProgramRun run;
        run.unlock();
        run.write(v6459::words::kInitFlag, 0);
        if (!run.ok()) {
            run.finish();
            return;
        }
        wait_ms(1000);
        run.command(QStringLiteral("A5"), 0);
        if (!run.finish())
            return;
        Txt_init_EEPROM->setText(QStringLiteral("Done"));
        wait_ms(1000);
    }
    check_init();
}

void Frm_6459_Initialisieren::get_eeprom() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const QList<v6459::ReadoutRow>& rows = v6459::readout_rows();
    // The last two keep their text until they are filled.
    for (int i = 0; i < rows.size() - 2; ++i)
        Txt_EEPROM[i]->setText(kBlank);
    for (int i = 0; i < rows.size(); ++i) {
        const std::optional<qint32> value =
            read_word_value(rows[i].word, rows[i].word, ReadFailure::nowhere());
        if (!value) {
            // The link has told why. The words after it are not read: each
            // would wait out its own failure.
            Txt_EEPROM[i]->setText(kStepFailed);
            for (int j = i + 1; j < rows.size(); ++j)
                Txt_EEPROM[j]->setText(kBlank);
            return;
        }
        Txt_EEPROM[i]->setText(read_back_text(v6459::readout_text(rows[i], *value)));
    }
}

void Frm_6459_Initialisieren::clear_data() {
    for (QLineEdit* b : std::as_const(Txt_EEPROM))
        b->setText(kBlank);
}

void Frm_6459_Initialisieren::warm_start() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const std::optional<qint32> value =
        read_word_value(v6459::words::kInitFlag, 0, ReadFailure::nowhere());
    Txt_EEPROM[0]->setText(value ? read_back_text(QString::number(*value)) : kStepFailed);
}

void Frm_6459_Initialisieren::eeprom_tool() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    window_registry().show_modal(QStringLiteral("Frm_EepromManipulation"), this);
    // The tool leaves the port at the speed of its option, 9600 baud as it
    // opens; this module talks at 19200. Two-wire mode it never touches.
    reopen_port_or_tell(kSettings19200);
}
