#pragma once

#include "common/qt_forward.h"

#include <QMainWindow>
#include <QRect>
#include <QSize>

class Controls;
class InstrumentMenu;

// The main window: start-up, the menus, the hidden code box and shut-down.
class Frm_Haupt : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_Haupt(QWidget* parent = nullptr);

    // The screen's size in twips used by start-up and shut-down (the primary
    // screen's unless set).
    void setScreenTwips(const QSize& twips) { m_screenTwips = twips; }
    QSize screenTwips() const { return m_screenTwips; }

    // Restores the settings, assigns the texts of the language and searches the
    // serial port. main() calls it before the window is shown, so its boxes come
    // first.
    void start_up();

    // Saves the settings and unloads every window; closing the window and
    // "Beenden" run it.
    void shut_down();

    // Menu captions and the texts of the port search for g_language; the
    // window follows a language change by itself.
    void assign_captions();

    // Window geometry in twips: Left, Top, Width, Height.
    void setPlacementTwips(const QRect& twips);
    QRect placementTwips() const;

    // Ctrl+Shift+I: the access-code box of the hidden calibration windows.
    void run_code_box();

    InstrumentMenu* instrumentMenu() const { return m_instruments; }

    // The status line at the window's foot: the port the link uses and the
    // device it is ("Serialport COM1 – /dev/ttyS0"), or that there is none.
    // Follows the port and the language.
    void show_port();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void restore_placement();
    void read_options();
    bool search_port(); // true when a port opened
    void show_options();
    void show_version();

    Controls* ui;
    QSize m_screenTwips;
    QRect m_twips;     // geometry as last applied, in twips
    QRect m_appliedPx; // the same in pixels, to notice moves by the user
    bool m_shutDown = false;

    // Texts of the port search, assigned with the captions.
    QString m_txtPortTitle;
    QString m_txtPortLine1;
    QString m_txtPortLine2;

    QMenu* Mnu_Datei = nullptr;
    QAction* Mnu_DateiOptionen = nullptr;
    QAction* Mnu_DateiBeenden = nullptr;
    QMenu* Mnu_Geraetetyp = nullptr;
    QMenu* Mnu_Help = nullptr;
    QAction* Mnu_Version = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Lbl_Serialport = nullptr;
    InstrumentMenu* m_instruments = nullptr;
};
