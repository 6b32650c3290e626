#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// Erases the parameter memory of the connected instrument: words 0 to 127 are
// written with 0xFFFF, the pattern of an unprogrammed memory.
class Frm_Initloeschen : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWords = 128;
    static constexpr int kErasedPattern = 0xFFFF;

    explicit Frm_Initloeschen(QWidget* owner);

private:
    void erase();

    Controls* ui;
    BusyFlag m_busy;
    QLabel* Lbl_EEPROM;
    QPushButton* But_Loeschen;
    QPushButton* But_Abbrechen;
    QLineEdit* Txt_Adressen;
};
