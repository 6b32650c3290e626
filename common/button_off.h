#pragma once

#include <QPushButton>

// Keeps a button disabled for a run and enables it again however the run ends.
class ButtonOff {
public:
    explicit ButtonOff(QPushButton* button) : m_button(button) { m_button->setEnabled(false); }
    ~ButtonOff() { m_button->setEnabled(true); }
    ButtonOff(const ButtonOff&) = delete;
    ButtonOff& operator=(const ButtonOff&) = delete;

private:
    QPushButton* m_button;
};
