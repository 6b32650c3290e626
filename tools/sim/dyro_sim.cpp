// A simulated instrument behind a pseudo-terminal, for trying Dyro by hand:
// the program is pointed at the printed device as its COM1.
//
//   dyro_sim [--two-wire] [--baud N] [--link PATH] [--measured VALUE/DECIMALS]
//            [ADDRESS=VALUE ...]
//   dyro_sim --modbus [--link PATH] [REGISTER=VALUE ...]
//
// ADDRESS and VALUE are decimal or 0x-hexadecimal; the values seed the
// instrument's memory (word 0 holds the model number, 0x6281 for example).
// The measured value (default 1234567/2) answers the display instruments'
// "TC"/"TB" (its high and low 16 bits), "T9" (its low 16 bits) and "TA" (its
// decimals). An instrument whose word 19 holds 0x5173 (or 5173) takes "T4"
// with a value as a write of its flags word 1, as the V5173 does. A V6203 or
// V7203 (word 27 holding 0x6203 or 0x7203) takes its range word through "T4"
// with four digits, its serial number through "T3", and answers its
// calibration commands ("A0" to "A9" store a test value, "B0" to "B6" keep
// their code).
// The line carries its bytes at --baud N (default 9600, the instruments'
// speed), as a real line does: the program takes no reply that arrives before
// its own request can have been on the line, so an instrument that answered
// at once would never be heard. --baud 0 passes the bytes on at once.
// With --link the device is also reachable under PATH (a symbolic link).
// With --modbus the line carries a V6195 conductivity module instead: a Modbus
// RTU slave 127 (libmodbus) whose holding registers 0 to 399 the values seed;
// it measures 199.8 uS at 25.0 degrees C unless registers 0 to 3 are given.
#include "support/isolating_sim.h"
#include "support/modbus_rtu_server.h"
#include "support/pty_pair.h"
#include "support/pty_peer.h"
#include "support/sim_instrument.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <cstdio>

namespace {

bool parse_int(const QString& text, qint64* out) {
    bool ok = false;
    *out = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
               ? text.mid(2).toLongLong(&ok, 16)
               : text.toLongLong(&ok, 10);
    return ok;
}

void quit_on_signals() {
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
}

int run_modbus(QCoreApplication& app, const QStringList& args) {
    ModbusRtuServer module;
    if (!module.isValid()) {
        std::fprintf(stderr, "no Modbus server: %s\n", qPrintable(module.error()));
        return 1;
    }
    // 199.8 uS and 25.0 degrees C as the module's floats, upper halves first.
    const quint16 measured[4] = {0x4347, 0xCCCD, 0x41C8, 0x0000};
    for (int r = 0; r < 4; ++r)
        module.setRegister(r, measured[r]);
    QString linkPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        qint64 reg = 0;
        qint64 value = 0;
        if (a == QLatin1String("--link") && i + 1 < args.size()) {
            linkPath = args[++i];
        } else if (const qsizetype eq = a.indexOf(QLatin1Char('='));
                   eq > 0 && parse_int(a.left(eq), &reg) && parse_int(a.mid(eq + 1), &value)) {
            module.setRegister(static_cast<int>(reg), static_cast<quint16>(value));
        } else {
            std::fprintf(stderr, "usage: dyro_sim --modbus [--link PATH] [REGISTER=VALUE ...]\n");
            return 2;
        }
    }
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
        QFile::link(module.device(), linkPath);
    }
    std::printf("%s\n", qPrintable(module.device()));
    std::fflush(stdout);
    quit_on_signals();
    const int result = app.exec();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PtyPeer::Options options;
    options.baud = 9600;
    QString linkPath;
    qint64 measured = 1234567;
    qint64 decimals = 2;
    auto* instrument = new SimInstrument;
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--modbus"))) {
        QStringList rest = args;
        rest.removeAll(QLatin1String("--modbus"));
        return run_modbus(app, rest);
    }
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        qint64 n = 0;
        if (a == QLatin1String("--two-wire")) {
            options.echo = true;
            instrument->setReplyDelay(10);
        } else if (a == QLatin1String("--baud") && i + 1 < args.size() &&
                   parse_int(args[i + 1], &n)) {
            options.baud = static_cast<int>(n);
            ++i;
        } else if (a == QLatin1String("--measured") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char('/'));
            if (!parse_int(parts.value(0), &measured) ||
                (parts.size() > 1 && !parse_int(parts.value(1), &decimals))) {
                std::fprintf(stderr, "not a measured value: %s\n", qPrintable(args[i]));
                return 2;
            }
        } else if (a == QLatin1String("--link") && i + 1 < args.size()) {
            linkPath = args[++i];
        } else if (const qsizetype eq = a.indexOf(QLatin1Char('=')); eq > 0) {
            qint64 address = 0;
            qint64 value = 0;
            if (!parse_int(a.left(eq), &address) || !parse_int(a.mid(eq + 1), &value)) {
                std::fprintf(stderr, "not a word: %s\n", qPrintable(a));
                return 2;
            }
            instrument->setLongWord(static_cast<int>(address), static_cast<qint32>(value));
        } else {
            std::fprintf(stderr, "usage: dyro_sim [--two-wire] [--baud N] [--link PATH] "
                                 "[--measured VALUE/DECIMALS] [ADDRESS=VALUE ...]\n");
            return 2;
        }
    }

    const auto answer = [instrument](const char* command, qint64 value) {
        instrument->onCommand(QString::fromLatin1(command), [command, value](const SimFrame&) {
            return std::optional<SimReply>(
                SimReply::data(static_cast<qint16>(value & 0xFFFF), QByteArray(command)));
        });
    };
    answer("TC", measured >> 16);
    answer("TB", measured);
    answer("T9", measured);
    answer("TA", decimals);
    // A V5173 (word 19) takes its flags word through "T4" with the value.
    instrument->onCommand(QStringLiteral("T4"), [instrument](const SimFrame& f) {
        const qint32 model = instrument->word(19);
        if (model != 0x5173 && model != 5173)
            return std::optional<SimReply>();
        instrument->setWord(1, f.value);
        return std::optional<SimReply>(SimReply::ack());
    });

    if (const qint32 device = instrument->word(27); device == 0x6203 || device == 0x7203) {
        accept_range_word(*instrument);
        give_serial_on_t3(*instrument);
        keep_output_codes(*instrument);
        store_captures(*instrument);
    }

    PtyPair line;
    if (!line.isValid()) {
        std::fprintf(stderr, "no pty: %s\n", qPrintable(line.error()));
        return 1;
    }
    PtyPeer peer(line.masterFd(), instrument, options);
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
        QFile::link(line.slavePath(), linkPath);
    }
    std::printf("%s\n", qPrintable(line.slavePath()));
    std::fflush(stdout);
    quit_on_signals();
    const int result = app.exec();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return result;
}
