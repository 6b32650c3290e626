/*
 * Adds to the linear window a unit of up to eight characters and display bounds that depend on one
 * flag bit. opening_reads() has to run before prepare_range(), which relies on m_fiveDigit. The
 * unit lives in m_unit as two 32-bit words: it is read into the box, taken back from it by
 * check_unit(), and written by write_after_table().
 */
#include "instruments/display/frm_6281linear.h"

#include "common/controls.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/display/display_words.h"
#include "link/link.h"
#include "link/program_run.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dw = display_words;

Frm_6281Linear::Frm_6281Linear(QWidget* owner)
    : DisplayLinearWindow(owner, {.name = QStringLiteral("Frm_6281Linear"),
                                  .sizeTwips = {6640, 5590},
                                  .wide = true,
                                  .limitDialog = QStringLiteral("Frm_Grenzwerte32"),
                                  .outputDialog = QStringLiteral("Frm_Signalausgang32"),
                                  .temperatureDialog = QStringLiteral("Frm_Tempsensor32"),
                                  .readoutWindow = QStringLiteral("Frm_6281Gerätedatenlesen")}) {
    auto* Lbl_Einheit =
        ui->label(QStringLiteral("Lbl_Einheit"), {"Einheit (max 8 Char.)", "Unity (max 8 Char.)"});
    Txt_Einheit = ui->field(QStringLiteral("Txt_Einheit"));
    Txt_Einheit->setMaximumWidth(110);
    m_rangeGrid->addWidget(Lbl_Einheit, 5, 0, 1, 2);
    m_rangeGrid->addWidget(Txt_Einheit, 5, 2);
    EntryField::watch(Txt_Einheit, [this] { check_unit(); });
    // Left to the end because read_after_response_time() fills Txt_Einheit, which must exist by
    // then.
    load();
}

void Frm_6281Linear::opening_reads() {
    WaitCursor hourglass;
    // A failed read keeps the flags held so far, and the number of digits then follows from those.
    if (const auto v = read_word_value(dw::kFlags, 0, status_line()))
        m_flags = *v;
    m_fiveDigit = (m_flags & dw::kFiveDigit) != 0;
    if (const auto v = read_word_value(dw::kOptions, 0, status_line())) {
        m_options = *v;
        // Offline the option word is a demo value, which says nothing of the
        // instrument's contacts: the button stays.
        But_Grenzwerte->setVisible(link_offline() || (m_options & dw::kOptionLimitContacts) != 0);
    }
}

void Frm_6281Linear::read_after_response_time() {
    if (const auto first = read_word_value(dw::kUnit1, 0, ReadFailure::box(), WordWidth::Bits32)) {
        // m_unit changes only when both words have arrived, so a failed second read cannot leave
        // half of a new unit beside half of an old one.
        if (const auto second =
                read_word_value(dw::kUnit2, 0, ReadFailure::box(), WordWidth::Bits32)) {
            m_unit = {*first, *second};
            Txt_Einheit->setText(unit_text(m_unit));
        }
    }
}

void Frm_6281Linear::prepare_range() {
    // The display bounds follow the five-digit bit.
    m_panel.rules.displayLow = m_fiveDigit ? -100000 : -10000;
    m_panel.rules.displayHigh = m_fiveDigit ? 100000 : 10000;
    // The caption states the same bounds as the rules above, so the two have to be changed
    // together.
    ui->set_caption(
        m_panel.Lbl_Anzeige,
        m_fiveDigit
            ? TextPair{"(-100000 bis 100000 Teile möglich)", "(-100000 to 100000 parts possible)"}
            : TextPair{"(-10000 bis 10000 Teile möglich)", "(-10000 to 10000 parts possible)"});
    if (const auto type = read_word_value(dw::kIdentity, 0, ReadFailure::box()))
        shared().limits.g_device_type = *type;
}

std::optional<qint64> Frm_6281Linear::read_measured() {
    Link& l = link();
    const qint32& reply = shared().link.g_reply_value;
    if (!l.send_command(dw::kCmdMeasuredHigh, 0, 5678))
        return std::nullopt;
    // reply refers to the shared answer, which the next command overwrites; the high half has to
    // be copied before the low half is requested.
    const qint32 high = reply;
    if (!l.send_command(dw::kCmdMeasuredLow, 0, 1234))
        return std::nullopt;
    return measured_value(high, reply);
}

bool Frm_6281Linear::write_after_table(ProgramRun& run) {
    // If the first word fails, the second is not written and the caller gets false.
    return run.write_long(dw::kUnit1, m_unit.first) && run.write_long(dw::kUnit2, m_unit.second);
}

void Frm_6281Linear::temperature_programmed() {
    Txt_Einheit->setText(QStringLiteral("°C"));
    // write_after_table() sends m_unit and not the text of the box, so both have to be set.
    m_unit = unit_words(Txt_Einheit->text());
}

void Frm_6281Linear::check_unit() {
    const QString typed = Txt_Einheit->text();
    m_unit = unit_words(typed);
    const QString shown = unit_field_text(typed);
    // setText() moves the cursor to the end and clears the undo history, so the box is left alone
    // when nothing changed.
    if (shown != typed)
        Txt_Einheit->setText(shown);
}
