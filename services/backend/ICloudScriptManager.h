#pragma once
// The cloud-functions module: one call sends a function name and its argument (an object, a JSON
// string or null) and ends in a promise of (answer, code) that never rejects. The answer is read
// from the function's JSON result by the plain mapper of the record's fields: members absent from
// the JSON keep the record's defaults, unknown members are ignored, and a result that is no object
// or holds a member of the wrong type does not parse (InvalidJson, with an error in the log).
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "services/backend/CloudScriptTypes.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ICloudScriptManager : public virtual IModule {
public:
    static void Describe(platform::json::RecordBuilder<ICloudScriptManager>& record);

    // The type-erased call: the function's result, unparsed.
    virtual IPromisePtr<RawCloudResult> ExecuteRaw(const std::string& method, platform::json::Dom args,
                                                   bool logStreamEvent, bool executeLatestRevision) = 0;

    template <typename T>
    IPromisePtr<CloudResult<T>> ExecuteCloudScript(const std::string& method, platform::json::Dom args,
                                                   bool logStreamEvent = false, bool executeLatestRevision = false) {
        auto result = Promise<CloudResult<T>>::Create();
        ExecuteRaw(method, std::move(args), logStreamEvent, executeLatestRevision)
            ->Done([result, method](const RawCloudResult& raw) { result->Resolve(Parse<T>(method, raw)); });
        return result;
    }

    // Reads a raw result as T (see above); a failed parse is logged and gives InvalidJson.
    template <typename T>
    static CloudResult<T> Parse(const std::string& method, const RawCloudResult& raw) {
        CloudResult<T> out;
        out.code = raw.code;
        if (raw.code != CloudScriptResponseCode::OK) return out;
        if (!raw.result || raw.result->is_null()) {
            out.code = CloudScriptResponseCode::EmptyResponse;
            return out;
        }
        if constexpr (std::is_same_v<T, platform::json::Dom>) {
            out.value = *raw.result;
        } else {
            std::string failure;
            T value{};
            if (!raw.result->is_object()) {
                failure = "the result is no JSON object";
            } else {
                platform::json::ReadOptions options;
                options.warning = [&failure](const std::string& message) {
                    if (failure.empty()) failure = message;
                };
                if (!platform::json::FromPlainJson(*raw.result, value, options) && failure.empty())
                    failure = "the result could not be read";
            }
            if (!failure.empty()) {
                platform::Log::Error("Cannot parse the answer of the cloud function " + method + " as " +
                                     std::string(platform::reflect::TypeName<T>::value) + ": " + failure);
                out.code = CloudScriptResponseCode::InvalidJson;
                return out;
            }
            out.value = std::move(value);
        }
        return out;
    }
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ICloudScriptManager>
    : vantor::core::FixedTypeName<"Vantor.Core.ICloudScriptManager", "Vantor.Core"> {};
