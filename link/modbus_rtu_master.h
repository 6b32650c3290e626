#pragma once

#include "common/qt_forward.h"
#include "link/modbus_master.h"

#include <QHash>
#include <QPointer>
#include <QVector>

class QModbusReply;
class QModbusRtuSerialClient;

// The Modbus master over a serial line in RTU framing (QModbusRtuSerialClient).
// Register numbers are protocol addresses (register n is address n); a read
// uses function 03, a one-register write function 06. The client puts one
// request on the line at a time and queues the others. A request is sent once:
// an unanswered command is not repeated behind the operator's back.
class ModbusRtuMaster : public ModbusMaster {
    Q_OBJECT
public:
    explicit ModbusRtuMaster(QObject* parent = nullptr);
    ~ModbusRtuMaster() override;

    void set_port_number(int number) override;
    void set_line(const LineSettings& line, int responseTimeoutMs) override;

    bool open() override;
    void close() override;
    bool is_open() const override;

    bool define_read_task(int task, int slave, int first, int count, int intervalMs) override;
    bool define_write_task(int task, int slave, int reg, int intervalMs) override;
    bool start_task(int task) override;
    bool run_once(int task) override;

    qint16 task_value(int task, int index) const override;
    void set_task_value(int task, int index, qint16 value) override;

    QString error_string() const override { return m_error; }
    Failure last_failure() const override { return m_failure; }

private:
    struct Task {
        bool write = false;
        int slave = 0;
        int first = 0;
        int count = 0;
        int intervalMs = 0;
        QVector<quint16> values;
        QTimer* timer = nullptr;
        QPointer<QModbusReply> pending; // the request on its way, if any
        quint16 sent = 0;               // the value a write on its way carries
    };

    bool define(int task, Task definition);
    bool refuse(const QString& why);
    // Sends the task's request; false when it could not be sent.
    bool send(int task);
    void on_finished(int task, QModbusReply* reply);
    void forget_pending(Task& t);
    void line_lost();

    QModbusRtuSerialClient* m_client;
    QHash<int, Task> m_tasks;
    int m_port = 1;
    LineSettings m_line;
    int m_timeoutMs = 1000;
    QString m_error;
    Failure m_failure;
};
