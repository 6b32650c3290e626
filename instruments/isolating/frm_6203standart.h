#pragma once

#include "common/busy_flag.h"
#include "instruments/isolating/range_run.h"

#include <QDialog>
#include <array>

class Controls;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Programs one of the standard input and output types into a V6203/V7203:
// the range word and a linear table pair. The load preselects the types the
// instrument holds and tells when its range is none of them.
class Frm_6203Standart : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6203Standart(QWidget* owner);

    void reject() override;

private:
    void load();
    void program();
    void leave();
    void store_types();

    Controls* ui;
    std::array<QRadioButton*, 6> m_in{};
    std::array<QRadioButton*, 5> m_out{};
    QCheckBox* Chk_Limit;
    QPushButton* But_Programmieren;
    QLineEdit* Txt_Programmieren;
    BusyFlag m_busy;
};
