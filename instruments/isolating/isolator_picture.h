#pragma once

#include "instruments/main_window/scaled_picture.h"

#include <QString>

// The isolating amplifier as its main window shows it: a DIN-rail module
// between an input signal and an output signal, the isolation barrier across
// its middle.
class IsolatorPicture : public ScaledPicture {
    Q_OBJECT
public:
    IsolatorPicture(QWidget* parent, const QString& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_model;
};
