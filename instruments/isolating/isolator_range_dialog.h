#pragma once

#include "common/busy_flag.h"

#include <QDialog>

// What the range and curve windows of the isolating amplifiers share: a busy
// flag whose run keeps the window open (neither the exit nor the close box
// ends it while a run writes into the window), and the exit that ends the
// change session ("T0", "T7") and closes the window.
class IsolatorRangeDialog : public QDialog {
    Q_OBJECT
public:
    void reject() override;

protected:
    explicit IsolatorRangeDialog(QWidget* owner) : QDialog(owner) {}

    // The exit; before_leaving() first.
    void leave();
    // What a window keeps before it is left; nothing unless it says.
    virtual void before_leaving() {}

    // Every run enters it first.
    BusyFlag m_busy;
};
