#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The serial line as the program needs it: one port, addressed by COM number,
// with the receive threshold emulated on top of the byte stream. Exactly one
// consumer owns the received bytes at a time (the ASCII transaction or the bus).
class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    virtual int portNumber() const = 0;
    // Fails while the port is open (as the line's control does).
    virtual bool setPortNumber(int number) = 0;
    // "9600,N,8,1" style; false when the text is not understood.
    virtual QString settings() const = 0;
    virtual bool setSettings(const QString& settings) = 0;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The device COM port number `number` resolves to now
    // (link/port_device.h), empty where the number leads to none; so that the
    // user sees which device a number is.
    virtual QString device(int number) const = 0;

    virtual int bytesWaiting() const = 0; // received, not yet read
    virtual int bytesToWrite() const = 0; // written, not yet sent
    virtual void discardInput() = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual QByteArray readAll() = 0;

    QString errorString() const { return m_error; }

    // 0: no receive events; N: `received` once N or more bytes wait.
    int receiveThreshold() const { return m_threshold; }
    void setReceiveThreshold(int n);

signals:
    void bytesArrived(); // any new input; waits end early on it
    void received();     // the emulated receive event

protected:
    // Implementations call this whenever input arrived.
    void notifyArrival();
    void setErrorString(const QString& e) { m_error = e; }

private:
    int m_threshold = 0;
    QString m_error;
};

SerialPort& serial_port();
void set_serial_port(SerialPort* port); // not owned
bool has_serial_port();
