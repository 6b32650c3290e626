#pragma once

#include "instruments/main_window/scaled_picture.h"

// The load-cell module as its main window shows it: a weight on a bending
// beam cell, the cable to the DIN-rail module and its current output.
class LoadCellPicture : public ScaledPicture {
    Q_OBJECT
public:
    explicit LoadCellPicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
