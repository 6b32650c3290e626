#pragma once

#include "common/link_mode_flag.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// State of the ASCII instrument link that windows read after a transaction.
struct LinkState {
    LinkModeFlag g_demo_mode;     // offline demo: transactions return their demo value
    LinkModeFlag g_no_port;       // work without a port: transactions return at once
    bool g_two_wire_mode = false; // half-duplex: paced characters, own echo read back
    qint32 g_reply_value = 0;     // value of the last read, or the demo value offline
    QString g_last_error_text;    // last failed attempt of the current online transaction
    QString g_last_command;       // command of the running transaction
    QByteArray g_reply;           // characters received in the current attempt
    int g_attempt = 0;            // attempt counter of the running transaction, 1 to 10

    // Parts of the last 32-bit read ("T4" through send_command32).
    qint32 g_reply_value32 = 0;
    qint32 g_reply_value32_high = 0; // bits 31..16, 0 to 65535
    qint32 g_reply_value32_low = 0;  // bits 15..0, 0 to 65535
    qint32 g_reply_value32_high_signed = 0;
    qint32 g_reply_value32_low_signed = 0;
    quint32 g_reply_value32_unsigned = 0;
};
