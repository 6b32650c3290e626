#pragma once

#include "common/texts.h"

#include <QDialog>
#include <QList>
#include <QSize>

class Controls;
class QLineEdit;

// What tells the two display main windows apart.
struct DisplayMainSpec {
    QString name;
    TextPair title;
    QString model; // shown on the pictures
    int pictures = 1;
    QSize sizeTwips;
    int identityWord = 0;
    QList<qint32> demoReads; // one read of the identity word per demo value
    QList<qint32> accepted;  // identity values of the family
    TextPair rangeMenu;      // the range menu's caption
    QString rangeWindow;
    QString calibrationWindow;    // behind Ctrl+Shift+I and the service password
    QString ctrlShiftLWindow;     // empty: Ctrl+Shift+L does nothing
    bool exitEndsSession = false; // the exit item sends "T7" first
};

// The main window of a display instrument family: it identifies the connected
// instrument, reports the result in its status line and opens the family's
// windows from its menu and its hidden keys.
class DisplayMainWindow : public QDialog {
    Q_OBJECT
public:
    enum class Identification { NoConnection, Identified, WrongInstrument };

    DisplayMainWindow(QWidget* owner, DisplayMainSpec spec);

    Identification identification() const { return m_identification; }

private:
    void identify();
    void show_status();
    bool key(char letter);
    void exit();

    DisplayMainSpec m_spec;
    Controls* ui;
    QLineEdit* Txt_Schirm;
    Identification m_identification = Identification::NoConnection;
};
