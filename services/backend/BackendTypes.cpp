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

void RegisterBackendTypes(platform::reflect::TypeRegistry& registry) {
    using vantor::core::DependsOnModules;
    using vantor::core::IModule;
    if (registry.IsRegistered<vantor::core::ICloudScriptManager>()) return;
    registry.Register<vantor::core::ICloudScriptManager>().Interface<IModule>();
    platform::json::DescribeRecord<vantor::core::CloudScriptResponse>(registry);

    registry.Register<ads::IAdsLogger>().Interface<IModule>();
    registry.Register<ads::AdsLogger>()
        .Base<vantor::core::Module>()
        .Interface<ads::IAdsLogger>()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudScriptManager, qorvane::core::IAdsManager>());
}

}  // namespace qorvane::playfab
