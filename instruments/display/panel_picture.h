#pragma once

#include <QString>
#include <QWidget>

// A drawing of a panel display instrument for the family main windows: its
// front with the model and a lit display, or its back with the terminals.
class PanelPicture : public QWidget {
    Q_OBJECT
public:
    enum class View { Front, Back };

    PanelPicture(const QString& model, View view, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {260, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_model;
    View m_view;
};
