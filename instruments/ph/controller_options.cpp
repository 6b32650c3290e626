/*
 * Holds a constant table that ties single bits of two flag words to pairs of options, and hands it
 * out as a read-only view. A row leads from a word and a bit to two names: `setName` goes with a
 * 1, `clearName` with a 0, and `layout` says in which window layout the pair belongs. No state is
 * kept and the table is a compile-time constant, so it can be read at any moment, even while other
 * static objects are being set up.
 */
#include "instruments/ph/controller_options.h"

namespace v6172 {

namespace {

using L = Layout;

// No two rows share a word and bit, and some bits have no row (3 to 7 of word 1, for instance), so
// a row's position says nothing about its bit. Example: word 1 = 0x4001 has bits 0 and 14 set,
// which gives "mV" and "Abwärts dosieren Säure" for REL1; bit 15 is clear and so also gives
// "Abwärts dosieren Säure", for REL2.
constexpr OptionPair kPairs[] = {
    {1, 0, "Fra_messmodus", "Messmodus", "Opt_mV", "mV", "Opt_pH", "pH", L::Both},
    {1, 1, "Fra_temperaturmessung", "Temperaturmessung", "Opt_temp_pt100", "Pt100", "Opt_temp_hand",
     "Hand", L::Both},
    {1, 2, "Fra_grenzwert", "Grenzwert", "Opt_gw_auto", "Auto", "Opt_gw_hand", "Hand", L::Both},
    {1, 8, "Fra_alarm1", "Alarm 1 ", "Opt_alarm1ein", "Ein", "Opt_alarm1aus", "Aus", L::Both},
    {1, 9, "Fra_alarm2", "Alarm 2", "Opt_alarm2ein", "Ein", "Opt_alarm2aus", "Aus", L::Both},
    {1, 10, "Fra_alarm1_oben_unten", "Alarm 1 oben / unten", "Opt_al1oberergw", "Grenzwert oben",
     "Opt_al1unterergw", "Grenzwert unten", L::Both},
    {1, 11, "Fra_alarm2_oben_unten", "Alarm 2 oben / unten", "Opt_al2oberergw", "Grenzwert oben",
     "Opt_al2unterergw", "Grenzwert unten", L::Both},
    // Bits 14 and 15 run in opposite senses.
    {1, 14, "Frm_rel1_säurebase", "REL1 Säure / Base", "Opt_rel1_säure_abwärts",
     "Abwärts dosieren Säure", "Opt_rel1_base_aufwärts", "Aufwärts dosieren Base", L::Controller},
    {1, 15, "Frm_rel2_säurebase", "REL2 Säure / Base", "Opt_rel2_base_aufwärts",
     "Aufwärts dosieren Base", "Opt_rel2_säure_abwärts", "Abwärts dosieren Säure", L::Controller},
    {2, 0, "Fra_rel1_led", "REL1 LED nor / inv", "Opt_rel1ledinvers", "LED invertiert",
     "Opt_rel1lednor", "LED normal", L::Both},
    {2, 1, "Fra_rel2_led", "REL2 LED nor / inv", "Opt_rel2ledinvers", "LED invertiert",
     "Opt_rel2lednor", "LED normal", L::Both},
    {2, 2, "Fra_rel3_led", "REL LED nor / inv", "Opt_rel3ledinvers", "LED invertiert",
     "Opt_rel3lednor", "LED normal", L::Both},
    {2, 4, "Fra_rel4_led", "REL4 LED nor / inv", "Opt_rel4ledinvers", "LED invertiert",
     "Opt_rel4lednor", "LED normal", L::Both},
    {2, 6, "Fra_rel1_invers", "REL1  nor / inv", "Opt_rel1invers", "Grenzwert invertiert",
     "Opt_rel1norm", "Grenzwert normal", L::Both},
    {2, 7, "Fra_rel2_invers", "REL2 nor / inv", "Opt_rel2invers", "Grenzwert invertiert",
     "Opt_rel2norm", "Grenzwert normal", L::Both},
    {2, 8, "Fra_rel3_invers", "REL3  nor / inv", "Opt_rel3invers", "Grenzwert invertiert",
     "Opt_rel3norm", "Grenzwert normal", L::Both},
    {2, 9, "Fra_alarm_invers", "Alarm nor / inv", "Opt_alarminv", "Alarm invertiert",
     "Opt_alarmnor", "Alarm normal", L::Both},
    {2, 10, "Fra_rel4_invers", "REL4 nor / inv", "Opt_rel4invers", "Grenzwert invertiert",
     "Opt_rel4norm", "Grenzwert normal", L::Both},
    {2, 12, "Frm_gw1_oben_unten", "REL1 oben / unten", "Opt_rel1oberergw", "Grenzwert oben",
     "Opt_rel1unterergw", "Grenzwert unten", L::Limit},
    {2, 13, "Frm_gw2_oben_unten", "REL2 oben / unten", "Opt_rel2oberergw", "Grenzwert oben",
     "Opt_rel2unterergw", "Grenzwert unten", L::Limit},
    {2, 14, "Fra_rel3_oben_unten", "REL3 oben / unten", "Opt_rel3oberergw", "Grenzwert oben",
     "Opt_rel3unterergw", "Grenzwert unten", L::Both},
    {2, 16, "Fra_rel4_oben_unten", "REL4 oben / unten", "Opt_rel4oberergw", "Grenzwert oben",
     "Opt_rel4unterergw", "Grenzwert unten", L::Both},
};

} // namespace

// The span points into the static table, so it and its strings stay valid for the whole run. Its
// length comes from the array: a new row needs no count changed.
const std::span<const OptionPair> option_pairs() {
    return kPairs;
}

} // namespace v6172
