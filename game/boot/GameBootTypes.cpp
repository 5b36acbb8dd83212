#include "game/boot/GameBootTypes.h"

#include "game/boot/BaseGameScenario.h"
#include "game/boot/HyperCasualBoot.h"
#include "game/hud/GameWindowTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void RegisterGameBootTypes(platform::reflect::TypeRegistry& registry) {
    ui::RegisterGameWindowTypes(registry);
    if (registry.IsRegistered<HyperCasualBoot>()) return;
    using platform::json::RegisterRecord;
    // The kernel's boot is placed in scenes only through its subclasses; name it for them.
    if (!registry.IsRegistered<vantor::core::AppBoot>())
        RegisterRecord<vantor::core::AppBoot>(registry)
            .Base<platform::Component>()
            .Field("debugMode", &vantor::core::AppBoot::debugMode);
    RegisterRecord<BaseGameScenario>(registry).Base<platform::Component>();
    RegisterRecord<HyperCasualBoot>(registry)
        .Base<vantor::core::AppBoot>()
        .Field("scenario", &HyperCasualBoot::scenario);
}

}  // namespace qorvane::hypercasual
