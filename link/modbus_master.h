#pragma once

#include "link/line_settings.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

// A Modbus master that talks to slaves through numbered request tasks. A task
// is one request definition (read or write, slave, first register, number of
// registers, interval) with a data area of 16-bit values indexed from 0 (index
// i is the i-th register of the request). A started task repeats at its
// interval; any task can also be run once. Every request ends in exactly one
// event: `result_ok` with the task number, or `failed` with the task number
// and a code. A failing operation leaves its reason in error_string().
class ModbusMaster : public QObject {
    Q_OBJECT
public:
    // The codes of `failed`.
    static constexpr int kTimeout = 10;   // no (intact) answer in time
    static constexpr int kReadError = 15; // an exception or an answer that does not fit
    static constexpr int kLineError = 20; // the port is closed or gone

    // Why a request failed, as far as the line shows it.
    enum class Why {
        NoAnswer,  // nothing came in time
        BadCrc,    // an answer came whose CRC does not match, and no intact one
        Mismatch,  // an intact answer from another slave or to another request
        Exception, // the slave refused the request with an exception
        BadAnswer, // an answer that does not fit the request
        Line,      // the port is closed, or the request was not sent
        Lost,      // the port vanished under the request: the master closed
    };
    struct Failure {
        Why why = Why::Line;
        int exception = 0; // the exception code, for Why::Exception
    };

    using QObject::QObject;
    ~ModbusMaster() override = default;

    // The COM number, resolved to a device when the master opens.
    virtual void set_port_number(int number) = 0;
    // Line speed and character format, and how long a request waits for its
    // answer. Taken on the next open.
    virtual void set_line(const LineSettings& line, int responseTimeoutMs) = 0;

    // Opens the port; false with error_string() when it does not open.
    virtual bool open() = 0;
    // Stops every task and closes the port. Requests still under way are
    // forgotten: they raise no event.
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    // (Re)defines a task. A definition out of the protocol's bounds is refused
    // (false, error_string()). A request of the task still under way is
    // forgotten. The data area keeps `count` values (1 for a write).
    virtual bool define_read_task(int task, int slave, int first, int count, int intervalMs) = 0;
    virtual bool define_write_task(int task, int slave, int reg, int intervalMs) = 0;
    // Repeats the task at its interval until the master closes. A tick while
    // the task's last request is still under way is skipped.
    virtual bool start_task(int task) = 0;
    // One request of the task now (queued behind the request on the line).
    // False when the task is not defined or its last request is still under
    // way; otherwise the request ends in one of the two events.
    virtual bool run_once(int task) = 0;

    // The task's data area: after `result_ok` of a read the registers read;
    // index 0 of a write task is the value the next request writes.
    virtual qint16 task_value(int task, int index) const = 0;
    virtual void set_task_value(int task, int index, qint16 value) = 0;

    virtual QString error_string() const = 0;
    // Why the request of the last `failed` failed; read it while handling the
    // event.
    virtual Failure last_failure() const = 0;

signals:
    void result_ok(int task);
    void failed(int task, int code);
    // The port vanished (an adapter pulled out) and the master closed: every
    // task stopped. Sent after the `failed` of the requests it cut.
    void lost();
};
