#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/step_controls.h"
#include "link/word_read.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

class Controls;
class ProgramRun;
class QColor;

// The input calibration steps that the factory-calibration windows of every
// family share: a button makes the instrument measure what is applied at its
// input and store the raw converter value in a calibration word; the box
// beside it shows what happened and the word read back.
struct CaptureStep : StepControls {
    int word;
    qint32 demoAtOpening;
    qint32 demoAfterStep;
};

// The button and the box of one step.
struct CaptureRow {
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
};
// Makes the steps' rows, one per grid row: the button (with its tool tip from
// `tips`, when given) and its read-only box; a click runs `run` with the row.
QList<CaptureRow> add_capture_rows(Controls* ui, QGridLayout* grid, const QList<CaptureStep>& steps,
                                   const std::function<void(int row)>& run,
                                   const QStringList& tips = {});

// Colours a box's background and text, the same whether the window is active
// or not and the box enabled or not.
void paint_box(QLineEdit* box, const QColor& base, const QColor& text);

// A value read from the instrument is shown in the highlight colours; a text
// of the window's own (a step sent, an error) in the normal ones. While the
// link works offline nothing was read: show_highlighted then shows "Demo"
// (read_back_text) in the normal colours, never the caller's demo value.
void show_highlighted(QLineEdit* box, const QString& text);
void show_normal(QLineEdit* box, const QString& text);

// How a word read into a box is shown.
enum class WordRead {
    Signed,   // a 16-bit read, signed
    Unsigned, // a 16-bit read as 0 to 65535 (output codes)
    Long,     // a 32-bit read ("T4")
};

// The decimal text of a word read as `how` says.
QString word_text(qint32 value, WordRead how);

// A failed read tells its error text in the box, in the normal colours.
ReadFailure shown_in(QLineEdit* box);

// Reads the word: its value, shown in the box by show_highlighted, or nothing
// and the error text in the normal colours, so a failed read never leaves an
// older value looking as if it had just been read. Demo mode chosen in the
// link's failure box during the read fails it as Cancel does: the value would
// be the demo value.
std::optional<qint32> read_into(QLineEdit* box, int word, qint32 demoValue,
                                WordRead how = WordRead::Signed);

// What the older windows show after a command the instrument took ("A1 ges"),
// and in a step's box when the step failed.
inline const QString kSentGerman = QStringLiteral(" ges");
inline const QString kStepFailed = QStringLiteral("Fehler");

// Sends a capture command with 0 (the 32-bit transaction where `wide`): the
// box shows "A1 sent" (the command and `suffix`; the V7537 says kSentGerman), or
// the error text when the command failed. True when the instrument
// acknowledged; demo mode chosen in the link's failure box fails it as Cancel
// does (no instrument captured anything). While the link works offline no
// instrument captures anything either: the box shows "Demo", nothing is
// sent, and the step does not go on (false).
bool send_capture(QLineEdit* box, const QString& command, bool wide = false,
                  const QString& suffix = QStringLiteral(" sent"));

// Runs the step: the command ("A0 sent") and the word read back. A command
// that failed leaves its error text in the box and reads nothing, so the box
// never shows an old value as if it had just been captured. True when both
// transactions succeeded.
bool run_capture(QLineEdit* box, const CaptureStep& step);

// Ends the run of a step that leads the user on to the next one (drives an
// output for a meter reading, captures an input, writes a point's codes):
// true when the step went through on an instrument, so the window may move
// on. While the link works offline nothing was driven, captured or written:
// the run ends with the demo text (run_end.h) and the step stays where it is
// (false). After a failed step the run's own box has said why (false).
bool finish_step(ProgramRun& run);
