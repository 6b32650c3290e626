#pragma once

#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// The customer-specific service menu: each entry shows one calibration window
// modally with this window as owner and sets nothing around it.
class Frm_Kundenspezifisch : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Kundenspezifisch(QWidget* owner);

private:
    void entry(QMenu* menu, const char* control, const char* text, const char* window);
    void open_entry(const QString& window);

    Controls* ui;
};
