#include "common/window_registry.h"

// The family windows register here as they are built; an entry without a
// factory stays disabled in the menus.
void register_production_windows(WindowRegistry& registry) {
    Q_UNUSED(registry);
}
