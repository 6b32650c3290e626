#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Line speeds of the bus: the modules talk at 38400; the phase-module board
// expects its simulated module at 57600.
inline constexpr int kHalvikBaud = 38400;
inline constexpr int kHalvikSimBaud = 57600;

// Unless g_no_port is set: closes the port and opens g_comm_port at 38400,N,8,1
// (57600 for the phase-module simulation) with receive events for every byte,
// and attaches the bus receive path to it. A port that does not open gives the
// box "Serialport nicht mehr verfügbar!" / "Kommunikationsfehler". True when
// the port is open for the bus, or when there is no port to use.
bool open_halvik_port();
bool open_halvik_sim_port();

// Unless the port is missing: a receive event once `bytes` bytes have arrived,
// set before a request sent flush first so that its whole reply comes at once.
void set_halvik_receive_threshold(int bytes);

// Every send takes a four-character command ("G100") and a length field from 6
// (no data) to 1024; data come from g_byte_buffer. False when nothing was sent
// (invalid command or length, port closed or lost).

// Request from 1 to 3 with length - 6 data bytes, after emptying the input.
// Receive events are off while it goes out; after its transmission time
// (+ 5 ms) receive events come for every byte again, and the bus drops the own
// echo in front of what it takes, keeping a reply that came during the wait.
bool send_halvik_request(QByteArrayView command, int length);

// The same frame after emptying the input, trace "Waiting for data"; waits the
// transmission time + 1 ms, keeps whatever arrives (the bus drops the own echo
// in front of it) and leaves the receive threshold as the caller set it (the
// length of the reply it expects).
bool send_halvik_request_nowait(QByteArrayView command, int length);

// A frame without data from 1 to `destination`, written at once: no wait, no
// echo handling, receive threshold unchanged.
bool send_halvik_short_command(QByteArrayView command, quint8 destination);

// Answer from `source` to 1: length - 7 bytes of g_byte_buffer and the trailer
// byte. Traced in contexts 10 to 12; receive events off while it goes out (at
// 38400 in sensor simulation, 57600 as phase module), then the echo is discarded
// and the next receive event comes with the next request (10 or 11 bytes).
bool send_halvik_answer(QByteArrayView command, quint8 source, int length, quint8 trailer);

// Interval of the transmission wait of a frame of `bytes` bytes.
int halvik_request_wait_ms(int bytes);        // 38400, + 5 ms
int halvik_request_nowait_wait_ms(int bytes); // 38400, + 1 ms
int halvik_answer_wait_ms(int bytes, int simMode);

// Waits `ms` on a precise one-shot timer while window events (not user input)
// are processed; sets g_halvik_timer_expired when it ran out.
void halvik_wait(int ms);

// Waits at most `ms` like halvik_wait, ending early once a received frame has
// raised g_halvik_reply_ok (which the caller cleared before its request). True
// when the acknowledgement came.
bool halvik_wait_reply(int ms);
