#pragma once

#include <QByteArray>
#include <QObject>

// The simulated instrument of the ASCII protocol. Transports (the in-process
// port, the pty bridge) hand it what the program sent and put what it transmits
// on the line.
class SimInstrument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Bytes the program sent, in arrival order (frames may come split).
    void receive(const QByteArray& bytes);

signals:
    // Bytes the instrument puts on the line now (its own delays already taken).
    void transmit(const QByteArray& bytes);
};
