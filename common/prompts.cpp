/*
 * Routes each box through one counting wrapper to the registered Prompts, or to a QtPrompts
 * created on first need. The wrapper looks up the target at each call, so a reference from
 * prompts() stays usable after set_prompts().
 */
#include "common/prompts.h"

#include "common/qt_prompts.h"

namespace {

Prompts* g_prompts = nullptr;
int g_boxes_shown = 0;

Prompts& registered() {
    // Also true after set_prompts(nullptr), which thus brings the screen boxes back.
    if (!g_prompts) {
        static QtPrompts fallback;
        g_prompts = &fallback;
    }
    return *g_prompts;
}

// Counts each box before it is shown, whoever registered the prompts.
class CountedPrompts : public Prompts {
public:
    PromptAnswer message(const QString& text, const QString& title, PromptIcon icon,
                         PromptButtons buttons) override {
        ++g_boxes_shown;
        return registered().message(text, title, icon, buttons);
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, bool masked) override {
        ++g_boxes_shown;
        return registered().input(prompt, title, defaultText, masked);
    }
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override {
        ++g_boxes_shown;
        return registered().openFileName(title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override {
        ++g_boxes_shown;
        return registered().saveFileName(title, dir, filter);
    }
};

} // namespace

Prompts& prompts() {
    static CountedPrompts counted;
    return counted;
}

// The object must outlive its registration. It must not be the one prompts() returns, which would
// then call itself without end.
void set_prompts(Prompts* p) {
    g_prompts = p;
}

int boxes_shown() {
    return g_boxes_shown;
}
