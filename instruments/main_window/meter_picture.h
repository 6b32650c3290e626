#pragma once

#include "instruments/main_window/scaled_picture.h"

#include <QString>

// The front of a panel meter as the family main windows show it: a panel
// housing with its display (a typical reading and its unit), two contact
// lamps, the keys and the model name.
class MeterPicture : public ScaledPicture {
    Q_OBJECT
public:
    MeterPicture(const QString& model, const QString& reading, const QString& unit,
                 QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_model;
    QString m_reading;
    QString m_unit;
};
