/*
 * Runs the account window and the pop-up that offers a downloaded cloud save. Showing the window
 * picks the login or the profile panel from the manager's state, and clicks start asynchronous
 * calls on the manager or the social login found in Arguments. While a call runs, the loading
 * panel replaces the button containers; its answer then hides the window, refreshes it or opens an
 * error pop-up. A downloaded save goes to the second window, and the caller's OnSyncCloudSave is
 * called only if the player confirms there.
 */
#include "services/backend/ui/CloudManagerWindow.h"

#include "assets/helpers/Duration.h"
#include "assets/helpers/ExtensionMethods.h"
#include "assets/localization/ILocalizationManager.h"
#include "kernel/time/IClock.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "services/backend/ui/AccountUi.h"
#include "services/backend/ui/FacebookButtons.h"
#include "ui/lists/ElementSet.h"
#include "ui/pools/AppLookups.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowsManager.h"

namespace qorvane::utils::ui {

using vantor::core::CloudActionResult;

namespace {

// Switches the whole game object that carries the component, not the component alone. An unset
// reference is skipped, so a layout may leave out optional parts.
template <typename T>
void SetActive(const platform::Ref<T>& target, bool active) {
    if (T* t = target.Get()) t->gameObject()->SetActive(active);
}
// Objects referenced directly need their own overload, because the template goes through
// gameObject(). For such a reference the compiler prefers this non-template version.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- the account window ----

void CloudManagerWindow::Init(vantor::core::WindowsManager* manager) {
    // The base is initialized before the buttons are wired. Subscriptions are made here rather
    // than in OnStartShowing, which Refresh runs again and which would therefore add a second
    // handler to each button.
    WindowWithArgs::Init(manager);
    platform::Ref<CloudManagerWindow> self(this);
    // Handlers capture a Ref instead of this and look the window up at each click, so a click
    // after the window is gone does nothing. Missing buttons are left unwired.
    auto wire = [&self](const platform::Ref<platform::ui::Button>& button, void (CloudManagerWindow::*handler)()) {
        if (platform::ui::Button* b = button.Get())
            b->onClick.Subscribe([self, handler] {
                if (CloudManagerWindow* w = self.Get()) (w->*handler)();
            });
    };
    wire(playNowButton, &CloudManagerWindow::OnPlayNowClick);
    wire(logoutButton, &CloudManagerWindow::OnLogoutClick);
    wire(loginToFacebookButton, &CloudManagerWindow::OnLoginToFacebookButtonClick);
    wire(downloadCloudSaveButton, &CloudManagerWindow::OnDownloadCloudSaveClick);
    wire(connectButton, &CloudManagerWindow::OnConnectClick);
    wire(changeNameButton, &CloudManagerWindow::OnChangeNameClick);
    SetLoading(false);
}

// The loading panel and the button containers are opposites. Each handler that turns loading on
// must have it turned off on both success and failure, or the window stays without its buttons.
void CloudManagerWindow::SetLoading(bool loading) {
    SetActive(loadingPanel, loading);
    for (auto& container : buttonsContainers) SetActive(container, !loading);
}

void CloudManagerWindow::OnStartShowing(const Args& args) {
    WindowWithArgs::OnStartShowing(args);
    // Clears a loading state left from an earlier showing: a successful social login, for one,
    // hides the window without lifting it.
    SetLoading(false);
    // A missing manager counts as logged out, so the login panel is shown.
    const bool loggedIn = args.Manager && args.Manager->LoggedIn();
    SetActive(profilePanel, loggedIn);
    SetActive(loginPanel, !loggedIn);
    if (loggedIn) FillProfileInfo();
}

// Repeats the showing step with the arguments already held, which chooses the panel again, refills
// the profile and ends loading.
void CloudManagerWindow::Refresh() { OnStartShowing(Arguments); }

void CloudManagerWindow::FillProfileInfo() {
    auto& manager = Arguments.Manager;
    if (!manager) return;
    // Logged in and connected are separate states: a player can have a profile while offline, and
    // then sees it with the connect button.
    const bool connected = manager->Connected().Value();
    auto profile = manager->Profile();
    // The name was chosen by a player, so it goes through ShowName, which turns markup off. No
    // profile or no display name gives an empty label.
    AccountUi::ShowName(profileNameText, profile ? profile->DisplayName().value_or("") : std::string());
    connectionStatusText.SetText(AccountUi::Text(connected ? "#online" : "#offline"));
    if (connectionStatusText.HasValue())
        if (vantor::core::IText* label = connectionStatusText.Value())
            label->SetColor(connected ? onlineStatusColor : offlineStatusColor);
    // Connecting is offered only offline; linking and downloading need the connection and are
    // offered only online.
    SetActive(connectButton, !connected);
    SetActive(linkFacebookButton, connected);
    SetActive(downloadCloudSaveButton, connected);
}

// Ends loading before the pop-up opens, so callers needn't do it themselves. The message key is
// "#" plus the enum name of the result, shown as it is when there is no localization module.
void CloudManagerWindow::ShowError(CloudActionResult result) {
    SetLoading(false);
    auto local = vantor::core::AppLookups::Localization();
    const std::string key = "#" + std::string(vantor::core::EnumName(result));
    const std::string text = local ? local->GetText(key) : key;
    if (windowsManager) windowsManager->Show<vantor::utils::ui::PopUpWindow, std::string>(text);
}

void CloudManagerWindow::OnPlayNowClick() {
    if (!Arguments.Manager) return;
    SetLoading(true);
    // The login may answer after the window is destroyed, so the callbacks hold a Ref and test it
    // before touching anything.
    platform::Ref<CloudManagerWindow> self(this);
    // The window goes whatever the login gives, a failure of the login included.
    Arguments.Manager->LoginWithDeviceId()
        ->Done([self](CloudActionResult) {
            if (CloudManagerWindow* w = self.Get()) {
                w->SetLoading(false);
                w->Hide();
            }
        })
        .Catch([self](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            if (CloudManagerWindow* w = self.Get()) {
                w->SetLoading(false);
                w->Hide();
            }
        });
}

void CloudManagerWindow::OnLoginToFacebookButtonClick() {
    if (!Arguments.Facebook) return;
    SetLoading(true);
    platform::Ref<CloudManagerWindow> self(this);
    Arguments.Facebook->Login()
        ->Done([self](CloudActionResult result) {
            CloudManagerWindow* w = self.Get();
            if (!w) return;
            // Only success closes the window. Any other result keeps it open under an error pop-up
            // so that the player can try again.
            if (result == CloudActionResult::Success)
                w->Hide();
            else
                w->ShowError(result);
        })
        .Catch([self](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            // A rejected promise carries no result code, so it is reported as UnknownError; the
            // exception itself goes to the log.
            if (CloudManagerWindow* w = self.Get()) w->ShowError(CloudActionResult::UnknownError);
        });
}

void CloudManagerWindow::OnConnectClick() {
    if (!Arguments.Manager) return;
    // The connect button is switched off on its own as well as through its container, and each
    // answer has to switch it back on.
    SetActive(connectButton, false);
    SetLoading(true);
    platform::Ref<CloudManagerWindow> self(this);
    Arguments.Manager->Login()
        ->Done([self](CloudActionResult result) {
            CloudManagerWindow* w = self.Get();
            if (!w) return;
            w->SetLoading(false);
            // This is provisional: FillProfileInfo below has the last word and hides the button
            // again if the manager is now connected.
            SetActive(w->connectButton, true);
            if (result != CloudActionResult::Success) w->ShowError(result);
            // Runs for failures too, since the status text, its colour and the buttons depend on
            // the connection and not on the result code.
            w->FillProfileInfo();
        })
        .Catch([self](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            CloudManagerWindow* w = self.Get();
            if (!w) return;
            SetActive(w->connectButton, true);
            w->ShowError(CloudActionResult::UnknownError);
            w->SetLoading(false);
            w->FillProfileInfo();
        });
}

void CloudManagerWindow::OnChangeNameClick() {
    auto& manager = Arguments.Manager;
    // Renaming needs a live connection as well as a window to type in; if anything is missing the
    // click is ignored.
    if (!manager || !manager->Connected().Value() || !windowsManager || !enterTextWindow) return;
    auto profile = manager->Profile();
    // The new name may have 3 to 12 characters. The current display name is passed along, or an
    // empty string when there is none.
    vantor::utils::ui::EnterTextArgs ask{"#enter_name", 12, 3,
                                         profile ? profile->DisplayName().value_or("") : std::string()};
    platform::Ref<CloudManagerWindow> self(this);
    windowsManager
        ->Show<vantor::utils::ui::EnterTextWindow, vantor::utils::ui::EnterTextArgs, std::string>(ask,
                                                                                                  enterTextWindow.get())
        ->Done([self](const std::string& name) {
            CloudManagerWindow* w = self.Get();
            // The text window can stay open for a long time, so both this window and its manager
            // are checked again before use.
            if (!w || !w->Arguments.Manager) return;
            // Loading starts only once a name has been entered. A text window that fails therefore
            // leaves this one usable, and its error is only logged.
            w->SetLoading(true);
            // A refused or failed rename refreshes the window as well (it shows the old name).
            w->Arguments.Manager->SetDisplayName(name)
                ->Done([self](vantor::core::SetDisplayNameResult) {
                    // Refresh also lifts the loading state set above, which is why no separate
                    // call is needed in either branch.
                    if (CloudManagerWindow* window = self.Get()) window->Refresh();
                })
                .Catch([self](const std::exception_ptr& e) {
                    platform::Log::Exception(e);
                    if (CloudManagerWindow* window = self.Get()) window->Refresh();
                });
        })
        .Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
}

void CloudManagerWindow::OnLogoutClick() {
    if (!Arguments.Manager) return;
    Arguments.Manager->Logout();
    // Reads LoggedIn again after the logout and so moves the window to the login panel once the
    // manager reports no login.
    Refresh();
}

void CloudManagerWindow::OnDownloadCloudSaveClick() {
    if (!Arguments.Manager) return;
    SetLoading(true);
    platform::Ref<CloudManagerWindow> self(this);
    // Only fetches the save of the type named in the arguments. Nothing is applied here; that
    // waits for the player's answer in the pop-up.
    Arguments.Manager->DownloadSaveData(Arguments.CloudSaveType)
        ->Done([self](const std::shared_ptr<vantor::core::ICloudSave>& save) {
            CloudManagerWindow* w = self.Get();
            if (!w) return;
            w->ShowCloudSaveInfo(save);
            w->SetLoading(false);
        })
        .Catch([self](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            CloudManagerWindow* w = self.Get();
            if (!w) return;
            w->SetLoading(false);
            w->ShowError(CloudActionResult::UnknownError);
        });
}

// Opens the confirmation pop-up and passes its answer on. The callback holds the save, which keeps
// it alive until the player decides.
void CloudManagerWindow::ShowCloudSaveInfo(const std::shared_ptr<vantor::core::ICloudSave>& save) {
    if (!windowsManager) return;
    platform::Ref<CloudManagerWindow> self(this);
    windowsManager->Show<SyncCloudSaveWindowPopUp, std::shared_ptr<vantor::core::ICloudSave>, bool>(save)->Done(
        [self, save](bool sync) {
            CloudManagerWindow* w = self.Get();
            // The sync handler lives in this window's Arguments, so it can be called only while
            // the window exists. A false answer or an unset handler leaves the save unused.
            if (w && sync && w->Arguments.OnSyncCloudSave) w->Arguments.OnSyncCloudSave(save);
        });
}

void CloudManagerWindow::Describe(platform::json::RecordBuilder<CloudManagerWindow>& record) {
    // The strings are the field names in the window's record and must match existing records.
    // Colours name their own writer and reader. Arguments is not listed, as it comes from the
    // caller at each showing.
    record.Base<vantor::core::Window>()
        .Field("loadingPanel", &CloudManagerWindow::loadingPanel)
        .Field("loginPanel", &CloudManagerWindow::loginPanel)
        .Field("profilePanel", &CloudManagerWindow::profilePanel)
        .Field("buttonsContainers", &CloudManagerWindow::buttonsContainers)
        .Field("playNowButton", &CloudManagerWindow::playNowButton)
        .Field("logoutButton", &CloudManagerWindow::logoutButton)
        .Field("loginToFacebookButton", &CloudManagerWindow::loginToFacebookButton)
        .Field("downloadCloudSaveButton", &CloudManagerWindow::downloadCloudSaveButton)
        .Field("connectButton", &CloudManagerWindow::connectButton)
        .Field("changeNameButton", &CloudManagerWindow::changeNameButton)
        .Field("linkFacebookButton", &CloudManagerWindow::linkFacebookButton)
        .Field("connectionStatusText", &CloudManagerWindow::connectionStatusText)
        .Field("profileNameText", &CloudManagerWindow::profileNameText)
        .Field("onlineStatusColor", &CloudManagerWindow::onlineStatusColor, platform::json::WriteColor,
               platform::json::ReadColor)
        .Field("offlineStatusColor", &CloudManagerWindow::offlineStatusColor, platform::json::WriteColor,
               platform::json::ReadColor)
        .Field("enterTextWindow", &CloudManagerWindow::enterTextWindow);
}

// ---- the cloud-save pop-up ----

void SyncCloudSaveWindowPopUp::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgsAndResult::Init(manager);
    platform::Ref<SyncCloudSaveWindowPopUp> self(this);
    // Only the confirming button is wired here.
    if (platform::ui::Button* sync = syncCloudSaveButton.Get())
        sync->onClick.Subscribe([self] {
            if (SyncCloudSaveWindowPopUp* w = self.Get()) w->OnSyncCloudSaveClick();
        });
}

void SyncCloudSaveWindowPopUp::OnStartShowing(const std::shared_ptr<vantor::core::ICloudSave>& save) {
    WindowWithArgsAndResult::OnStartShowing(save);
    // Without a save there is nothing to list, so the rows and the time text are left as they
    // were.
    if (!save) return;
    // Makes one row for each name and value pair the save reports about itself.
    if (auto* values = cloudSaveValues.Get())
        values->SetUp<CloudSaveValueDescription, std::pair<std::string, std::string>>(save->GetValuesDescription());
    int64_t now = 0;
    if (vantor::core::IApp* app = AccountUi::App())
        if (auto* clock = app->Clock()) now = clock->Now().Value();
    // Both times are in seconds. A save stamped 1000 and read at 4600 has an age of 3600, which is
    // shown as one hour ago.
    const int64_t age = now - save->SaveTimestamp();
    auto local = vantor::core::AppLookups::Localization();
    // ToTimeAgoString takes its wording from this callback. Without a localization module it gets
    // the bare key back and the arguments go unused.
    vantor::core::LocalizedText texts = [local](std::string_view key, const vantor::core::FormatArguments& args) {
        return local ? local->GetText(key, args) : std::string(key);
    };
    saveTimestampText.SetText(AccountUi::Text("#saved") + " " +
                              vantor::core::ExtensionMethods::ToTimeAgoString(
                                  vantor::core::Duration::FromSeconds(static_cast<double>(age)), texts));
}

void SyncCloudSaveWindowPopUp::OnSyncCloudSaveClick() {
    // A promise may be resolved once, so a second click on a window that is still closing must not
    // resolve it again. The true given here is what makes ShowCloudSaveInfo call the sync handler.
    if (!Resolved()) Resolve(true);
    Hide();
}

void SyncCloudSaveWindowPopUp::Describe(platform::json::RecordBuilder<SyncCloudSaveWindowPopUp>& record) {
    record.Base<vantor::core::Window>()
        .Field("syncCloudSaveButton", &SyncCloudSaveWindowPopUp::syncCloudSaveButton)
        .Field("cloudSaveValues", &SyncCloudSaveWindowPopUp::cloudSaveValues)
        .Field("saveTimestampText", &SyncCloudSaveWindowPopUp::saveTimestampText);
}

void CloudSaveValueDescription::OnSetUp(const std::pair<std::string, std::string>& value) {
    // The first half of the pair is a localization key, while the second is shown unchanged, so a
    // save must supply its values as finished text.
    nameText.SetText(AccountUi::Text(value.first));
    valueText.SetText(value.second);
}

void CloudSaveValueDescription::Describe(platform::json::RecordBuilder<CloudSaveValueDescription>& record) {
    // The list creates these rows from a template, and these two labels are what that template has
    // to connect.
    record.Base<vantor::utils::ui::Element>()
        .Field("nameText", &CloudSaveValueDescription::nameText)
        .Field("valueText", &CloudSaveValueDescription::valueText);
}

}  // namespace qorvane::utils::ui
