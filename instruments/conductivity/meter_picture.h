#pragma once

#include <QString>
#include <QWidget>

// The front of a conductivity meter as the main windows show it: a panel
// housing with its display (a conductivity reading), two contact lamps, the
// keys and the model name.
class MeterPicture : public QWidget {
    Q_OBJECT
public:
    MeterPicture(const QString& model, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_model;
};
