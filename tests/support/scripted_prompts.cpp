/*
 * Replaces the user at message, input and file boxes. A test queues answers in the order the boxes
 * will appear; each box call goes through next(), which records the box and takes the front answer
 * if its kind fits. Without a usable answer the box methods return a refusal of their own, so the
 * program under test goes on.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

void ScriptedPrompts::answer(PromptAnswer a) {
    m_queue.push_back({ShownBox::Kind::Message, a, std::nullopt});
}

void ScriptedPrompts::answerInput(std::optional<QString> text) {
    m_queue.push_back({ShownBox::Kind::Input, PromptAnswer::Ok, std::move(text)});
}

// Queued as OpenFile for save dialogs too; next() treats the two file kinds as one.
void ScriptedPrompts::answerFile(const QString& path) {
    m_queue.push_back({ShownBox::Kind::OpenFile, PromptAnswer::Ok, path});
}

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const ShownBox& b : m_shown)
        out << b.text;
    return out;
}

// Leaves m_dismiss as it is, so dismissal stays on once chosen.
void ScriptedPrompts::clear() {
    m_queue.clear();
    m_shown.clear();
}

std::optional<ScriptedPrompts::Response> ScriptedPrompts::next(ShownBox::Kind kind,
                                                               const ShownBox& box) {
    // Recorded before the queue is looked at, so shown() also holds boxes that were dismissed or
    // failed.
    m_shown.append(box);
    const auto isFile = [](ShownBox::Kind k) {
        return k == ShownBox::Kind::OpenFile || k == ShownBox::Kind::SaveFile;
    };
    if (m_queue.empty()) {
        if (m_dismiss)
            return std::nullopt;
        ADD_FAILURE() << "unexpected box: \"" << box.text.toStdString() << "\" titled \""
                      << box.title.toStdString() << "\"";
        return std::nullopt;
    }
    Response r = m_queue.front();
    // Taken off before the kinds are compared: a message answer met by an input box is used up,
    // and the next box gets the answer behind it.
    m_queue.pop_front();
    if (r.kind != kind && !(isFile(r.kind) && isFile(kind))) {
        ADD_FAILURE() << "box of another kind than scripted: \"" << box.text.toStdString() << "\"";
        return std::nullopt;
    }
    return r;
}

PromptAnswer ScriptedPrompts::message(const QString& text, const QString& title, PromptIcon icon,
                                      PromptButtons buttons) {
    const auto r =
        next(ShownBox::Kind::Message, {ShownBox::Kind::Message, text, title, icon, buttons, false});
    // Also reached after a failure was reported, since ADD_FAILURE does not end the test; the
    // value returned is one the box's buttons offer.
    if (!r)
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoDefaultNo
                   ? PromptAnswer::No
               : buttons == PromptButtons::Ok ? PromptAnswer::Ok
                                              : PromptAnswer::Cancel;
    return r->answer;
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title,
                                              const QString&, bool masked) {
    const auto r = next(ShownBox::Kind::Input, {ShownBox::Kind::Input, prompt, title,
                                                PromptIcon::None, PromptButtons::OkCancel, masked});
    // A scripted Cancel and a missing answer both come back as nullopt; an empty string is a text
    // the user confirmed.
    return r ? r->text : std::nullopt;
}

QString ScriptedPrompts::openFileName(const QString& title, const QString&, const QString&) {
    const auto r =
        next(ShownBox::Kind::OpenFile, {ShownBox::Kind::OpenFile, QString(), title,
                                        PromptIcon::None, PromptButtons::OkCancel, false});
    return r ? r->text.value_or(QString()) : QString();
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString&, const QString&) {
    const auto r =
        next(ShownBox::Kind::SaveFile, {ShownBox::Kind::SaveFile, QString(), title,
                                        PromptIcon::None, PromptButtons::OkCancel, false});
    return r ? r->text.value_or(QString()) : QString();
}
