#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// Service read-out of a V6172's firmware version and serial number, without
// the controller window. Reads two words; writes nothing.
class Frm_6172Auslesen : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6172Auslesen(QWidget* owner);

private:
    void build();
    void prepare_port();
    void read_out();

    Controls* ui;
    BusyFlag m_busy;
    QLineEdit* Txt_Firmware = nullptr;
    QLineEdit* Txt_Serial = nullptr;
};
