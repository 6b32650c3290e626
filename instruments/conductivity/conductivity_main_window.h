#pragma once

#include "common/texts.h"

#include <QDialog>
#include <QList>

class Controls;
class QLineEdit;

// What tells the three conductivity main windows apart.
struct ConductivityMainSpec {
    QString name;
    TextPair title;
    QString model;              // shown on the picture
    QList<qint32> accepted;     // identity codes of the family in word 0
    qint32 demoIdentity = 0;    // the identification read's demo value
    bool unlocksAtLoad = false; // sends its own "T8" before the identification
    QString settingsItem;       // the settings item's name
    QString settingsWindow;
    QString calibrationWindow;   // behind Ctrl+Shift+I and the service password
    bool exitEndsSession = true; // "Beenden" sends "T7" first
};

// The main window of a conductivity meter family: it identifies the
// connected instrument by word 0 and reports the result in its status line,
// opens the family's settings window from its menu and, behind Ctrl+Shift+I
// and the service password, its factory calibration.
class ConductivityMainWindow : public QDialog {
    Q_OBJECT
public:
    enum class Status { NoConnection, Communicating, Identified, WrongInstrument };

    ConductivityMainWindow(QWidget* owner, ConductivityMainSpec spec);

    Status status() const { return m_status; }

private:
    void identify();
    void show_status();
    bool key(char letter);
    void exit();

    ConductivityMainSpec m_spec;
    Controls* ui;
    QLineEdit* Txt_Schirm;
    Status m_status = Status::NoConnection;
};
