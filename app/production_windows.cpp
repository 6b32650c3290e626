#include "common/window_registry.h"

#include "dialogs/frm_signalausgang.h"
#include "dialogs/frm_signalausgang32.h"
#include "dialogs/frm_tempsensor.h"
#include "dialogs/frm_tempsensor32.h"

namespace {

template <class W> WindowRegistry::Factory factory() {
    return [](QWidget* owner) -> QDialog* { return new W(owner); };
}

} // namespace

// The family windows register here as they are built; an entry without a
// factory stays disabled in the menus.
void register_production_windows(WindowRegistry& registry) {
    // Shared setting dialogs.
    registry.add(QStringLiteral("Frm_Signalausgang"), factory<Frm_Signalausgang>());
    registry.add(QStringLiteral("Frm_Signalausgang32"), factory<Frm_Signalausgang32>());
    registry.add(QStringLiteral("Frm_Tempsensor"), factory<Frm_Tempsensor>());
    registry.add(QStringLiteral("Frm_Tempsensor32"), factory<Frm_Tempsensor32>());
}
