/*
 * Shows a refusal through the prompts as a critical message.
 */
#include "instruments/calibration/refusal.h"

#include "common/prompts.h"

void tell_refusal(const Refusal& refusal) {
    prompts().message(refusal.text, refusal.title, PromptIcon::Critical);
}
