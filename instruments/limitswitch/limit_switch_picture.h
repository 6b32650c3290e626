#pragma once

#include "instruments/main_window/scaled_picture.h"

// The V5362 as its configuration window shows it: the DIN-rail housing with
// its input, the two relay contacts and the 4...20 mA output, on white.
class LimitSwitchPicture : public ScaledPicture {
    Q_OBJECT
public:
    explicit LimitSwitchPicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
