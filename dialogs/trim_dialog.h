#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "common/texts.h"
#include "common/trim_dialog_state.h"

#include <QDialog>

class Controls;

// One step of a trim value: a minus step raises a value that fell below `low`,
// a plus step lowers one that rose above `high`; each looks only in its own
// direction.
qint32 trim_step(qint32 value, qint32 step, qint32 low, qint32 high);

// What tells the zero dialog from the gain dialog, part by part.
struct TrimDialogKind {
    QString name;
    TextPair title;
    // The field that shows the value, and its caption.
    struct Value {
        QString field;
        QString label;
        TextPair caption;
        int decimals = 0; // the field shows the value / 10^decimals
    } value;
    // Where the instrument keeps the value, and how it takes a new one.
    struct Word {
        int number = 0;
        qint32 demoValue = 0;
        QString command; // sets the value; the instrument applies it at once
    } word;
    // The range every step keeps to, and the fine and coarse steps.
    struct Steps {
        qint32 low = 0;
        qint32 high = 0;
        qint32 fine = 1;
        qint32 coarse = 1;
    } steps;
    // The button that sends the instrument's standard value.
    struct Reset {
        QString button;
        TextPair text;
        qint32 value = 0;
    } reset;
    // The value as trimmed and as read when the dialog opened.
    qint32 TrimDialogState::*edit = nullptr;
    qint32 TrimDialogState::*saved = nullptr;
};

// Trims one parameter word of the instrument live: every step goes to the
// instrument at once, each change bracketed by "T8" (when an instrument was
// identified) and "T7"; OK keeps the value last sent, Cancel sends back the
// value read when the dialog opened. Until that read has succeeded the dialog
// changes nothing: a value left from an earlier opening must never reach the
// instrument. OK after a change made offline says, as every run then does,
// that nothing was programmed.
class TrimDialog : public QDialog {
    Q_OBJECT
protected:
    TrimDialog(QWidget* owner, const TrimDialogKind& kind);

private:
    void load();
    // Sends `value` from `button`, which stays off until the instrument answered.
    void change(QPushButton* button, qint32 value);
    void keep();
    void cancel();
    // Sends one change; true when the instrument took the value.
    bool send(qint32 value);
    void show_value();
    void set_changes_allowed(bool allowed);
    qint32& edit();
    qint32& saved();

    TrimDialogKind m_kind;
    Controls* ui;
    BusyFlag m_busy;
    bool m_read = false; // the load read succeeded
    // A change went nowhere: the link worked offline when it was sent.
    bool m_changedOffline = false;
    QLineEdit* m_field;
    QList<QPushButton*> m_changeButtons;
};
