#pragma once
// The backend side of the social account: logs in with the social access token (and then links
// this device to the account), links and unlinks the social account. The social side is the
// IFacebookProfile module; without one every operation ends in its "module not found" branch.
#include <memory>
#include <string_view>

#include "kernel/modules/Module.h"
#include "platform/device/IDeviceIdentity.h"
#include "platform/device/PlatformInfo.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "services/backend/social/IFacebookProfile.h"

namespace qorvane::playfab {

class PlayfabConfig;

class PlayfabFacebookManager : public vantor::core::Module, public qorvane::core::IFacebookCloudAuthentication {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabFacebookManager";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabFacebookManager>& record);

    using CloudActionResult = vantor::core::CloudActionResult;

    using Module::Module;
    ~PlayfabFacebookManager() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    std::shared_ptr<qorvane::core::FacebookProfile> Profile() const override;
    vantor::core::IPromisePtr<std::shared_ptr<qorvane::core::FacebookProfile>> LinkAccount() override;
    vantor::core::IPromisePtr<> UnlinkAccount() override;
    vantor::core::IPromisePtr<CloudActionResult> Login() override;
    bool IsLinked() const override;
    platform::Event<>& OnLogin() override { return onLogin_; }

    // Links this device to the logged-in account (after a social login); rejects on a platform
    // with no device link.
    vantor::core::IPromisePtr<> LinkDevice();

    // What the module runs on; each has a working default (the App's backend module, the desktop's
    // identity, the current platform).
    void SetClient(platform::sdk::backend::IBackendClient* client) { client_ = client; }
    void SetDeviceIdentity(std::shared_ptr<platform::device::IDeviceIdentity> identity) {
        identity_ = std::move(identity);
    }
    void SetPlatform(platform::device::PlatformInfo info) { platform_ = info; }

private:
    void LoginWith(const vantor::core::PromisePtr<CloudActionResult>& promise);
    void LinkWith(const vantor::core::PromisePtr<std::shared_ptr<qorvane::core::FacebookProfile>>& promise);
    void ModuleNotFound();
    void FLog(const std::string& message);
    std::shared_ptr<PlayfabConfig> Config() const;

    std::shared_ptr<qorvane::core::IFacebookProfile> facebook_;
    std::shared_ptr<vantor::core::ICloudAuthentication> auth_;
    platform::sdk::backend::IBackendClient* client_ = nullptr;
    std::shared_ptr<platform::device::IDeviceIdentity> identity_;
    platform::device::PlatformInfo platform_ = platform::device::PlatformInfo::Current();
    platform::sdk::backend::InfoRequestParams infoRequestParameters_{true, true};
    platform::Event<> onLogin_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
