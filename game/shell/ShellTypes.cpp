#include "game/shell/ShellTypes.h"

#include "assets/links/LinkTypes.h"
#include "assets/values/BigNumberCodec.h"
#include "game/shell/FundsCollectorState.h"
#include "game/shell/HyperCasualState.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void RegisterShellTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    if (registry.IsRegistered<model::HyperCasualState>()) return;
    vantor::core::RegisterLinkTypes(registry);
    RegisterRecord<model::HyperCasualState>(registry)
        .Field("activeScene", &model::HyperCasualState::activeScene)
        .Field("completedLevelsCount", &model::HyperCasualState::completedLevelsCount)
        .Field("lastPlayedLevelIndex", &model::HyperCasualState::lastPlayedLevelIndex);
    RegisterRecord<fundscollector::FundsCollectorState>(registry)
        .Field("counter", &fundscollector::FundsCollectorState::counter)
        .Field("uncommitted", &fundscollector::FundsCollectorState::uncommitted);
}

}  // namespace qorvane::hypercasual
