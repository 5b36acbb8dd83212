#include "game/decor/BaseFundsCollectorTrigger.h"

#include "game/decor/FundsCollectorReceiver.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/ShellLookups.h"
#include "platform/core/GameObject.h"

namespace qorvane::fundscollector {

void BaseFundsCollectorTrigger::TryCollect(platform::GameObject& other) {
    if (collected || !other.GetComponent<FundsCollectorReceiver>()) return;
    auto collector = hypercasual::ShellLookups::Collector();
    if (!collector) return;
    collected = true;
    collector->Collect(amount);
    if (disableOnCollect)
        if (platform::GameObject* own = gameObject()) own->SetActive(false);
}

}  // namespace qorvane::fundscollector
