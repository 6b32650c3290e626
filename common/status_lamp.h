#pragma once

#include <QColor>
#include <QWidget>

// A round lamp: green while lit, otherwise black (the transfer lamp of the
// range windows) or the colour a window gives it (red for a link that is down).
class StatusLamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ lit)
public:
    explicit StatusLamp(QWidget* parent = nullptr);

    void set_lit(bool on);
    bool lit() const { return m_lit; }
    void set_dark_color(const QColor& color);
    // The colour the lamp shows now.
    QColor color() const;

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
    QColor m_dark = QColor(0, 0, 0);
};
