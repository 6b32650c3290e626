#pragma once

#include "common/prompts.h"
#include "common/qt_forward.h"
#include "common/texts.h"
#include "instruments/display/configuration_record.h"
#include "instruments/display/range_model.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class Controls;
class ProgramRun;

// What the display range windows share besides the range model: the check of
// a range field, the status line and boxes of a table transfer, the questions
// around the limit dialog and the steps of the configuration exchange with
// table files. The generations differ in their words and sequences, which
// stay in their windows.

// --- Range fields --------------------------------------------------------------

// The check of a range field as it loses the focus (an input end when `input`,
// a display end otherwise, within `rules`). A text that is no number leaves
// "0" in the field, the value unchecked, the status line empty and the box
// `invalid`; a value beyond its bounds is adjusted with the box `adjusted`.
// Returns whether the field holds a checked value; the window then rebuilds
// its caption.
bool check_range_field(QLineEdit* field, RangeValue& value, bool input, const RangeRules& rules,
                       const TextPair& invalid, const TextPair& adjusted, QLineEdit* status);

// A refusal or warning of the range model in a box.
void tell_range_message(const RangeMessage& m, PromptIcon icon = PromptIcon::Critical);
// The range a run is to program, chosen before the run sends its first frame:
// a range the model refuses is told in a box (nothing then, and the run does
// not start); a range of reduced accuracy is told and taken.
std::optional<RangeChoice> choose_range_to_program(const RangeEdit& range, const RangeRules& rules);

// --- Table transfer --------------------------------------------------------------

// "Uebertragung abgeschlossen!" (the demo text while the link works offline:
// run_success_text) or "Uebertragung fehlgeschlagen", in the language.
QString transfer_text(bool ok);
// Writes the shared tables into words 62 .. 94 and 95 .. 127 with read-back
// (32-bit words when `wide`), each point shown in the status line once it went
// through ("E: 2250 A: 225"). True when all 33 pairs went through.
bool write_linear_table(bool wide, QLineEdit* status);
// A step of a run after the flags word was written: reads word `word` back
// (in demo mode nothing is compared). A word the instrument did not take ends
// the run before its tables, with the status line and box of a failed
// transfer and no "T7"; otherwise the status line tells the transfer
// completed. Returns whether the run goes on.
bool read_back_flags(ProgramRun& run, int word, qint32 flags, QLineEdit* status);
// The same as a step of a run. A table that does not go through completely is
// not taken over: the run ends there (no further word, no "T7") with the
// status line and box of a failed transfer. Returns whether the run goes on.
bool write_tables(ProgramRun& run, bool wide, QLineEdit* status);

// --- Limit dialog --------------------------------------------------------------

// Opens the limit dialog `dialog` once the shared limit context holds the
// display ends the instrument has: equal ends are told instead (not offline,
// where they are no instrument's); otherwise the user is asked first whether
// a range has been programmed.
void open_limit_dialog(QWidget* owner, const QString& dialog);
// Whether a range has been programmed before the output signal is set; true
// unless the user answers No.
bool ask_range_programmed_for_output();

// --- Configuration exchange ------------------------------------------------------

// A range window's File menu (Mnu_Datei) with its two items, named `prefix` +
// "Tabelleöffnen" and "Tabellespeichern" (the generations spell the prefix
// differently).
struct ConfigurationItems {
    QMenu* file;
    QAction* open;
    QAction* save;
};
ConfigurationItems configuration_menu(Controls* ui, const QString& prefix);

// Saving: asks that the instrument be connected, lets `readoutWindow` read its
// configuration into the shared values, then `fill` puts it into the
// parameter block; the save dialog follows unless the read-out failed or was
// cancelled. While the link works offline nothing is read and no file
// written (refuse_offline_file).
void save_configuration_file(QWidget* owner, const QString& readoutWindow,
                             const std::function<void()>& fill);
// Loading: shows the open dialog and reads the file's parameter block with
// `read` (the elements and how many the file held). A cancelled open changes
// nothing; a configuration that `read` refuses is told in a box, and nothing
// is sent. The configuration when one was loaded.
std::optional<DisplayConfiguration>
open_configuration_file(QWidget* owner,
                        const std::function<ConfigurationRead(std::span<const qint32>, int)>& read);
// Before a loaded configuration goes into the instrument.
void tell_connect_instrument();
// True when the user lets the loaded configuration overwrite the instrument's.
bool ask_overwrite_configuration();
// The configuration words of a load after its tables, then "T7"; a run that
// stopped on the way says so in the status line.
void write_configuration_words(ProgramRun& run, const QList<ConfigurationWrite>& writes,
                               QLineEdit* status);
