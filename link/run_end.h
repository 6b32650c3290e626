#pragma once

#include "common/prompts.h"

#include <QString>

// What a run did with the instrument: wrote values into it, or read the
// values a window shows.
enum class RunKind { Write, Read };

// How a run that went through ends for the user. In demo mode or without a
// port the link sent nothing, so such a run never reports its success: in
// place of its success text it says, in one text, that nothing was
// programmed into the instrument (a write) or read from it (a read).
QString offline_run_text(RunKind kind);
QString offline_run_title();

// A read-out that ends in a file (a configuration, a list of words) would
// write, while the link works offline, demo values or none at all into a file
// that looks like an instrument's, and a later load could program it into
// one. So it writes none: true, after one box saying so, while the link works
// offline; false online, where the read-out goes on.
bool refuse_offline_file();
QString offline_file_text();

// The failure of a run in which the user chose demo mode in the link's
// failure box: its later steps did not reach the instrument.
QString demo_chosen_text(RunKind kind);

// The text a status line shows at the successful end of a run: `success`,
// or the offline text while the link works offline.
QString run_success_text(const QString& success, RunKind kind = RunKind::Write);

// The box at the successful end of a run: `text` under `title` with `icon`;
// while the link works offline the offline text under its own title with the
// information icon instead.
void tell_run_success(const QString& text, const QString& title = {},
                      PromptIcon icon = PromptIcon::Information, RunKind kind = RunKind::Write);
