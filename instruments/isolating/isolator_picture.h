#pragma once

#include <QWidget>

// The isolating amplifier as its main window shows it: a DIN-rail module
// between an input signal and an output signal, the isolation barrier across
// its middle.
class IsolatorPicture : public QWidget {
    Q_OBJECT
public:
    IsolatorPicture(QWidget* parent, const QString& model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_model;
};
