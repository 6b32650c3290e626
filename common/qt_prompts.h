#pragma once

#include "common/prompts.h"

#include <QRect>
#include <QStringList>

// Prompts over QMessageBox, QInputDialog and QFileDialog.
//
// The stored texts were written for boxes that break their lines themselves:
// lines end at CR LF, a long run of blanks pads a line up to the box's edge,
// and TABs indent an explanation after a button's name. The boxes here show
// such a text as it was meant: each line whole (as long as the screen is wide
// enough), the padding as a line break, and the text after the TABs of
// consecutive lines in one column. A box without a title of its own is titled
// with the program's name.
class QtPrompts : public Prompts {
public:
    PromptAnswer message(const QString& text, const QString& title, PromptIcon icon,
                         PromptButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, bool masked) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;

    // The lines a box shows for a text: split at CR LF, LF or CR, and at every
    // run of ten or more blanks (the run itself is dropped).
    static QStringList box_lines(const QString& text);

    // Where a box whose outer rectangle (frame included) is `box` lies on a
    // screen whose free area is `screen`: moved no further than it takes to
    // lie wholly on it; a box larger than the screen keeps its top left
    // corner (its title bar) on it.
    static QRect kept_on_screen(const QRect& box, const QRect& screen);

    // The title of a box that has none of its own.
    static QString program_title();
};
