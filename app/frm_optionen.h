#pragma once

#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// Port and language. Loading probes every port number; OK reopens the chosen
// port at 9600 baud and saves; Cancel puts the port back as it was.
class Frm_Optionen : public QDialog {
    Q_OBJECT
public:
    // OK announces a new language, so open windows re-caption themselves.
    explicit Frm_Optionen(QWidget* owner);

    void reject() override; // Cancel, Esc and the close box

private:
    void load();
    void ok();
    int selected_language() const;
    int selected_port() const;
    void restore_port();

    Controls* ui;

    // The line as it was before the probe, for Cancel.
    struct PortBefore {
        int number = 1;
        QString settings;
        bool noPort = false;
        int commPort = 1;
    } m_before;
    bool m_toldNoPort = false; // OK found no port and said so

    QLabel* Lbl_Schnittstelle;
    QComboBox* Cmb_Schnittstelle;
    QPushButton* But_OK;
    QPushButton* But_Abbrechen;
    QGroupBox* Fra_Sprache;
    QRadioButton* Opt_Deutsch;
    QRadioButton* Opt_English;
    QRadioButton* Opt_Francais;
    QRadioButton* Opt_Italiano;
};
