#include "services/backend/BackendTypes.h"

#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/ads/IAdsManager.h"
#include "services/backend/AdsLogger.h"
#include "services/backend/CloudScriptTypes.h"
#include "services/backend/CloudTypes.h"
#include "services/backend/ICloudScriptManager.h"
#include "assets/net/INetworkManager.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "services/backend/BackendModule.h"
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
    record.Field("code", &CloudScriptResponse::code).Field("error", &CloudScriptResponse::error);
}

}  // namespace vantor::core

namespace qorvane::playfab {

namespace {

template <typename M, typename C, typename B>
void RegisterConfigurable(B&& builder) {
    builder.Mark(vantor::core::ModuleMarks::Configurable, std::string(C::kTypeName))
        .template FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) { return std::make_shared<M>(link); });
}

}  // namespace

void RegisterBackendTypes(platform::reflect::TypeRegistry& registry) {
    using vantor::core::DependsOnModules;
    using vantor::core::IModule;
    using vantor::core::ModuleConfig;
    using vantor::core::Module;
    if (registry.IsRegistered<vantor::core::ICloudScriptManager>()) return;
    registry.Register<IBackendSdk>().Interface<IModule>();
    registry.Register<vantor::core::ICloudAuthentication>().Interface<IModule>();
    registry.Register<vantor::core::ICloudConfigManager>().Interface<IModule>();
    registry.Register<vantor::core::ICloudScriptManager>().Interface<IModule>();
    registry.Register<IPrivacyPolicyProvider>().Interface<IModule>();
    registry.Register<IInstallReferrerProvider>().Interface<IModule>();
    platform::json::DescribeRecord<vantor::core::CloudScriptResponse>(registry);
    platform::json::DescribeRecord<PlayfabCloudScriptManager::CloudScriptConfig>(registry);
    platform::json::DescribeRecord<PlayfabProfile>(registry);
    platform::json::DescribeRecord<PlayfabConfig>(registry);
    platform::json::DescribeRecord<PrivacyPolicyConfig>(registry);
    platform::json::DescribeRecord<PlayfabConfigManagerConfig>(registry);
    platform::json::DescribeRecord<BackendConfig>(registry);

    RegisterConfigurable<BackendModule, BackendConfig>(
        registry.Register<BackendModule>().Base<Module>().Interface<IBackendSdk>());

    RegisterConfigurable<PrivacyPolicyProvider, PrivacyPolicyConfig>(
        registry.Register<PrivacyPolicyProvider>().Base<Module>().Interface<IPrivacyPolicyProvider>().Mark(
            DependsOnModules::Key, DependsOnModules::Of<vantor::core::IWindowsManager>()));
    RegisterConfigurable<PlayfabAuthManager, PlayfabConfig>(
        registry.Register<PlayfabAuthManager>().Base<Module>().Interface<vantor::core::ICloudAuthentication>().Mark(
            DependsOnModules::Key,
            DependsOnModules::Of<IBackendSdk, vantor::core::INetworkManager, IPrivacyPolicyProvider>()));
    RegisterConfigurable<PlayfabConfigManager, PlayfabConfigManagerConfig>(
        registry.Register<PlayfabConfigManager>().Base<Module>().Interface<vantor::core::ICloudConfigManager>().Mark(
            DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudAuthentication>()));
    registry.Register<PlayfabCloudScriptManager>().Base<Module>().Interface<vantor::core::ICloudScriptManager>().Mark(
        DependsOnModules::Key,
        DependsOnModules::Of<vantor::core::ICloudAuthentication, vantor::core::ICloudConfigManager>());
    registry.Register<AndroidReferrerProvider>().Base<Module>().Interface<IInstallReferrerProvider>();

    registry.Register<ads::IAdsLogger>().Interface<IModule>();
    registry.Register<ads::AdsLogger>().Base<vantor::core::Module>().Interface<ads::IAdsLogger>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<qorvane::core::IAdsManager, vantor::core::ICloudScriptManager>());
}

}  // namespace qorvane::playfab
