#pragma once

#include "instruments/isolating/standard_range_window.h"

// The standard-range window of the V6203/V7203.
class Frm_6203Standart : public StandardRangeWindow {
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
