#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <optional>

class Controls;

// Fine trim of the V5362 input amplifier: the zero and the gain trim, each on
// a vertical bar and written to the instrument as soon as the bar moved, in a
// change of its own ("T8", the word, "T7"). The labels show each trim with its
// sign reversed, so that moving a thumb up raises the number.
//
// A bar set by the window itself (at opening, after a failed write, by the
// standard button) writes nothing. A trim stored beyond the bar's range puts
// the thumb at the nearer end while the label shows the stored value.
class Frm_5362Feinabgleich : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5362Feinabgleich(QWidget* owner);

private:
    struct Trim {
        int word = 0;
        QScrollBar* bar = nullptr;
        QLabel* label = nullptr;
        std::optional<qint32> taken; // the value the instrument holds, as far as known
    };

    void build();
    void load(Trim& trim, qint32 demoValue);
    void moved(Trim& trim);
    void standard();
    void leave();
    // Shows what the instrument holds (or nothing known) on the bar and label.
    void show(Trim& trim);

    Controls* ui;
    BusyFlag m_busy;
    Trim m_zero;
    Trim m_gain;
};
