#pragma once
// The backend login: asks the consent gate before the first login, then logs in with a custom id
// (the advertising id, or the device id when the platform has none within 5 s), creating the account
// on first use. Keeps the returned profile as the saved PlayfabProfile, publishes the connection
// flag, renames the player, logs out and opens the player's page on the companion site after a
// confirmation pop-up. It also reports watched ads and, after every login, the install referrer.
//
// What it keeps out of the logs and the source:
//   - the login id is logged masked (its first characters), and a login answer only as a summary
//     without its session ticket;
//   - the player's page address holds the enciphered id: it is opened, never logged; without the
//     cipher settings (see assets/crypto/CipherSettings.h) the page is not opened;
//   - an advertising id of only zeros (a phone whose user limits ad tracking) is no id: the device
//     id is used instead, so such players do not share one account.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/base/Event.h"
#include "platform/device/IDeviceIdentity.h"
#include "platform/device/PlatformInfo.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/PlayfabProfile.h"

namespace qorvane::core {
class IAdsManager;
}
namespace vantor::core {
class ICloudScriptManager;
}

namespace qorvane::playfab {

// The login module's settings. The title's developer secret key is no client setting: admin tools
// read it from their environment.
class PlayfabConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabConfig>& record);

    std::string titleId;
    std::string host = "https://tessary.example";
    std::string debugEditorDeviceId;
    bool useAdvertisementdIdForAuth = true;

    // The title id trimmed; throws when it is empty.
    std::string TitleId() const;
};

class PlayfabAuthManager : public vantor::core::Module, public vantor::core::ICloudAuthentication {
public:
    static void Describe(platform::json::RecordBuilder<PlayfabAuthManager>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabAuthManager";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static constexpr const char* SaveDataKey = "save_data";
    static constexpr const char* kPartnerApp = "com.partner.client";
    static constexpr float kLoginSeconds = 5.0f;

    using CloudActionResult = vantor::core::CloudActionResult;
    using ResultPromise = vantor::core::IPromisePtr<CloudActionResult>;
    // Shows the leave-the-game pop-up with `message`; runs `onOkay` when the player agrees.
    using Confirm = std::function<void(const std::string& message, std::function<void()> onOkay)>;

    using Module::Module;
    ~PlayfabAuthManager() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    const std::string& Host() const override { return host_; }
    platform::Event<>& OnLogin() override { return onLogin_; }
    platform::Event<>& OnLoginAttempt() override { return onLoginAttempt_; }
    platform::Event<>& OnLogout() override { return onLogout_; }
    platform::Event<>& OnUserOpenedWebInterface() override { return onUserOpenedWebInterface_; }
    ProfileEvent& OnProfileChanged() override { return onProfileChanged_; }

    bool LoggedIn() const override { return profile_ != nullptr; }
    vantor::core::IStatefulEvent<bool>& Connected() override { return connected_; }
    vantor::core::IPromisePtr<vantor::core::SetDisplayNameResult> SetDisplayName(const std::string& name) override;
    std::shared_ptr<vantor::core::ICloudProfile> Profile() const override { return profile_; }
    ResultPromise Login() override;
    ResultPromise LoginWithDeviceId() override;
    void CheckLogin(std::function<void()> callback, std::function<void(std::exception_ptr)> reject) override;
    void Logout() override;
    void NotifyAboutDisconnect() override { connected_.SetValue(false); }
    void OpenWebInterface() override;
    const std::string& LoggedInCustomId() const override { return loggedInCustomId_; }
    std::string TitleId() const override;
    vantor::core::IPromisePtr<> UploadData(const std::string& key, const std::string& data) override;
    vantor::core::IPromisePtr<std::string> GetData(const std::string& key) override;
    vantor::core::IPromisePtr<std::shared_ptr<vantor::core::ICloudSave>> DownloadSaveData(
        const vantor::core::CloudSaveType& type) override;
    using vantor::core::ICloudAuthentication::DownloadSaveData;
    vantor::core::ISaveStorage* CloudSaveStorage() const override;

    ResultPromise LoginWithCustomId(const std::string& id, bool createAccount);
    // Adopts the payload of another login (none: the empty-payload failure) into `promise`.
    void ProcessExternalLogin(std::optional<platform::sdk::backend::CombinedInfoPayload> payload,
                              const vantor::core::PromisePtr<CloudActionResult>& promise) override;
    static CloudActionResult GetLoginResultFromCode(int code);

    // Operations no game path calls.
    vantor::core::IPromisePtr<std::string> GetTitleData(const std::string& key);
    vantor::core::IPromisePtr<platform::sdk::backend::PlayerProfileModel> GetProfile(const std::string& playFabId);
    vantor::core::IPromisePtr<> LinkNewCustomId(const std::string& newId);

    // What the module runs on; each has a working default (the App's backend module, the desktop's
    // identity, the current platform, the windows module's pop-up, the runtime's close).
    void SetClient(platform::sdk::backend::IBackendClient* client) { client_ = client; }
    platform::sdk::backend::IBackendClient* Client() const { return client_; }
    void SetDeviceIdentity(std::shared_ptr<platform::device::IDeviceIdentity> identity) {
        identity_ = std::move(identity);
    }
    void SetPlatform(platform::device::PlatformInfo info) { platform_ = info; }
    void SetConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

private:
    vantor::core::IPromisePtr<std::string> ChooseLoginId();
    void ProcessProfile(std::optional<platform::sdk::backend::CombinedInfoPayload> payload,
                        const vantor::core::PromisePtr<CloudActionResult>& promise);
    void ListenToAds();
    void ReportInterstitial();
    void ReportRewarded(const std::string& placement);
    void SendInstallReferrerReport();
    std::shared_ptr<vantor::core::ICloudScriptManager> CloudScript();
    // The module's diagnostics: on the main thread one frame later, prefixed "PLAYFAB: ", shown
    // under the config's enableDebugLog.
    void PLog(const std::string& message);
    std::shared_ptr<PlayfabConfig> Config() const;
    std::string DeviceId();
    void Quit();

    platform::Event<> onLogin_, onLoginAttempt_, onLogout_, onUserOpenedWebInterface_;
    ProfileEvent onProfileChanged_;
    vantor::core::StatefulEvent<bool> connected_{false};
    std::shared_ptr<PlayfabProfile> profile_;
    std::string host_;
    std::string loggedInCustomId_;

    platform::sdk::backend::IBackendClient* client_ = nullptr;
    std::shared_ptr<platform::device::IDeviceIdentity> identity_;
    platform::device::PlatformInfo platform_ = platform::device::PlatformInfo::Current();
    Confirm confirm_;
    std::function<void()> quit_;

    std::shared_ptr<qorvane::core::IAdsManager> ads_;
    platform::SubscriptionToken rewardedToken_ = 0, interstitialToken_ = 0;
    std::shared_ptr<vantor::core::ICloudScriptManager> cloudScript_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
