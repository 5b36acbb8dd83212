/*
 * Sends named cloud functions to the backend and turns what comes back into a raw result with a
 * response code. OnInit starts the race that settles useFunctions_, ExecuteRaw holds a call until
 * that value exists, Send picks the SDK request by it, and OnSdkResult or OnSdkError resolves the
 * caller's promise. Failures arrive as codes in a resolved promise, so a caller has to look at the
 * code and not wait for a rejection. Callbacks hold a weak copy of alive_ and do nothing once the
 * manager is gone.
 */
#include "services/backend/PlayfabCloudScriptManager.h"
#include "services/backend/ICloudAuthentication.h"
#include "kernel/modules/ModuleAttributes.h"

#include "kernel/app/IApp.h"
#include "platform/base/Format.h"
#include "platform/json/RecordBuilder.h"
#include "services/backend/IBackendSdk.h"
#include "services/backend/ICloudConfigManager.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using vantor::core::CloudScriptResponseCode;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::RawCloudResult;

void PlayfabCloudScriptManager::CloudScriptConfig::Describe(platform::json::RecordBuilder<CloudScriptConfig>& record) {
    record.Field("useFunctions", &CloudScriptConfig::useFunctions);
}

PlayfabCloudScriptManager::~PlayfabCloudScriptManager() = default;

// A client set through SetClient wins over the App's backend module. A found pointer is kept; a
// null one is looked up again at the next call, and Send has to cope with it.
sdk::IBackendClient* PlayfabCloudScriptManager::Client() {
    if (!client_ && app)
        if (auto backend = app->GetModule<IBackendSdk>()) client_ = backend->Client();
    return client_;
}

void PlayfabCloudScriptManager::OnInit() {
    // With no App there is neither a config module nor a timer to wait for, so the legacy API is
    // chosen at once.
    if (!app) {
        SetFlag(false, false);
        return;
    }
    auth_ = app->GetModule<vantor::core::ICloudAuthentication>();
    const std::weak_ptr<bool> alive = alive_;
    // The remote-config module may still be starting (the App can start a dependency's dependants
    // before it is ready): the flag's load waits for it, and the bound below holds either way.
    app->WaitForModule<vantor::core::ICloudConfigManager>(
        [alive, this](const std::shared_ptr<vantor::core::IModule>& module) {
            auto configs = std::dynamic_pointer_cast<vantor::core::ICloudConfigManager>(module);
            // If the time limit has already settled the flag, loading the config would change
            // nothing, since SetFlag ignores a second value.
            if (alive.expired() || !configs || useFunctions_) return;
            configs->LoadConfig<CloudScriptConfig>()
                ->Done([alive, this](const std::shared_ptr<CloudScriptConfig>& config) {
                    if (alive.expired()) return;
                    // A null config is an answer too: it settles on the legacy API, and fromRemote
                    // is false so that no remote choice is logged.
                    SetFlag(config && config->useFunctions, config != nullptr);
                })
                .Catch([alive, this](const std::exception_ptr&) {
                    // A failed load settles the flag now, so waiting calls need not sit out the
                    // rest of the 15 s.
                    if (!alive.expired()) SetFlag(false, false);
                });
        });
    if (vantor::core::ITimer* timer = app->Timer())
        timer->WaitForUnscaled(kFlagWaitSeconds)->Done([alive, this] {
            // The limit runs beside the load, not after it. With a flag that came at 3 s, this
            // callback returns at 15 s without the warning.
            if (alive.expired() || useFunctions_) return;
            platform::Log::Warning(
                "The remote cloud-function flag did not arrive within 15 s; using the legacy cloud-script API");
            SetFlag(false, false);
        });
    else if (!useFunctions_)
        SetFlag(false, false);
}

void PlayfabCloudScriptManager::SetFlag(bool useFunctions, bool fromRemote) {
    // Tests for presence, not for true, so a stored false also blocks later values. If the limit
    // chose false at 15 s and the remote config says true at 16 s, the late answer ends here and
    // the two APIs are not mixed.
    if (useFunctions_) return;
    useFunctions_ = useFunctions;
    if (fromRemote) platform::Log::Info(platform::Format("Using Playfab Functions: {0}", useFunctions));
}

IPromisePtr<RawCloudResult> PlayfabCloudScriptManager::ExecuteRaw(const std::string& method, platform::json::Dom args,
                                                                  bool, bool executeLatestRevision) {
    auto result = Promise<RawCloudResult>::Create();
    vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
    // Without a timer nothing can poll for the flag, so it is settled here: Send dereferences
    // useFunctions_ unchecked and needs a value.
    if (!timer) {
        if (!useFunctions_) SetFlag(false, false);
        Send(method, args, executeLatestRevision, result);
        return result;
    }
    timer->WaitUntil([this] { return useFunctions_.has_value(); })
        ->Done(
            [alive = std::weak_ptr<bool>(alive_), this, method, args = std::move(args), executeLatestRevision, result] {
                if (alive.expired()) return;
                Send(method, args, executeLatestRevision, result);
            });
    return result;
}

void PlayfabCloudScriptManager::Send(const std::string& method, const platform::json::Dom& args,
                                     bool executeLatestRevision, const PromisePtr<RawCloudResult>& result) {
    sdk::IBackendClient* client = Client();
    if (!client) {
        LogError("Cannot call " + method + ": there is no backend client");
        result->Resolve(RawCloudResult{std::nullopt, CloudScriptResponseCode::NotLoggedIn});
        return;
    }
    // Arguments cross from Dom to the SDK's Json as text. The replace handler swaps invalid UTF-8
    // for a replacement character, where a strict dump would throw; null arguments skip the round
    // trip.
    const sdk::Json parameter =
        args.is_null() ? sdk::Json()
                       : sdk::Json::parse(args.dump(-1, ' ', false, platform::json::Dom::error_handler_t::replace));
    const std::weak_ptr<bool> alive = alive_;
    auto ok = [alive, this, result](const sdk::FunctionCallResult& answer) {
        if (!alive.expired()) OnSdkResult(answer, result);
    };
    auto err = [alive, this, method, result](const sdk::BackendError& error) {
        if (!alive.expired()) OnSdkError(method, error, result);
    };
    std::optional<std::string> refusal;
    if (*useFunctions_) {
        refusal = client->ExecuteFunction(sdk::ExecuteFunctionRequest{method, parameter, false}, ok, err);
    } else {
        // Only the legacy request carries a revision, so executeLatestRevision has no effect on
        // the functions path.
        sdk::ExecuteCloudScriptRequest request{
            method, parameter, false,
            executeLatestRevision ? sdk::CloudScriptRevisionOption::Latest : sdk::CloudScriptRevisionOption::Live};
        refusal = client->ExecuteCloudScript(request, ok, err);
    }
    // A refusal comes back as the return value and not through ok or err, so the promise is
    // resolved here.
    if (refusal) {
        LogError(*refusal);
        result->Resolve(RawCloudResult{std::nullopt, CloudScriptResponseCode::NotLoggedIn});
    }
}

void PlayfabCloudScriptManager::OnSdkError(const std::string& method, const sdk::BackendError& error,
                                           const PromisePtr<RawCloudResult>& result) {
    Log(platform::Format("Cloud Script Call Error - {0}: {1}", method,
                         error.name.empty() ? sdk::ToName(error.code) : error.name));
    // Only this code counts as a lost connection. Marking the login disconnected is seen by
    // others: PlayfabConfigManager, for one, then logs in again before its next fetch.
    if (error.Is(sdk::BackendErrorCode::ServiceUnavailable)) {
        if (!auth_ && app) auth_ = app->GetModule<vantor::core::ICloudAuthentication>();
        if (auth_) auth_->NotifyAboutDisconnect();
        result->Resolve(RawCloudResult{std::nullopt, CloudScriptResponseCode::NoInternet});
        return;
    }
    result->Resolve(RawCloudResult{std::nullopt, CloudScriptResponseCode::BadRequest});
}

void PlayfabCloudScriptManager::OnSdkResult(const sdk::FunctionCallResult& answer,
                                            const PromisePtr<RawCloudResult>& result) {
    const std::string text = answer.FunctionResult.dump(-1, ' ', false, sdk::Json::error_handler_t::replace);
    Log("Cloud Script Call Response: " + text);
    // The request got through, but the function itself may have failed. This test comes before the
    // null test, or a failed function without a result would read as EmptyResponse.
    if (answer.Error) {
        LogError(answer.Error->Error + (answer.Error->Message.empty() ? "" : ": " + answer.Error->Message));
        CloudScriptResponseCode code = CloudScriptResponseCode::BadRequest;
        if (answer.Error->Error == "CloudScriptNotFound")
            code = CloudScriptResponseCode::CloudFunctionNotFound;
        else if (answer.Error->Error == "PlayFabErrorCode.")
            code = CloudScriptResponseCode::ScriptException;
        result->Resolve(RawCloudResult{std::nullopt, code});
        return;
    }
    // Only null counts as empty: false, 0 or {} are results and go out as OK.
    if (answer.FunctionResult.is_null()) {
        result->Resolve(RawCloudResult{std::nullopt, CloudScriptResponseCode::EmptyResponse});
        return;
    }
    result->Resolve(RawCloudResult{platform::json::Dom::parse(text), CloudScriptResponseCode::OK});
}

void PlayfabCloudScriptManager::Describe(platform::json::RecordBuilder<PlayfabCloudScriptManager>& record) {
    using vantor::core::DependsOnModules;
    // The backend SDK module is not listed as a dependency; Client() looks it up when the first
    // call is sent.
    record.Base<vantor::core::Module>().Interface<vantor::core::ICloudScriptManager>().Mark(
        DependsOnModules::Key,
        DependsOnModules::Of<vantor::core::ICloudAuthentication, vantor::core::ICloudConfigManager>());
}

}  // namespace qorvane::playfab
