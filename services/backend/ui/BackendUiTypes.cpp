/*
 * Describes the backend widgets to the type registry in one go, so that windows built from records
 * can contain them. Repeated calls are harmless, as the first one is detected and the rest return
 * early.
 */
#include "services/backend/ui/BackendUiTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/backend/ui/CloudManagerWindow.h"
#include "services/backend/ui/ConnectionPanel.h"
#include "services/backend/ui/FacebookButtons.h"
#include "services/backend/ui/LeaderboardWindow.h"

namespace qorvane::utils::ui {

void RegisterBackendUiTypes(platform::reflect::TypeRegistry& registry) {
    // LeaderboardWindow stands for the whole set: once it is registered, none of the others is
    // looked at. A new widget belongs in the list below this test.
    if (registry.IsRegistered<LeaderboardWindow>()) return;
    platform::json::DescribeRecord<LeaderboardEntryView>(registry);
    platform::json::DescribeRecord<LeaderboardButton>(registry);
    platform::json::DescribeRecord<LeaderboardWindow>(registry);
    platform::json::DescribeRecord<FacebookLoginButton>(registry);
    platform::json::DescribeRecord<LinkFacebookButton>(registry);
    platform::json::DescribeRecord<CloudSaveValueDescription>(registry);
    platform::json::DescribeRecord<SyncCloudSaveWindowPopUp>(registry);
    platform::json::DescribeRecord<CloudManagerWindow>(registry);
    platform::json::DescribeRecord<ConnectionPanel>(registry);
    platform::json::DescribeRecord<CloudAuthButton>(registry);
}

}  // namespace qorvane::utils::ui
