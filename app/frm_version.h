#pragma once

#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// The about window. Ctrl+Shift+I and the service password open the
// customer-specific service menu from here.
class Frm_Version : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Version(QWidget* owner);

    static QString version_text() { return QStringLiteral("2.29.00"); }

private:
    void open_service_menu();

    Controls* ui;
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Lbl_Version;
    QPushButton* But_OK;
};
