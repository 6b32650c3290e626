/*
 * Holds the one Shared instance, built on first use, and resets it by assigning defaults into it,
 * so references taken earlier stay valid.
 */
#include "common/shared.h"

Shared& shared() {
    static Shared instance;
    return instance;
}

void reset_shared() {
    shared() = Shared{};
}
