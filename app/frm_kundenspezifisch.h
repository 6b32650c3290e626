#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QAction;
class QMenu;

// The customer-specific service menu: each entry shows one calibration window
// modally with this window as owner and sets nothing around it.
class Frm_Kundenspezifisch : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Kundenspezifisch(QWidget* owner);

private:
    void add_entry(QMenu* menu, const char* control, const char* text, const char* window);
    void open_entry(const QString& window);
    void update_availability();

    QList<QPair<QAction*, QString>> m_entries; // entry and the window it shows
};
