#pragma once

// Acts on the frame in g_halvik_rx_buffer: accepts the acknowledgements the
// module windows wait for (g_halvik_reply_ok) and, when the program plays the
// oxygen sensor (g_halvik_sim_mode 0) or the phase module (1), answers the
// instrument's requests from the value blocks the windows keep. Only an intact
// frame (g_halvik_crc 0) is acted on. Resets the parser afterwards.
void dispatch_halvik_frame();

// Write the answer blocks into g_byte_buffer from position 0, values as their
// IEEE 754 bit pattern with the most significant byte first. The bytes an answer
// sends beyond its block are zero, never leftovers of an earlier frame.
void pack_g100_block();           // 16 values in bytes 0 to 63, bytes 64 to 95 zero
void pack_sim_block();            // 6 values in bytes 0 to 23, status byte in 24
void pack_identification_block(); // the 38-character identification, blank at 38
void pack_status_byte();          // bytes 0 to 79 zero, the sensor type in 52

// Reverses the four bytes of g_byte_buffer at `position` (0 to 1021).
void swap_bytes32(int position);
