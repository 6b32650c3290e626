#include "instruments/calibration/serial_bar.h"

#include "common/busy_flag.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/wait_cursor.h"
#include "instruments/calibration/serial_proposal.h"
#include "link/link.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// What an offline read of the serial word gives.
constexpr qint32 kDemoSerial = 1234;

} // namespace

SerialBar::SerialBar(Controls* ui, BusyFlag& busy, Rules rules)
    : m_busy(busy), m_rules(std::move(rules)) {
    m_bar = ui->scroll(QStringLiteral("Scr_Serieno"));
    m_bar->setRange(0, m_rules.highest);
    m_bar->setSingleStep(1);
    m_bar->setPageStep(100);
    // Dragging the thumb gives one number, when it is let go.
    m_bar->setTracking(false);
    QObject::connect(m_bar, &QScrollBar::valueChanged, m_bar, [this](int n) { give(n); });
    m_box = ui->field(QStringLiteral("Txt_Serieno"));
    m_box->setReadOnly(true);
    m_box->setText(m_rules.placeholder);
}

std::optional<QString> SerialBar::stored() const {
    if (!settings().contains(m_rules.section, kSerialSettingsKey))
        return std::nullopt;
    const QString text = settings().get(m_rules.section, kSerialSettingsKey);
    return m_rules.usableStored ? m_rules.usableStored(text) : std::optional<QString>(text);
}

void SerialBar::load() {
    m_bar->setEnabled(false);
    // A failed read is shown in the box; nothing is given then.
    if (const std::optional<qint32> found =
            read_word_value(m_rules.word, kDemoSerial, shown_in(m_box)))
        take_found(*found);
    m_bar->setEnabled(true);
}

void SerialBar::take_found(qint32 found) {
    if (m_rules.keeps(found)) {
        set_position(found);
        if (m_rules.giveFoundAgain) {
            give(found);
            return;
        }
        // The instrument keeps its number; nothing is written.
        shared().calibration.g_serial_number = found;
        count(found);
        show_highlighted(m_box, QString::number(found));
        return;
    }
    // The instrument's number is not overwritten unasked; without an
    // instrument there is nothing to give a number to.
    show_highlighted(m_box, word_text(found, m_rules.shownAs));
    if (!link_offline())
        offer(found);
}

void SerialBar::offer(qint32 found) {
    const std::optional<QString> kept = stored();
    const SerialProposal proposal = propose_serial(kept, m_rules.first, m_rules.highest);
    if (proposal.outcome == SerialProposal::Outcome::Next)
        set_position(proposal.number);
    if (const std::optional<int> number =
            confirm_serial_proposal(proposal, kept, m_rules.highest)) {
        give(*number);
        return;
    }
    // Nothing given: the box shows the last number used and the bar stands at
    // it (a stored text that is no number: the instrument's own number).
    const int standing =
        std::clamp(last_serial_used(kept, m_rules.first).value_or(found), 0, m_rules.highest);
    set_position(standing);
    show_normal(m_box, QString::number(standing));
}

void SerialBar::set_position(int number) {
    const QSignalBlocker quiet(m_bar);
    m_bar->setValue(number);
}

void SerialBar::give(int number) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const WaitCursor hourglass;
    const bool wasEnabled = m_bar->isEnabled();
    m_bar->setEnabled(false);
    shared().calibration.g_serial_number = number;
    show_normal(m_box, QString::number(number));
    if (!link().send_command(QStringLiteral("T3"), number, 0))
        show_normal(m_box, shared().link.g_last_error_text);
    else if (read_into(m_box, m_rules.word, kDemoSerial, m_rules.shownAs))
        count(number);
    m_bar->setEnabled(wasEnabled);
}

void SerialBar::count(int number) {
    // Only a number an instrument took or reported counts as given.
    if (!link_offline())
        m_given = number;
}

void SerialBar::remember() const {
    if (m_given)
        settings().save(m_rules.section, kSerialSettingsKey, serial_to_store(stored(), *m_given));
}
