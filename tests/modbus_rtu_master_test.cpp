#include "link/modbus_rtu_master.h"
#include "support/fixture.h"
#include "support/modbus_rtu_server.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kSlave = 127;
constexpr int kTimeoutMs = 150;

// The master on COM1, which leads to the pty of an independent libmodbus server.
class ModbusRtuMasterTest : public DyroTest {
protected:
    void SetUp() override {
        DyroTest::SetUp();
        ASSERT_TRUE(server.isValid()) << server.error().toStdString();
        store->save(QStringLiteral("Ports"), QStringLiteral("COM1"), server.device());
        master.set_port_number(1);
        master.set_line(*parse_line_settings(QStringLiteral("19200,E,8,1")), kTimeoutMs);
    }

    // Runs the task once and waits for its event: the code of `failed`, 0 for
    // `result_ok`, -1 when neither came.
    int run(int task) {
        QSignalSpy ok(&master, &ModbusMaster::result_ok);
        QSignalSpy failed(&master, &ModbusMaster::failed);
        if (!master.run_once(task))
            return -2;
        wait_until([&] { return !ok.isEmpty() || !failed.isEmpty(); }, 10 * kTimeoutMs);
        if (!ok.isEmpty())
            return ok.at(0).at(0).toInt() == task ? 0 : -1;
        if (!failed.isEmpty())
            return failed.at(0).at(0).toInt() == task ? failed.at(0).at(1).toInt() : -1;
        return -1;
    }

    ModbusRtuServer server;
    ModbusRtuMaster master;
};

TEST_F(ModbusRtuMasterTest, ReadsHoldingRegistersWithFunction3) {
    server.setRegister(0, 0x41A0);
    server.setRegister(1, 0x0000);
    server.setRegister(2, 0x41C8);
    server.setRegister(3, 0xFFFF);
    ASSERT_TRUE(master.open()) << master.error_string().toStdString();
    ASSERT_TRUE(master.define_read_task(2, kSlave, 0, 4, 1000));
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(server.requestTexts(), QStringList{QStringLiteral("7F 03 00 00 00 04 4E 17")});
    EXPECT_EQ(quint16(master.task_value(2, 0)), 0x41A0);
    EXPECT_EQ(master.task_value(2, 1), 0);
    EXPECT_EQ(quint16(master.task_value(2, 2)), 0x41C8);
    EXPECT_EQ(master.task_value(2, 3), -1);

    ASSERT_TRUE(master.define_read_task(1, kSlave, 200, 4, 5000));
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(server.requestTexts().value(1), QStringLiteral("7F 03 00 C8 00 04 CF E9"));
}

TEST_F(ModbusRtuMasterTest, WritesOneRegisterWithFunction6) {
    ASSERT_TRUE(master.open());
    const struct {
        int reg;
        qint16 value;
        const char* adu;
    } cases[] = {
        {302, 20000, "7F 06 01 2E 4E 20 D6 59"},
        {301, 0x4136, "7F 06 01 2D 41 36 A2 67"},
        {200, 1, "7F 06 00 C8 00 01 C3 EA"},
        {115, 0, "7F 06 00 73 00 00 72 0F"},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        ASSERT_TRUE(master.define_write_task(0, kSlave, c.reg, 1000));
        master.set_task_value(0, 0, c.value);
        EXPECT_EQ(run(0), 0) << c.adu;
        EXPECT_EQ(server.requestTexts(), QStringList{QString::fromLatin1(c.adu)});
        EXPECT_EQ(server.registerValue(c.reg), quint16(c.value));
    }
    // A negative value goes out as its 16-bit pattern.
    ASSERT_TRUE(master.define_write_task(0, kSlave, 201, 1000));
    master.set_task_value(0, 0, -1);
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(server.registerValue(201), 0xFFFF);
}

TEST_F(ModbusRtuMasterTest, EveryFaultEndsTheRequestWithItsCode) {
    server.setRegister(110, 1234);
    ASSERT_TRUE(master.open());
    ASSERT_TRUE(master.define_read_task(0, kSlave, 110, 1, 1000));
    const struct {
        ModbusRtuServer::Fault fault;
        int code;
    } cases[] = {
        {ModbusRtuServer::Fault::Silent, ModbusMaster::kTimeout},
        {ModbusRtuServer::Fault::Exception, ModbusMaster::kReadError},
        {ModbusRtuServer::Fault::BadCrc, ModbusMaster::kTimeout},
        {ModbusRtuServer::Fault::None, 0},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        server.setFault(c.fault, 1);
        master.set_task_value(0, 0, 0);
        EXPECT_EQ(run(0), c.code) << int(c.fault);
        // Each request went out once: nothing is repeated behind the caller's back.
        EXPECT_EQ(server.requestCount(), 1) << int(c.fault);
    }
    EXPECT_EQ(master.task_value(0, 0), 1234);
}

TEST_F(ModbusRtuMasterTest, AFailedRequestTellsWhatCameBack) {
    ASSERT_TRUE(master.open());
    ASSERT_TRUE(master.define_write_task(0, kSlave, 300, 1000));
    using Why = ModbusMaster::Why;
    const struct {
        ModbusRtuServer::Fault fault;
        int exception;
        Why why;
    } cases[] = {
        {ModbusRtuServer::Fault::Silent, 0, Why::NoAnswer},
        {ModbusRtuServer::Fault::BadCrc, 0, Why::BadCrc},
        {ModbusRtuServer::Fault::OtherSlave, 0, Why::Mismatch},
        {ModbusRtuServer::Fault::Exception, 2, Why::Exception},
        {ModbusRtuServer::Fault::Exception, 4, Why::Exception},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        server.setExceptionCode(c.exception);
        server.setFault(c.fault, 1);
        EXPECT_GT(run(0), 0);
        EXPECT_EQ(master.last_failure().why, c.why);
        EXPECT_EQ(master.last_failure().exception, c.exception);
    }
    EXPECT_EQ(run(0), 0);
}

// An intact answer to a write that names another value than the one sent is
// no confirmation: the word in the slave is not the one asked for.
TEST_F(ModbusRtuMasterTest, AWriteAnsweredWithAnotherValueFails) {
    ASSERT_TRUE(master.open());
    ASSERT_TRUE(master.define_write_task(0, kSlave, 302, 1000));
    master.set_task_value(0, 0, 20000);
    server.setFault(ModbusRtuServer::Fault::OtherValue, 1);
    EXPECT_EQ(run(0), ModbusMaster::kReadError);
    EXPECT_EQ(master.last_failure().why, ModbusMaster::Why::BadAnswer);
    EXPECT_EQ(server.registerValue(302), 20001);
    EXPECT_TRUE(master.error_string().contains(QStringLiteral("302")))
        << master.error_string().toStdString();
    // The same write echoed as sent is confirmed.
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(server.registerValue(302), 20000);
}

TEST_F(ModbusRtuMasterTest, StartedTasksRepeatAndSkipWhileTheirRequestIsOut) {
    ASSERT_TRUE(master.open());
    ASSERT_TRUE(master.define_read_task(2, kSlave, 0, 4, 20));
    QSignalSpy ok(&master, &ModbusMaster::result_ok);
    QSignalSpy failed(&master, &ModbusMaster::failed);
    ASSERT_TRUE(master.start_task(2));
    ASSERT_TRUE(wait_until([&] { return ok.size() >= 3; }, 2000));

    // A silent server: one time-out per request, and no request piles up
    // behind the one waiting.
    server.setFault(ModbusRtuServer::Fault::Silent);
    ok.clear();
    server.clearRequests();
    ASSERT_TRUE(wait_until([&] { return failed.size() >= 2; }, 10 * kTimeoutMs));
    EXPECT_LE(server.requestCount(), failed.size() + 1);
    EXPECT_EQ(failed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(failed.at(0).at(1).toInt(), ModbusMaster::kTimeout);

    master.close();
    server.setFault(ModbusRtuServer::Fault::None);
    const int before = server.requestCount();
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(ModbusRtuMasterTest, RefusesWhatCannotBeSent) {
    EXPECT_FALSE(master.run_once(0)); // not defined
    ASSERT_TRUE(master.define_read_task(0, kSlave, 100, 1, 1000));
    EXPECT_FALSE(master.run_once(0));                            // not open
    EXPECT_FALSE(master.define_read_task(0, 0, 100, 1, 1000));   // broadcast
    EXPECT_FALSE(master.define_read_task(0, 248, 100, 1, 1000)); // no such slave
    EXPECT_FALSE(master.define_read_task(0, kSlave, 100, 126, 1000));
    EXPECT_FALSE(master.define_write_task(0, kSlave, 65536, 1000));
    EXPECT_FALSE(master.error_string().isEmpty());

    ASSERT_TRUE(master.open());
    ASSERT_TRUE(master.define_read_task(0, kSlave, 100, 1, 1000));
    server.setFault(ModbusRtuServer::Fault::Silent, 1);
    ASSERT_TRUE(master.run_once(0));
    EXPECT_FALSE(master.run_once(0)); // still waiting for its answer
    QSignalSpy failed(&master, &ModbusMaster::failed);
    EXPECT_TRUE(wait_until([&] { return !failed.isEmpty(); }, 10 * kTimeoutMs));
    EXPECT_TRUE(master.run_once(0));
}

TEST_F(ModbusRtuMasterTest, ALineThatDropsEndsTheRequestOnItsWayAndRefusesTheNext) {
    // Requests wait long enough for the drop to come first on a busy machine.
    master.set_line(*parse_line_settings(QStringLiteral("19200,E,8,1")), 10000);
    ASSERT_TRUE(master.open()) << master.error_string().toStdString();
    ASSERT_TRUE(master.define_write_task(0, kSlave, 114, 1000));
    ASSERT_TRUE(master.define_read_task(2, kSlave, 0, 4, 20));
    ASSERT_TRUE(master.start_task(2));
    server.setFaultOn(6, 114, ModbusRtuServer::Fault::Silent);
    // The line drops once the slave holds the write.
    QTimer dropper;
    QObject::connect(&dropper, &QTimer::timeout, &dropper, [&] {
        const QStringList got = server.requestTexts();
        if (std::any_of(got.begin(), got.end(), [](const QString& r) {
                return r.startsWith(QStringLiteral("7F 06 00 72"));
            })) {
            dropper.stop();
            server.dropLine();
        }
    });
    dropper.start(2);
    // The write waits for an answer that would never come: the lost line
    // ends it as a line failure, not as a module that did not answer; so it
    // does a read of the started task that was on its way.
    QSignalSpy ended(&master, &ModbusMaster::failed);
    QSignalSpy lost(&master, &ModbusMaster::lost);
    ASSERT_TRUE(master.run_once(0));
    const auto writeEnded = [&] {
        return std::any_of(ended.begin(), ended.end(),
                           [](const QList<QVariant>& e) { return e.at(0).toInt() == 0; });
    };
    ASSERT_TRUE(wait_until(writeEnded, 10000));
    for (const QList<QVariant>& e : std::as_const(ended))
        EXPECT_EQ(e.at(1).toInt(), ModbusMaster::kLineError) << "task " << e.at(0).toInt();
    EXPECT_EQ(master.last_failure().why, ModbusMaster::Why::Lost);
    EXPECT_EQ(lost.size(), 1) << "its owner is told that the link is down";
    EXPECT_TRUE(master.error_string().startsWith(QStringLiteral("The Modbus port is gone")))
        << master.error_string().toStdString();
    EXPECT_FALSE(master.is_open());

    // Nothing more goes out, and the started task does not tick on.
    QSignalSpy failed(&master, &ModbusMaster::failed);
    EXPECT_FALSE(master.run_once(0));
    EXPECT_EQ(master.error_string(), QStringLiteral("The Modbus port is not open"));
    QTest::qWait(5 * 20);
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(ModbusRtuMasterTest, APortThatLeadsNowhereDoesNotOpen) {
    store->save(QStringLiteral("Ports"), QStringLiteral("COM2"),
                dir.filePath(QStringLiteral("nothing")));
    master.set_port_number(2);
    EXPECT_FALSE(master.open());
    EXPECT_FALSE(master.is_open());
    EXPECT_TRUE(master.error_string().contains(QStringLiteral("nothing")))
        << master.error_string().toStdString();
}

} // namespace
