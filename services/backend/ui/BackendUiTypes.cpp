#include "services/backend/ui/BackendUiTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/backend/ui/LeaderboardWindow.h"

namespace qorvane::utils::ui {

void RegisterBackendUiTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<LeaderboardWindow>()) return;
    platform::json::DescribeRecord<LeaderboardEntryView>(registry);
    platform::json::DescribeRecord<LeaderboardButton>(registry);
    platform::json::DescribeRecord<LeaderboardWindow>(registry);
}

}  // namespace qorvane::utils::ui
