#pragma once

#include "common/qt_forward.h"

#include <QList>
#include <QObject>

class Controls;

// The 14 items of the main window's instrument menu. Each item ends demo mode,
// unlocks the instrument for writing with "T8" and shows the family's main
// window modally with the main window as owner. Items whose window is not
// built are disabled and say so.
class InstrumentMenu : public QObject {
    Q_OBJECT
public:
    // The items are made through the main window's controls, so they follow
    // its language.
    InstrumentMenu(QMenu* menu, Controls* ui);

    void open_item(int index);
    int count() const { return static_cast<int>(m_actions.size()); }

private:
    void open_plain(int index);
    void open_load_cell(int index);
    void report_no_port();

    QWidget* m_owner;
    QList<QAction*> m_actions;
};
