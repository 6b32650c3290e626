// A simulated instrument behind a pseudo-terminal, for trying Dyro by hand:
// the program is pointed at the printed device as its COM1.
//
//   dyro_sim [--two-wire] [--baud N] [--link PATH] [--measured VALUE/DECIMALS]
//            [ADDRESS=VALUE ...]
//
// ADDRESS and VALUE are decimal or 0x-hexadecimal; the values seed the
// instrument's memory (word 0 holds the model number, 0x6281 for example).
// The measured value (default 1234567/2) answers the display instruments'
// "TC"/"TB" (its high and low 16 bits), "T9" (its low 16 bits) and "TA" (its
// decimals). An instrument whose word 19 holds 0x5173 (or 5173) takes "T4"
// with a value as a write of its flags word 1, as the V5173 does.
// With --link the device is also reachable under PATH (a symbolic link).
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PtyPeer::Options options;
    QString linkPath;
    qint64 measured = 1234567;
    qint64 decimals = 2;
    auto* instrument = new SimInstrument;
    const QStringList args = app.arguments().mid(1);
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
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    const int result = app.exec();
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return result;
}
