#pragma once
// The player's backend account: play now with a device login, log in with the social account, the
// profile name and the connection state, reconnect, rename, log out, link the social account and
// fetch the cloud copy of the save, which the player may then apply (the cloud-save pop-up).
//
// Every operation shows the loading panel while it runs and takes it down however it ends: a
// failed login or rename refreshes the window as an unsuccessful one would. The text-entry window
// for the new name is reached through `enterTextWindow` (it can be fetched only by link).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "services/backend/CloudTypes.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/cloudsave/ICloudSave.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"
#include "ui/windows/WindowLink.h"
#include "ui/windows/WindowWithArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace platform::ui {
class Button;
}
namespace vantor::utils::ui {
class ElementSet;
}

namespace qorvane::utils::ui {

class LinkFacebookButton;

class CloudManagerWindow;

struct CloudManagerWindowArgs {
    std::shared_ptr<vantor::core::ICloudAuthentication> Manager;
    std::shared_ptr<qorvane::core::IFacebookCloudAuthentication> Facebook;
    vantor::core::CloudSaveType CloudSaveType;
    std::function<void(std::shared_ptr<vantor::core::ICloudSave>)> OnSyncCloudSave;
};

class CloudManagerWindow : public vantor::core::WindowWithArgs<CloudManagerWindowArgs> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.CloudManagerWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = CloudManagerWindow;
    using Args = CloudManagerWindowArgs;
    static void Describe(platform::json::RecordBuilder<CloudManagerWindow>& record);

    void Init(vantor::core::WindowsManager* manager) override;
    using WindowWithArgs::OnStartShowing;
    void OnStartShowing(const Args& args) override;
    void SetLoading(bool loading);
    void FillProfileInfo();
    void ShowError(vantor::core::CloudActionResult result);
    void ShowCloudSaveInfo(const std::shared_ptr<vantor::core::ICloudSave>& save);

    void OnPlayNowClick();
    void OnLoginToFacebookButtonClick();
    void OnDownloadCloudSaveClick();
    void OnLogoutClick();
    void OnConnectClick();
    void OnChangeNameClick();

    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<platform::GameObject> loginPanel;
    platform::Ref<platform::GameObject> profilePanel;
    std::vector<platform::Ref<platform::GameObject>> buttonsContainers;
    platform::Ref<platform::ui::Button> playNowButton;
    platform::Ref<platform::ui::Button> logoutButton;
    platform::Ref<platform::ui::Button> loginToFacebookButton;
    platform::Ref<platform::ui::Button> downloadCloudSaveButton;
    platform::Ref<platform::ui::Button> connectButton;
    platform::Ref<platform::ui::Button> changeNameButton;
    platform::Ref<LinkFacebookButton> linkFacebookButton;
    vantor::core::GenericText connectionStatusText;
    vantor::core::GenericText profileNameText;
    platform::Color onlineStatusColor{0, 1, 0, 1};
    platform::Color offlineStatusColor{1, 0, 0, 1};
    // The text-entry window asked for the new name.
    std::shared_ptr<vantor::core::WindowLink> enterTextWindow =
        std::make_shared<vantor::core::WindowLink>("Windows/EnterTextWindow");

private:
    void Refresh();
};

// The downloaded cloud save for the player to look at: its values and its age; the sync button
// answers true. Closed otherwise, it leaves its result pending and nothing is applied.
class SyncCloudSaveWindowPopUp
    : public vantor::core::WindowWithArgsAndResult<std::shared_ptr<vantor::core::ICloudSave>, bool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.SyncCloudSaveWindowPopUp";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SyncCloudSaveWindowPopUp;
    static void Describe(platform::json::RecordBuilder<SyncCloudSaveWindowPopUp>& record);

    void Init(vantor::core::WindowsManager* manager) override;
    using WindowWithArgsAndResult::OnStartShowing;
    void OnStartShowing(const std::shared_ptr<vantor::core::ICloudSave>& save) override;
    void OnSyncCloudSaveClick();

    platform::Ref<platform::ui::Button> syncCloudSaveButton;
    platform::Ref<vantor::utils::ui::ElementSet> cloudSaveValues;
    vantor::core::GenericText saveTimestampText;
};

// One value of a cloud save: its localized name and its text.
class CloudSaveValueDescription : public vantor::utils::ui::ElementFor<std::pair<std::string, std::string>> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.CloudSaveValueDescription";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<CloudSaveValueDescription>& record);

    void OnClicked() override {}
    void OnSetUp(const std::pair<std::string, std::string>& value) override;

    vantor::core::GenericText nameText;
    vantor::core::GenericText valueText;
};

}  // namespace qorvane::utils::ui
