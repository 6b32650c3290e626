#pragma once

#include <QString>
#include <optional>

enum class PromptIcon { None, Information, Exclamation, Critical, Question };
enum class PromptButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    YesNoDefaultNo, // Yes and No with No the default: a question whose Yes destroys something
};
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Every box the program shows goes through here, so tests can script the user.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Closing a box with its close button counts as Cancel (or No for Yes/No).
    virtual PromptAnswer message(const QString& text, const QString& title,
                                 PromptIcon icon = PromptIcon::None,
                                 PromptButtons buttons = PromptButtons::Ok) = 0;

    // The input box. std::nullopt when the user cancelled. A masked box echoes
    // no typed character (passwords and access codes).
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}, bool masked = false) = 0;

    // File dialogs; an empty text when cancelled.
    virtual QString openFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
};

// The program's prompts: every box goes through the one registered (by
// default boxes on the screen) and is counted.
Prompts& prompts();
void set_prompts(Prompts* p); // not owned

// How many boxes the program has shown so far (message, input and file boxes
// alike). A check that showed a box while it ran corrected or refused what
// was typed (EntryField).
int boxes_shown();
