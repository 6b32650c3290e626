#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/serial_bar_window.h"
#include "instruments/isolating/output_stage_7537.h"

#include <QList>
#include <array>
#include <memory>

// Factory calibration of the V7537 isolating amplifier: the zero and
// full-scale captures of its four input ranges, the two-point calibration of
// its three output ranges with the next step marked in cyan, and its serial
// number, which a scroll bar writes at every change. Leaving with "Beenden"
// sets gain 100 % and zero 0 before the change ends.
class Frm_7537Initialisieren : public SerialBarWindow {
    Q_OBJECT
public:
    explicit Frm_7537Initialisieren(QWidget* owner);

private:
    void build() override;
    QLayout* build_input();
    QLayout* build_output();
    QLayout* build_bottom();
    void load() override;

    void capture_zeros();
    void capture_full_scale(int range);

    std::array<QLineEdit*, 4> m_zeroBoxes{};
    std::array<QPushButton*, 4> m_fullButtons{};
    std::array<QLineEdit*, 4> m_fullBoxes{};
    std::unique_ptr<OutputStage7537> m_outputs;
    QLineEdit* Txt_Version = nullptr;
};
