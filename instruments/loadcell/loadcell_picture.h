#pragma once

#include <QWidget>

// The load-cell module as its main window shows it: a weight on a bending
// beam cell, the cable to the DIN-rail module and its current output.
class LoadCellPicture : public QWidget {
    Q_OBJECT
public:
    explicit LoadCellPicture(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
