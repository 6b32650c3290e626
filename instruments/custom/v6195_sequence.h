#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class V6195Link;

// The requests of one button of the V6195 window, run one after another. The
// run stops at its first failed request: every later request and pause does
// nothing and fails, so nothing further is written to the module. The failure
// is told once, in a box under "Kommunikationsfehler": `lead` (what the button
// was doing and that it stopped), then which request failed and why.
class V6195Sequence {
public:
    V6195Sequence(V6195Link& link, QString lead);
    V6195Sequence(const V6195Sequence&) = delete;
    V6195Sequence& operator=(const V6195Sequence&) = delete;

    bool write(int reg, quint16 value);
    std::optional<quint16> read(int reg);
    bool pause(int ms);

    bool ok() const { return !m_failed; }

private:
    void fail();

    V6195Link& m_link;
    QString m_lead;
    bool m_failed = false;
};
