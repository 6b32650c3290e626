#pragma once

// Opening the one serial port. On failure the two open routines step
// g_comm_port to the next number (within 1 to 255) so a caller can search by
// calling again; whether the port opened is read from serial_port().isOpen().
// With g_no_port set neither touches the port or the number.
void open_port_9600();
void open_port_19200();

// Searches for a port that opens at 9600 baud, from g_comm_port on through
// every number once. When none opens, the user is told that there is no serial
// port and the program goes on without one (g_no_port). True when one opened;
// g_comm_port then holds its number.
bool search_port_9600();

// Closes the port, sets the number and opens it with the settings it has.
// True when it opened; the port then stays open.
bool try_port(int number);
