#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// The calibration of the V5653's data interface, which speaks the ASCII
// transaction at 9600 baud on four wires: it captures its readings at 4 mA
// and at 20 mA into words 2 and 3, shows them and its firmware, and takes the
// calibration over. German only.
class Frm_5653Dateninterface : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5653Dateninterface(QWidget* owner);

private:
    void capture(bool twenty);
    void take_over();
    void read_out();

    Controls* ui;
    BusyFlag m_busy;
    QPushButton* But_4mA;
    QPushButton* But_20mA;
    QPushButton* But_init;
    QLineEdit* Txt_4mA;
    QLineEdit* Txt_20mA;
    QLabel* Lbl_firmware;
    QLabel* Lbl_min;
    QLabel* Lbl_max;
};
