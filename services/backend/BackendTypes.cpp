/*
 * Gives the backend's result enums their text names and registers the backend's types with the
 * type registry. The EnumName overloads are plain switches that keep no state.
 * RegisterBackendTypes runs once per registry: a guard at its top returns early when its marker
 * type is already there, and otherwise each type's description is added in one pass, with
 * IBackendSdk and IAdsLogger ahead of the modules that implement them.
 */
#include "services/backend/BackendTypes.h"

#include "platform/json/RecordDescription.h"
#include "services/ads/IAdsManager.h"
#include "services/backend/AdsLogger.h"
#include "services/backend/CloudScriptTypes.h"
#include "services/backend/CloudTypes.h"
#include "services/backend/ICloudScriptManager.h"
#include "assets/net/INetworkManager.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "services/backend/BackendModule.h"
#include "services/backend/cloudsave/ICloudStorage.h"
#include "services/backend/social/PlayfabFacebookManager.h"
#include "services/backend/social/SocialLoginModule.h"
#include "services/backend/leaderboards/PlayfabLeaderboardManager.h"
#include "services/backend/IBackendSdk.h"
#include "services/backend/ICloudConfigManager.h"
#include "services/backend/InstallReferrerProvider.h"
#include "services/backend/PlayfabAuthManager.h"
#include "services/backend/PlayfabCloudScriptManager.h"
#include "services/backend/PlayfabConfigManager.h"
#include "services/backend/PlayfabProfile.h"
#include "services/backend/PrivacyPolicyProvider.h"
#include "ui/windows/IWindowsManager.h"

namespace vantor::core {

// The returned views point at string literals, so callers may keep them without owning anything.
// The switch has no default, which lets a compiler warn when a new enumerator is not handled. A
// number outside the enum, such as 0 cast to it, falls through to the empty name.
std::string_view EnumName(CloudScriptResponseCode code) {
    switch (code) {
        case CloudScriptResponseCode::OK: return "OK";
        case CloudScriptResponseCode::CloudFunctionNotFound: return "CloudFunctionNotFound";
        case CloudScriptResponseCode::ScriptException: return "ScriptException";
        case CloudScriptResponseCode::BadRequest: return "BadRequest";
        case CloudScriptResponseCode::EmptyResponse: return "EmptyResponse";
        case CloudScriptResponseCode::InvalidJson: return "InvalidJson";
        case CloudScriptResponseCode::NotLoggedIn: return "NotLoggedIn";
        case CloudScriptResponseCode::NoInternet: return "NoInternet";
    }
    return "";
}

// The overload is picked by the argument's type, so pass the enum and not its number: 3 is
// UnknownError here but Timeout in SetDisplayNameResult.
std::string_view EnumName(CloudActionResult result) {
    switch (result) {
        case CloudActionResult::Success: return "Success";
        case CloudActionResult::AccountNotFound: return "AccountNotFound";
        case CloudActionResult::ServiceUnavailable: return "ServiceUnavailable";
        case CloudActionResult::UnknownError: return "UnknownError";
        case CloudActionResult::Timeout: return "Timeout";
        case CloudActionResult::NewAccountCreated: return "NewAccountCreated";
    }
    return "";
}

// Timeout and UnknownError share their text with CloudActionResult, so the name alone does not
// tell which operation it came from.
std::string_view EnumName(SetDisplayNameResult result) {
    switch (result) {
        case SetDisplayNameResult::Success: return "Success";
        case SetDisplayNameResult::InvalidName: return "InvalidName";
        case SetDisplayNameResult::UnknownError: return "UnknownError";
        case SetDisplayNameResult::Timeout: return "Timeout";
    }
    return "";
}

void CloudScriptResponse::Describe(platform::json::RecordBuilder<CloudScriptResponse>& record) {
    // This code is a plain int inside the function's answer, separate from the
    // CloudScriptResponseCode that CloudResult carries for the call itself. A record that is never
    // filled keeps 0, which differs from the 200 of success.
    record.Field("code", &CloudScriptResponse::code).Field("error", &CloudScriptResponse::error);
}

}  // namespace vantor::core

namespace qorvane::playfab {

void RegisterBackendTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::DescribeRecord;
    // One type stands for the whole list, which makes a second call on the same registry do
    // nothing. It is registered below, so the marker must stay in the list, and registering it
    // elsewhere beforehand would skip all the others.
    if (registry.IsRegistered<vantor::core::ICloudScriptManager>()) return;
    DescribeRecord<IBackendSdk>(registry);
    DescribeRecord<vantor::core::ICloudAuthentication>(registry);
    DescribeRecord<vantor::core::ICloudConfigManager>(registry);
    DescribeRecord<vantor::core::ICloudScriptManager>(registry);
    DescribeRecord<IPrivacyPolicyProvider>(registry);
    DescribeRecord<IInstallReferrerProvider>(registry);
    DescribeRecord<vantor::core::ICloudStorage>(registry);
    DescribeRecord<vantor::core::CloudScriptResponse>(registry);
    DescribeRecord<PlayfabCloudScriptManager::CloudScriptConfig>(registry);
    DescribeRecord<PlayfabProfile>(registry);
    DescribeRecord<PlayfabConfig>(registry);
    DescribeRecord<PrivacyPolicyConfig>(registry);
    DescribeRecord<PlayfabConfigManagerConfig>(registry);
    // BackendModule's description refers to this config only by its kTypeName string. Leaving the
    // line out would still compile, so a new configurable module needs its config added here by
    // hand as well.
    DescribeRecord<BackendConfig>(registry);

    DescribeRecord<BackendModule>(registry);
    DescribeRecord<PrivacyPolicyProvider>(registry);
    DescribeRecord<PlayfabAuthManager>(registry);
    DescribeRecord<PlayfabConfigManager>(registry);
    DescribeRecord<PlayfabCloudScriptManager>(registry);
    DescribeRecord<AndroidReferrerProvider>(registry);

    DescribeRecord<qorvane::core::ICloudLeaderboards>(registry);
    DescribeRecord<qorvane::core::ScoresHandler>(registry);
    DescribeRecord<qorvane::core::ScoresHandlerLink>(registry);
    DescribeRecord<PlayfabLeaderboardConfig>(registry);
    DescribeRecord<PlayfabLeaderboardConfigLink>(registry);
    DescribeRecord<LeaderboardsConfig>(registry);
    DescribeRecord<PlayfabLeaderboardManager>(registry);

    DescribeRecord<qorvane::core::IFacebookProfile>(registry);
    DescribeRecord<qorvane::core::IFacebookCloudAuthentication>(registry);
    DescribeRecord<SocialLoginConfig>(registry);
    DescribeRecord<SocialLoginModule>(registry);
    DescribeRecord<PlayfabFacebookManager>(registry);

    // Found as qorvane::ads, because lookup goes on from playfab to the enclosing namespace. The
    // interface has no kTypeName of its own; its name comes from the TypeName specialization in
    // its header, while AdsLogger carries its name as a member.
    DescribeRecord<ads::IAdsLogger>(registry);
    DescribeRecord<ads::AdsLogger>(registry);
}

}  // namespace qorvane::playfab
