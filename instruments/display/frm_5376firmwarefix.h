#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <optional>

class Controls;

// Corrects the firmware version word (24) of a display instrument: the
// version typed as printed (9.12) is written one digit per hexadecimal nibble
// (0x912). German only.
class Frm_5376Firmwarefix : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5376Firmwarefix(QWidget* owner);

    // The word of a typed version from 0.00 to 255.99 (hundredths rounded,
    // halves to even); nothing for any other text.
    static std::optional<qint32> firmware_word(const QString& typed);

private:
    bool check();
    void ok();

    Controls* ui;
    BusyFlag m_busy;
    QLineEdit* Txt_Firmware;
    // The box was shown for the text that stands, when the field was left.
    bool m_told = false;
};
