#pragma once

#include <QString>

// A box that refuses a reading or value before anything is sent: its text
// and title, shown with the error icon.
struct Refusal {
    QString text;
    QString title;
    bool operator==(const Refusal&) const = default;
};

void tell_refusal(const Refusal& refusal);
