#pragma once

#include "common/qt_forward.h"
#include "instruments/isolating/special_range_window.h"

#include <array>

// Programs a free linear range into a V6203/V7203: input in V, mA, Hz or
// degrees Celsius, output in V or mA, and, where the instrument's
// potentiometer switch is on, the adjustment limits of its potentiometers.
// The load shows the range the instrument holds.
class Frm_6203Spezial : public SpecialRangeWindow {
    Q_OBJECT
public:
    explicit Frm_6203Spezial(QWidget* owner);

private:
    void load();
    void program() override;
    // A new kind starts from its default input ends.
    void choose_kind(SignalKind kind) override;
    QString input_unit() const override;

    // Words 32 to 35 in their order: offset min/max, gain min/max.
    std::array<QLineEdit*, 4> m_pots{};

    qint32 m_sensorType = 0;
    bool m_potsOn = false;
    bool m_loadComplete = false;
};
