/*
 * Passes a fixed amount to the funds collector on contact with a receiver, using one flag to limit
 * it to a single collection per enable.
 */
#include "game/decor/BaseFundsCollectorTrigger.h"

#include "assets/values/BigNumberCodec.h"
#include "game/decor/FundsCollectorReceiver.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/ShellLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::fundscollector {

void BaseFundsCollectorTrigger::TryCollect(platform::GameObject& other) {
    if (collected || !other.GetComponent<FundsCollectorReceiver>()) return;
    // The lookup comes before the flag is set, so a contact made without a collector does not use
    // up the trigger and a later one can still collect.
    auto collector = hypercasual::ShellLookups::Collector();
    if (!collector) return;
    // Set before Collect, so a further contact raised during that call returns at the first check.
    collected = true;
    collector->Collect(amount);
    if (disableOnCollect)
        if (platform::GameObject* own = gameObject()) own->SetActive(false);
}

void BaseFundsCollectorTrigger::Describe(platform::json::RecordBuilder<BaseFundsCollectorTrigger>& record) {
    record.Base<platform::Component>()
        .Field("amount", &BaseFundsCollectorTrigger::amount)
        .Field("disableOnCollect", &BaseFundsCollectorTrigger::disableOnCollect);
}

}  // namespace qorvane::fundscollector
