#pragma once

#include "support/pty_pair.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

// An independent Modbus RTU server for the tests and benchmarks of the Modbus
// master: libmodbus as one slave with holding registers 0 to 399, run in a
// thread of its own on a pty of its own. The program opens device(), the slave
// side of a second pty; a bridge thread carries the bytes between the two
// masters, paced at the line speed where asked. Every request ADU the server
// took (address, PDU, CRC) is logged, and so is every chunk the bridge
// carried, in the order it crossed.
//
// Faults, for the next `count` requests or for every one from now (-1), of
// every request or only of one function at one register:
//  - Silent: no answer at all;
//  - Exception: a Modbus exception (illegal data address unless another code
//    is set);
//  - BadCrc: the answer with one byte changed on the line, so its CRC fails;
//  - OtherSlave: an intact answer that names another slave address;
//  - OtherValue: a write taken as another value (its lowest bit changed) and
//    answered with the echo of that value, intact.
// A request taken during a fault is logged all the same.
class ModbusRtuServer {
public:
    struct Options {
        int slave = 127;
        // Bytes cross the bridge at this speed (10 or 11 bit times each);
        // 0 passes them on as fast as the ptys take them.
        int paceBaud = 0;
        bool paceParity = true;
    };
    enum class Fault { None, Silent, Exception, BadCrc, OtherSlave, OtherValue };

    ModbusRtuServer() : ModbusRtuServer(Options{}) {}
    explicit ModbusRtuServer(Options options);
    ~ModbusRtuServer();
    ModbusRtuServer(const ModbusRtuServer&) = delete;
    ModbusRtuServer& operator=(const ModbusRtuServer&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The device the program opens as its port (another one after plugLine()).
    QString device() const;

    void setRegister(int address, quint16 value);
    quint16 registerValue(int address) const;

    // Requests taken so far, oldest first.
    QList<QByteArray> requests() const;
    // The same as upper-case hexadecimal bytes separated by spaces
    // ("7F 03 00 00 00 04 4E 17").
    QStringList requestTexts() const;
    int requestCount() const;
    void clearRequests();

    void setFault(Fault fault, int count = -1);
    // The same for the requests of `function` (3 read, 6 write) whose first
    // register is `reg`; the others are answered as usual.
    void setFaultOn(int function, int reg, Fault fault, int count = 1);
    // The code of the exceptions from now on (2, illegal data address, at first).
    void setExceptionCode(int code);

    // What crossed the line, in order: each read of the bridge as one chunk,
    // with the steady-clock time at which its last byte was through.
    struct Chunk {
        bool fromProgram = false;
        QByteArray bytes;
        qint64 doneNs = 0;
    };
    QList<Chunk> lineLog() const;
    void clearLineLog();

    static QString hex(const QByteArray& bytes);

    // Drops the program's line: its device vanishes, as an unplugged adapter
    // does. Returns once the line is down.
    void dropLine();
    // After dropLine(): the adapter plugged in again, as a new device (see
    // device()) leading to the same server. Returns once the line is up.
    void plugLine();

private:
    void serve();
    void bridge();
    Fault takeFault(const quint8* query, int length);

    Options m_options;
    QString m_error;
    PtyPair m_server;                   // libmodbus opens its slave side
    std::unique_ptr<PtyPair> m_program; // the program opens its slave side
    std::unique_ptr<PtyPair> m_plugged; // handed to the bridge thread by plugLine()
    _modbus* m_ctx = nullptr;
    _modbus_mapping_t* m_map = nullptr;
    mutable std::mutex m_mutex; // registers, logs and fault
    QList<QByteArray> m_requests;
    QList<Chunk> m_line;
    Fault m_fault = Fault::None;
    int m_faultCount = 0;
    int m_faultFunction = -1; // -1: every request
    int m_faultRegister = -1;
    int m_exceptionCode = 2;
    std::atomic<int> m_corruptNext{-1}; // answer bytes to let pass before one is changed; -1 none
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_drop{false};    // asked of the bridge thread
    std::atomic<bool> m_dropped{false}; // done by it
    std::atomic<bool> m_plug{false};    // asked of the bridge thread
    std::thread m_serveThread;
    std::thread m_bridgeThread;
};
