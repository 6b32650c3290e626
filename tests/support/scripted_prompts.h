#pragma once

#include "common/prompts.h"

#include <QList>
#include <deque>

// One box the program showed.
struct ShownBox {
    enum class Kind { Message, Input, OpenFile, SaveFile };
    Kind kind = Kind::Message;
    QString text; // message text or input prompt
    QString title;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    bool masked = false;
};

// Records every box and answers from a queue; a box with no queued answer, or
// one of another kind than queued, fails the running test unless the test
// chose to have such boxes dismissed.
class ScriptedPrompts : public Prompts {
public:
    void answer(PromptAnswer a);                   // next message box
    void answerInput(std::optional<QString> text); // next input box (nullopt = Cancel)
    void answerFile(const QString& path);          // next file dialog ("" = Cancel)
    // From now on a box with no queued answer is dismissed, not a failure:
    // No, Ok or Cancel as its buttons allow, Cancel for input and file boxes.
    // For tests over many windows whose boxes are not the point.
    void dismissUnscripted() { m_dismiss = true; }

    const QList<ShownBox>& shown() const { return m_shown; }
    QStringList texts() const; // the texts of every box, in order
    bool pending() const { return !m_queue.empty(); }
    void clear();

    PromptAnswer message(const QString& text, const QString& title, PromptIcon icon,
                         PromptButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, bool masked) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;

private:
    struct Response {
        ShownBox::Kind kind;
        PromptAnswer answer = PromptAnswer::Cancel;
        std::optional<QString> text;
    };
    std::optional<Response> next(ShownBox::Kind kind, const ShownBox& box);

    std::deque<Response> m_queue;
    QList<ShownBox> m_shown;
    bool m_dismiss = false;
};
