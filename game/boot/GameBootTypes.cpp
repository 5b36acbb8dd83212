#include "game/boot/GameBootTypes.h"

#include "game/boot/BaseGameScenario.h"
#include "game/boot/HyperCasualBoot.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void RegisterGameBootTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<HyperCasualBoot>()) return;
    using platform::json::RegisterRecord;
    RegisterRecord<BaseGameScenario>(registry).Base<platform::Component>();
    RegisterRecord<HyperCasualBoot>(registry)
        .Base<vantor::core::AppBoot>()
        .Field("scenario", &HyperCasualBoot::scenario);
}

}  // namespace qorvane::hypercasual
