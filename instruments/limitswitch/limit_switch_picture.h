#pragma once

#include <QWidget>

// The V5362 as its configuration window shows it: the DIN-rail housing with
// its input, the two relay contacts and the 4...20 mA output, on white.
class LimitSwitchPicture : public QWidget {
    Q_OBJECT
public:
    explicit LimitSwitchPicture(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
