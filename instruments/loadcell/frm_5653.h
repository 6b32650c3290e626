#pragma once

#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// The V5653 load-cell module's main window. It talks to nothing itself: its
// opener has set the line up, and its range setup (Frm_5653Linear) reads and
// writes the module, showing its loading here.
class Frm_5653 : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5653(QWidget* owner);

private:
    Controls* ui;
    QProgressBar* PGB_Load;
    QLabel* Lbl_Load;
};
