/*
 * Runs a small dialog that trims one instrument word live. Opening it reads the word into two
 * shared values, one to restore and one to step from. The step and reset buttons pass through
 * change(), which sends the new value and records it once the instrument has taken it; cancel()
 * sends the restore value through the same send(). The TrimDialogKind supplies the texts, limits,
 * command and shared members, so the code here holds nothing specific to one trim value.
 */
#include "dialogs/trim_dialog.h"

#include "common/config.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "link/link.h"
#include "link/run_end.h"
#include "link/word_read.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// With limits 0 and 100, 98 + 5 stops at 100. A value of 120 stepped by -5 becomes 115: the upper
// limit is not applied on the way down, so the value does not jump.
qint32 trim_step(qint32 value, qint32 step, qint32 low, qint32 high) {
    const qint32 next = value + step;
    if (step < 0)
        return std::max(next, low);
    return std::min(next, high);
}

TrimDialog::TrimDialog(QWidget* owner, const TrimDialogKind& kind)
    : QDialog(owner), m_kind(kind), ui(new Controls(this)) {
    ui->name_window(kind.name, kind.title);

    QLabel* valueLabel = ui->label(kind.value.label, kind.value.caption);
    m_field = ui->field(kind.value.field);
    m_field->setReadOnly(true);
    m_field->setAlignment(Qt::AlignRight);
    scaled_type(m_field, 2);
    // Stands in the field until load() replaces it with the value read or with the error text.
    m_field->setText(format_parts(kind.reset.value, kind.value.decimals));

    QLabel* coarseLabel =
        ui->label(QStringLiteral("Lbl_Grobeinstellung"), {"Grobeinstellung", "Adjust"});
    QLabel* fineLabel =
        ui->label(QStringLiteral("Lbl_Feineinstellung"), {"Feineinstellung", "Fine adjust"});
    QPushButton* coarseMinus = ui->button(QStringLiteral("But_Gminus"), "-");
    QPushButton* coarsePlus = ui->button(QStringLiteral("But_Gplus"), "+");
    QPushButton* fineMinus = ui->button(QStringLiteral("But_Fminus"), "-");
    QPushButton* finePlus = ui->button(QStringLiteral("But_Fplus"), "+");
    QPushButton* resetButton = ui->button(kind.reset.button, kind.reset.text);
    QPushButton* ok = ui->button(QStringLiteral("But_OK"), "&OK");
    ok->setDefault(true); // Enter keeps the value last sent
    QPushButton* cancelButton =
        ui->button(QStringLiteral("But_Abbrechen"), {"A&bbrechen", "&Cancel"});
    // OK and Cancel are left out, so the dialog can still be closed after a failed read.
    m_changeButtons = {coarseMinus, coarsePlus, fineMinus, finePlus, resetButton};

    auto* steps = new QGridLayout;
    steps->addWidget(coarseLabel, 0, 0, 1, 2, Qt::AlignHCenter);
    steps->addWidget(fineLabel, 0, 3, 1, 2, Qt::AlignHCenter);
    steps->addWidget(coarseMinus, 1, 0);
    steps->addWidget(coarsePlus, 1, 1);
    steps->setColumnMinimumWidth(2, 16);
    steps->addWidget(fineMinus, 1, 3);
    steps->addWidget(finePlus, 1, 4);
    auto* left = new QVBoxLayout;
    left->addWidget(valueLabel);
    left->addWidget(m_field);
    left->addSpacing(8);
    left->addLayout(steps);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(resetButton);
    right->addStretch();
    right->addWidget(ok);
    right->addWidget(cancelButton);
    auto* row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addSpacing(16);
    row->addLayout(right);
    ui->layout()->addLayout(row);

    // The current value is fetched at the click, so successive steps build on each other. The
    // limits come from m_kind because the constructor's `kind` may be gone by then.
    const auto stepping = [this](QPushButton* button, qint32 delta) {
        connect(button, &QPushButton::clicked, this, [this, button, delta] {
            change(button, trim_step(edit(), delta, m_kind.steps.low, m_kind.steps.high));
        });
    };
    // The sign of the step also tells trim_step() which limit to apply.
    stepping(coarseMinus, -kind.steps.coarse);
    stepping(coarsePlus, kind.steps.coarse);
    stepping(fineMinus, -kind.steps.fine);
    stepping(finePlus, kind.steps.fine);
    connect(resetButton, &QPushButton::clicked, this,
            [this, resetButton] { change(resetButton, m_kind.reset.value); });
    connect(ok, &QPushButton::clicked, this, &TrimDialog::keep);
    connect(cancelButton, &QPushButton::clicked, this, &TrimDialog::cancel);

    ui->place(600);
    // Comes last because it writes to the field and switches the buttons created above.
    load();
}

// The pointer to member picks the shared value this kind of dialog works on.
qint32& TrimDialog::edit() {
    return shared().trim.*m_kind.edit;
}

qint32& TrimDialog::saved() {
    return shared().trim.*m_kind.saved;
}

void TrimDialog::show_value() {
    m_field->setText(format_parts(edit(), m_kind.value.decimals));
}

void TrimDialog::set_changes_allowed(bool allowed) {
    for (QPushButton* b : m_changeButtons)
        b->setEnabled(allowed);
}

void TrimDialog::load() {
    const std::optional<qint32> value =
        read_word_value(m_kind.word.number, m_kind.word.demoValue, ReadFailure::nowhere());
    m_read = value.has_value();
    set_changes_allowed(m_read);
    if (!m_read) {
        // The line failed: its box has been shown, and a closing command would
        // only fail again.
        show_line(m_field, shared().link.g_last_error_text);
        return;
    }
    // The value is saved as read, before clamping, so that Cancel restores exactly what the
    // instrument held. With an upper limit of 100 a word of 130 is saved as 130 and edited from
    // 100; nothing is sent until a button is pressed.
    saved() = *value;
    edit() = std::clamp(saved(), m_kind.steps.low, m_kind.steps.high);
    show_value();
    link().send_command(QStringLiteral("T7"), 0, 0);
}

bool TrimDialog::send(qint32 value) {
    // Stops at the first failed command: the link has told the user, and the
    // instrument keeps its value.
    Link& l = link();
    // The unlock word has to go ahead of the value. If it fails, the value is not sent.
    if (shared().instrument.g_device_identified &&
        !l.send_command(QStringLiteral("T8"), Config::write_unlock_word(), 0))
        return false;
    if (!l.send_command(m_kind.word.command, value, 0))
        return false;
    // The result is not used: the value has been taken by now, and reporting a failure would make
    // change() drop a number the instrument already works with.
    l.send_command(QStringLiteral("T7"), 0, 0);
    return true;
}

void TrimDialog::change(QPushButton* button, qint32 value) {
    // The guard lives until the method returns, so a click that arrives while a command is still
    // running is dropped instead of starting a second exchange.
    const auto busy = m_busy.enter();
    if (!busy || !m_read)
        return;
    button->setEnabled(false);
    // The shared value moves only after a successful send. After a failure show_value() puts the
    // last accepted number back into the field.
    if (send(value)) {
        edit() = value;
        // Once set it stays set, even if later changes are made online.
        m_changedOffline = m_changedOffline || link_offline();
    }
    show_value();
    button->setEnabled(true);
}

void TrimDialog::keep() {
    if (m_changedOffline)
        prompts().message(offline_run_text(RunKind::Write), offline_run_title(),
                          PromptIcon::Information);
    accept();
}

// Shares the guard with change(), so a restore cannot cut into a running step. The saved value is
// sent even when nothing was changed.
void TrimDialog::cancel() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Without a successful read there is nothing known to go back to; a
    // restore that failed leaves the dialog open for another try.
    if (m_read && !send(saved()))
        return;
    reject();
}
