#pragma once

#include "link/serial_port.h"

#include <QHash>
#include <QList>
#include <QSet>

// An in-process serial port. Port numbers in the available set open; what the
// program writes is logged and emitted as `wrote` for a simulated peer, and the
// peer's bytes come back through deliver(). Input that arrives while the port
// is closed is lost, as on a real line.
class SimSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit SimSerialPort(QObject* parent = nullptr);

    void setAvailablePorts(const QSet<int>& numbers) { m_available = numbers; }
    void setPortAvailable(int number, bool available);
    // The device a number resolves to: `device` once set (empty: none), else
    // "/dev/ttySIM<n>" for an available number and none for another.
    void setDevice(int number, const QString& device) { m_devices.insert(number, device); }
    // On a two-wire line the program reads back every character it sends.
    void setLoopbackEcho(bool on) { m_echo = on; }

    // How many written bytes the port reports as not yet sent (0: the line
    // keeps up). The count stays until set again.
    void setBytesToWrite(int count) { m_toWrite = count; }

    // Bytes from the peer; they wait in the input buffer until read.
    void deliver(const QByteArray& bytes);

    QByteArray written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    // Every (port number, settings) the port was opened with, in order.
    QList<QPair<int, QString>> opens() const { return m_opens; }

    int portNumber() const override { return m_number; }
    bool setPortNumber(int number) override;
    QString settings() const override { return m_settings; }
    bool setSettings(const QString& settings) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString device(int number) const override;
    int bytesWaiting() const override { return static_cast<int>(m_input.size()); }
    int bytesToWrite() const override { return m_open ? m_toWrite : 0; }
    void discardInput() override { m_input.clear(); }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

signals:
    void wrote(const QByteArray& bytes);

private:
    QSet<int> m_available{1};
    QHash<int, QString> m_devices;
    int m_number = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_open = false;
    bool m_echo = false;
    int m_toWrite = 0;
    QByteArray m_input;
    QByteArray m_written;
    QList<QPair<int, QString>> m_opens;
};
