#pragma once

#include "common/qt_forward.h"

#include <QObject>
#include <functional>

class Controls;

// The sensor types an RS485 module accepts (0 to 7, one per word 6, 7 and 8):
// the heading, "Registrieren", the three fields and the legend of the
// variants' numbers. A text that is no type becomes "1": the first field when
// it is left, the other two at every change. A field turns green once the
// module holds its type.
class SensorTypeFields : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstWord = 6;

    SensorTypeFields(Controls* ui, QWidget* window, const char* initial);

    QGroupBox* frame() const { return m_frame; }
    QPushButton* button() const { return m_button; }
    QLineEdit* field(int i) const { return m_fields[i]; }
    // The field's type as a whole number (halves to even); 1 for a text that
    // is none.
    qint32 type(int i) const;

    void paint_registered(int i);
    void paint_normal(int i);
    void paint_all_normal();

    // "Registrieren": the three types go to the module one after another by
    // `write` (given the field's index; true when the module holds the
    // type). A field turns green once its type went in; the first that did
    // not stays normal and the rest are not sent. True when all three went in.
    bool register_each(const std::function<bool(int i)>& write);

private:
    void check(int i);

    QGroupBox* m_frame;
    QPushButton* m_button;
    QLineEdit* m_fields[3];
};
