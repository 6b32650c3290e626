#pragma once

#include <QtGlobal>
#include <optional>

// What an instrument window hands to the limit-contact dialogs
// (Frm_Grenzwerte for the 16-bit instruments, Frm_Grenzwerte32 for those that
// keep limits and hystereses as 32-bit values) and finds there afterwards.
//
// The dialogs keep nothing between openings, so the opener sets every value
// the dialog reads for its device type before it shows it, never relying on
// what another window left:
//   - shared().instrument.g_config_word: the flags word (word 1). Bits 0-1 are
//     the decimals (on device type 5294 the measuring mode instead, see
//     g_limit_millivolts); bits 8-11 the inverted LED 1, LED 2,
//     relay 1 and relay 2; the other bits pass through unchanged.
//   - shared().instrument.g_firmware_version: one version digit per hex digit
//     (0x107 = V1.07); selects the response-time bar and its write.
//   - every member below that the dialog reads for the device type.
// Then it shows the dialog modally:
//
//     LimitDialogContext& c = shared().limits;
//     c.g_device_type = 5294;
//     c.g_limit_lower = 0;   // display parts, either order
//     c.g_limit_upper = 1400;
//     ...
//     window_host().showModal(new Frm_Grenzwerte(this));
//     // c.g_limit1 ... now hold what the user entered, programmed or not
//
// The dialog writes each checked entry back at once (limits and hystereses in
// display parts), the response time at load and whenever its bar moves, and
// bits 8-11 of g_config_word when it programs. Its exit button sends "T7" and
// sets g_poll_enabled; a display range window switches polling off before it
// opens the dialog.
struct LimitDialogContext {
    // Frm_Grenzwerte: the decimal model number (5173, 5281, 5294, 5307).
    // Frm_Grenzwerte32: the identity word (0x6281, 0x6573, 0x6307, 0x6507 ...;
    // 0 in demo mode).
    qint32 g_device_type = 0;
    qint32 g_option_word = 0; // V6307 word 39: bits 4-6 the range code (32-bit dialog)
    // The pH meters' measuring mode (device type 5294): true = mV, whole
    // numbers; false = pH, two decimals. The V5294 keeps it in bit 0 of its
    // flags word, the V6294 in bit 8 of its option word (set = pH), where bit
    // 0 of the flags word means something else; so the opener says it here
    // and never bends g_config_word, which the dialog writes back. Unset: bit
    // 0 of g_config_word, as the V5294 keeps it.
    std::optional<bool> g_limit_millivolts;

    // Range ends in display parts (the display value without its point);
    // the lower end may be the larger one.
    qint32 g_limit_lower = 0;
    qint32 g_limit_upper = 0;
    // Limits and hystereses in display parts.
    qint32 g_limit1 = 0;
    qint32 g_limit2 = 0;
    qint32 g_limit_hyst1 = 0;
    qint32 g_limit_hyst2 = 0;
    bool g_hysteresis_locked = false; // fixed hystereses: shown disabled, never written

    // Parameter numbers to write.
    int g_limit_addr_flags = 1;
    int g_limit_addr1 = 0;
    int g_limit_addr2 = 0;
    int g_limit_addr_hyst1 = 0;
    int g_limit_addr_hyst2 = 0;
    int g_contact_response_time_addr = 0;

    // The words the dialog writes, given together by every opener. An
    // instrument with fixed hystereses (g_hysteresis_locked) names no
    // hysteresis words: the dialog never writes them, and the numbers the
    // context holds stay as they are.
    void set_word_numbers(int flags, int limit1, int limit2) {
        g_limit_addr_flags = flags;
        g_limit_addr1 = limit1;
        g_limit_addr2 = limit2;
    }
    void set_word_numbers(int flags, int limit1, int limit2, int hysteresis1, int hysteresis2) {
        set_word_numbers(flags, limit1, limit2);
        g_limit_addr_hyst1 = hysteresis1;
        g_limit_addr_hyst2 = hysteresis2;
    }

    qint32 g_contact_response_time = 0; // a power of two, 1 to 64
    // The display filter written with it on device type 5281 (word 27) is
    // InstrumentState's g_display_filter, shared with the output and
    // temperature dialogs.
};
