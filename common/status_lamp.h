#pragma once

#include <QColor>
#include <QWidget>

// The round transfer lamp of the range windows: green while a poll talks to
// the instrument, black otherwise.
class StatusLamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ lit)
public:
    explicit StatusLamp(QWidget* parent = nullptr);

    void set_lit(bool on);
    bool lit() const { return m_lit; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
};
