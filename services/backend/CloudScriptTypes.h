#pragma once
// What a cloud-function call ends in: a result code, and for OK the function's answer as the caller's
// response record. Calls never fail as promises; every outcome is one of these codes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Dom.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

enum class CloudScriptResponseCode {
    OK = 200,
    CloudFunctionNotFound = 405,
    ScriptException = 500,
    BadRequest = 400,
    EmptyResponse = 404,
    InvalidJson = 501,
    NotLoggedIn = 403,
    NoInternet = 502,
};

std::string_view EnumName(CloudScriptResponseCode code);

// The status-only answer of cloud functions: `code` 200 means the function succeeded.
struct CloudScriptResponse {
    static constexpr std::string_view kTypeName = "Vantor.Core.CloudScriptResponse";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static void Describe(platform::json::RecordBuilder<CloudScriptResponse>& record);

    int code = 0;
    std::string error;
};

// The parsed answer (none unless `code` is OK) and the code.
template <typename T>
struct CloudResult {
    std::optional<T> value;
    CloudScriptResponseCode code = CloudScriptResponseCode::BadRequest;
};

// The same before parsing: the function's JSON result (never null) when `code` is OK.
struct RawCloudResult {
    std::optional<platform::json::Dom> result;
    CloudScriptResponseCode code = CloudScriptResponseCode::BadRequest;
};

}  // namespace vantor::core
