#pragma once

#include "common/qt_forward.h"
#include "common/texts.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <optional>

class Controls;

// What tells the family main windows apart, beyond their own menus and
// pictures.
struct FamilyMainSpec {
    QString name;
    TextPair title;
    QSize sizeTwips;
    int identityWord = 0;
    QList<qint32>
        demoReads;          // one read of the identity word per demo value; the last answer decides
    QList<qint32> accepted; // identity values of the family
    // Sends its own "T8" before the identification; the status then says
    // "Kommunikation läuft" once the instrument took it.
    bool unlocksAtLoad = false;
    QString calibrationWindow;    // behind Ctrl+Shift+I and the service password
    QString ctrlShiftLWindow;     // empty: Ctrl+Shift+L does nothing
    bool exitEndsSession = false; // the exit item sends "T7" first
    // Texts of the file menu and its exit item.
    QString fileMenuName = QStringLiteral("Mnu_Datei");
    TextPair fileMenuText{"&Datei", "&File"};
    TextPair exitText{"&Beenden", "E&xit"};
    // The status line by Status; empty: the texts every family shares. A
    // family's list without a text for Status::Demo shows the shared one.
    QList<TextPair> statusTexts{};
    // A passed identity check sets g_device_identified (which the zero and
    // gain dialogs consult); a family whose instrument needs no fresh unlock
    // there leaves it alone.
    bool setsIdentified = true;
    // A failed read of the identity word counts as a wrong instrument, not as
    // the status before it: a family that keeps the value read must not keep
    // one that another word left.
    bool failedReadIsWrong = false;
    // A family that reads no identity word: the status line says only whether
    // a port is in use (Communicating online, NoConnection in demo mode or
    // without a port), and g_device_identified is left alone.
    bool identifies = true;
};

// The main window of an instrument family: it identifies the connected
// instrument by its identity word, reports the result in its status line
// (while the link works offline Status::Demo: no identity is judged from a
// demo value or from the 0 a read gives without a port), opens the family's
// calibration behind Ctrl+Shift+I and the service password,
// and its exit item closes it. The family adds its own menus after the file
// menu and its pictures below the status line, then calls start().
class FamilyMainWindow : public QDialog {
    Q_OBJECT
public:
    enum class Status { NoConnection, Communicating, Identified, WrongInstrument, Demo };

    Status status() const { return m_status; }

protected:
    FamilyMainWindow(QWidget* owner, FamilyMainSpec spec);

    // Places the window, installs its hidden keys and identifies the instrument
    // (or, for a family that does not, shows whether a port is in use).
    void start();

    // The identity word as read, nothing when the read failed.
    std::optional<qint32> identity() const { return m_identity; }

    // A file menu item in front of the exit item, a separator between them.
    QAction* file_item(const QString& name, const TextPair& text);

    Controls* ui;
    QMenuBar* m_menus; // the file menu first

private:
    void identify();
    void show_status();
    bool key(char letter);
    void exit();

    FamilyMainSpec m_spec;
    QLineEdit* Txt_Schirm;
    QMenu* m_file;
    QAction* m_exit;
    QAction* m_fileSeparator = nullptr;
    Status m_status = Status::NoConnection;
    std::optional<qint32> m_identity;
};
