#pragma once

#include "link/line_settings.h"
#include "link/serial_port.h"

#include <QSerialPort>

// The serial line over QSerialPort. The COM number is resolved to a device only
// when the port opens, so a configuration change takes effect on the next open.
// A port whose device vanishes (unplugged adapter) closes itself.
class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);
    ~QtSerialPort() override;

    int portNumber() const override { return m_number; }
    bool setPortNumber(int number) override;
    QString settings() const override { return m_settingsText; }
    bool setSettings(const QString& settings) override;

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString device(int number) const override;

    int bytesWaiting() const override;
    int bytesToWrite() const override;
    void discardInput() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

    // The device the port is open on (empty while closed).
    QString deviceName() const { return isOpen() ? m_device : QString(); }

private:
    bool apply(const LineSettings& line);
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_device;
    int m_number = 1;
    QString m_settingsText = QStringLiteral("9600,N,8,1");
    LineSettings m_line;
    quint64 m_session = 0; // counts successful opens
};
