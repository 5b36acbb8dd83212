#pragma once
// Cloud functions over the backend SDK. A remote flag ("CloudScriptConfig" in title data) chooses the
// functions API or the legacy cloud-script API; calls made before it is known wait for it (tested
// once per frame) and go out on the frame it arrives. The flag is taken from the first of: the remote
// config's answer, or 15 s of unscaled time without one (then the legacy API), and never changes.
//
// Codes: no session 403 (nothing sent), service unavailable 502 (the login is marked disconnected),
// any other SDK error 400, "CloudScriptNotFound" 405, "PlayFabErrorCode." 500, any other function
// error 400, no result 404, a result that is not the response record 501, else 200.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/Module.h"
#include "platform/device/PlatformInfo.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::playfab {

class PlayfabCloudScriptManager : public vantor::core::Module, public vantor::core::ICloudScriptManager {
public:
    static void Describe(platform::json::RecordBuilder<PlayfabCloudScriptManager>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabCloudScriptManager";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static constexpr float kFlagWaitSeconds = 15.0f;

    // The remote config record, title data "CloudScriptConfig".
    struct CloudScriptConfig {
        static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabCloudScriptManager+CloudScriptConfig";
        static constexpr std::string_view kModuleName = "Qorvane.Playfab";
        static void Describe(platform::json::RecordBuilder<CloudScriptConfig>& record);

        bool useFunctions = false;
    };

    ~PlayfabCloudScriptManager() override;

    bool EnableDebugLog() const override { return platform_.inEditor; }
    void OnInit() override;

    vantor::core::IPromisePtr<vantor::core::RawCloudResult> ExecuteRaw(const std::string& method,
                                                                       platform::json::Dom args, bool logStreamEvent,
                                                                       bool executeLatestRevision) override;

    const std::optional<bool>& UseFunctions() const { return useFunctions_; }

    void SetClient(platform::sdk::backend::IBackendClient* client) { client_ = client; }
    void SetPlatform(platform::device::PlatformInfo info) { platform_ = info; }

private:
    void SetFlag(bool useFunctions, bool fromRemote);
    void Send(const std::string& method, const platform::json::Dom& args, bool executeLatestRevision,
              const vantor::core::PromisePtr<vantor::core::RawCloudResult>& result);
    void OnSdkError(const std::string& method, const platform::sdk::backend::BackendError& error,
                    const vantor::core::PromisePtr<vantor::core::RawCloudResult>& result);
    void OnSdkResult(const platform::sdk::backend::FunctionCallResult& answer,
                     const vantor::core::PromisePtr<vantor::core::RawCloudResult>& result);
    platform::sdk::backend::IBackendClient* Client();

    std::shared_ptr<vantor::core::ICloudAuthentication> auth_;
    std::optional<bool> useFunctions_;
    platform::sdk::backend::IBackendClient* client_ = nullptr;
    platform::device::PlatformInfo platform_ = platform::device::PlatformInfo::Current();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
