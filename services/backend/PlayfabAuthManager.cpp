/*
 * Logs the player into the PlayFab backend, keeps the resulting profile, and moves player and
 * title data over the same client. GetInitPromise restores the saved profile, prepares client_,
 * asks for consent and then starts a login: ChooseLoginId picks the id, LoginWithCustomId sends
 * it, and ProcessProfile stores the answer and marks the manager connected. client_ has to be set
 * before a login starts, so init looks it up first. Backend callbacks that use the manager first
 * test a weak copy of alive_, because an answer can arrive after destruction.
 */
#include "services/backend/PlayfabAuthManager.h"
#include "services/backend/ConfigurableModule.h"

#include "assets/crypto/SecurityUtil.h"
#include "assets/helpers/AndroidUtils.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/app/IApp.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/device/UrlOpener.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "services/ads/IAdsManager.h"
#include "services/backend/BackendHelpers.h"
#include "services/backend/IBackendSdk.h"
#include "services/backend/ICloudScriptManager.h"
#include "services/backend/InstallReferrerProvider.h"
#include "services/backend/PrivacyPolicyProvider.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using vantor::core::CloudActionResult;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::SetDisplayNameResult;

namespace {

// Cuts spaces, tabs and line ends from both ends. For a space, a tab, "AB1" and a space, first is
// 2 and the last kept index is 4, so 4 - 2 + 1 = 3 characters remain. Text that is all blanks
// gives an empty string, which must return early because first is then npos.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A login answer as the log may show it: no session ticket, no tokens.
std::string LoginSummary(const sdk::LoginResult& result) {
    sdk::Json summary = sdk::Json::object();
    summary["PlayFabId"] = result.PlayFabId;
    summary["NewlyCreated"] = result.NewlyCreated;
    // The payload is optional in the answer, so the key is left out when it is absent.
    if (result.InfoResultPayload) summary["InfoResultPayload"] = *result.InfoResultPayload;
    // Indent -1 keeps the JSON on one line. The replace handler swaps invalid UTF-8 for a
    // replacement character; the default handler would throw while building a mere log line.
    return summary.dump(-1, ' ', false, sdk::Json::error_handler_t::replace);
}

}  // namespace

// The quoted names are the keys of the described record, so their spelling,
// "useAdvertisementdIdForAuth" included, has to match the config data that is read into it.
void PlayfabConfig::Describe(platform::json::RecordBuilder<PlayfabConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("titleId", &PlayfabConfig::titleId)
        .Field("host", &PlayfabConfig::host)
        .Field("debugEditorDeviceId", &PlayfabConfig::debugEditorDeviceId)
        .Field("useAdvertisementdIdForAuth", &PlayfabConfig::useAdvertisementdIdForAuth);
}

// Returns the id without surrounding blanks and throws when nothing is left. GetInitPromise makes
// the same blank test beforehand, so a missing id there ends in a rejected promise and not in an
// exception.
std::string PlayfabConfig::TitleId() const {
    std::string id = Trim(titleId);
    if (id.empty())
        throw platform::InvalidOperationException(
            "No Title Id specified. Please, put valid Title Id in Ombrix/Playfab/Settings");
    return id;
}

// The two ad handlers capture a bare this without testing alive_, so they must be unsubscribed
// before the manager goes away. ads_ is null when the ads module never arrived, and then there is
// no token to return.
PlayfabAuthManager::~PlayfabAuthManager() {
    if (ads_) {
        ads_->OnRewardedSuccessfully().Unsubscribe(rewardedToken_);
        ads_->OnInterstitialWatched().Unsubscribe(interstitialToken_);
    }
}

// Never returns null: without a configured record the callers get a new default one, so they can
// read its fields directly.
std::shared_ptr<PlayfabConfig> PlayfabAuthManager::Config() const {
    auto config = GetModuleConfig<PlayfabConfig>();
    return config ? config : std::make_shared<PlayfabConfig>();
}

std::string PlayfabAuthManager::TitleId() const { return Config()->TitleId(); }

// Moves the line to the main thread through the timer, since callers may be inside backend
// callbacks. The message is captured by value, and the line can therefore show up later than the
// step it describes, or not at all once the manager is destroyed.
void PlayfabAuthManager::PLog(const std::string& message) {
    vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
    if (!timer) {
        Log("PLAYFAB: " + message);
        return;
    }
    timer->WaitForMainThread()->Done([alive = std::weak_ptr<bool>(alive_), this, message] {
        if (!alive.expired()) Log("PLAYFAB: " + message);
    });
}

// Creates the desktop identity on first use unless identity_ is already set. ChooseLoginId relies
// on this call to fill identity_.
std::string PlayfabAuthManager::DeviceId() {
    if (!identity_)
        identity_ = std::make_shared<platform::device::DesktopDeviceIdentity>(platform::device::DataFolder::Path());
    return identity_->DeviceId();
}

// quit_, when set, replaces closing the runtime. Both ways return to the caller, so code after
// Quit still runs.
void PlayfabAuthManager::Quit() {
    if (quit_) {
        quit_();
        return;
    }
    platform::Log::Info("The privacy policy was not accepted; the application quits");
    if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Close();
}

// Rejects only for setup errors, a blank title id or no backend client. Once the consent question
// is asked, init resolves whatever follows: refusal, failed login, timeout or a failed gate. A
// resolved init therefore does not mean that the player is logged in; connected_ tells that.
IPromisePtr<> PlayfabAuthManager::GetInitPromise() {
    auto init = Promise<>::Create();
    vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr;
    // The saved profile is usable before any login and stays in place if the login fails.
    // connected_ is not touched here.
    if (storage && storage->Exists<PlayfabProfile>()) profile_ = storage->Load<PlayfabProfile>();

    const auto config = Config();
    host_ = config->host;
    if (Trim(config->titleId).empty()) {
        LogError("You need to specify Playfab Title Id in the PlayfabConfig");
        init->Reject(platform::MakeError<platform::InvalidOperationException>("PlayfabAuthManager is not configured"));
        return init;
    }
    // A client that is already set is kept; the module is asked only when there is none.
    if (!client_ && app)
        if (auto backend = app->GetModule<IBackendSdk>()) client_ = backend->Client();
    if (!client_) {
        LogError("There is no backend client: add the backend module to the manifests");
        init->Reject(
            platform::MakeError<platform::InvalidOperationException>("PlayfabAuthManager has no backend client"));
        return init;
    }
    // The client gets its title id before the consent step, since a login may start as soon as
    // that resolves.
    client_->SetTitleId(config->TitleId());

    IPromisePtr<bool> consent;
    if (auto provider = app ? app->GetModule<IPrivacyPolicyProvider>() : nullptr) {
        consent = provider->Comply();
    } else {
        // Without a provider there is nobody to ask, so the login goes ahead as if accepted.
        consent = Promise<bool>::Resolved(true);
        if (config->useAdvertisementdIdForAuth)
            platform::Log::Error("Using advertisement id without IPrivacyPolicyProvider. Consider adding it!");
    }
    // Does not wait for consent or login, because the ads module may turn up at any time. The
    // report methods test for a profile themselves.
    ListenToAds();

    consent
        ->Done([alive = std::weak_ptr<bool>(alive_), this, init](bool accepted) {
            if (alive.expired()) return;
            if (!accepted) {
                Quit();
                // Resolved even though the application is closing, so that whatever waits for init
                // is not left hanging.
                init->Resolve();
                return;
            }
            // Both outcomes resolve init: a game without a backend connection still has to start.
            LoginWithDeviceId()
                ->Done([init](CloudActionResult) { init->Resolve(); })
                .Catch([init](const std::exception_ptr&) { init->Resolve(); });
        })
        .Catch([init](const std::exception_ptr& e) {
            // No answer from the gate is no consent: no login this run.
            platform::Log::Error("The privacy consent could not be asked; no backend login this run");
            platform::Log::Exception(e);
            init->Resolve();
        });
    return init;
}

// Picks the id to log in with: the debug id in the editor if one is set, the device id when
// advertising ids are off or in the editor, and otherwise the advertising id. The device id is
// also the fallback for a blank, failed or late advertising answer, so the returned promise
// resolves and is not rejected.
IPromisePtr<std::string> PlayfabAuthManager::ChooseLoginId() {
    const auto config = Config();
    if (!config->useAdvertisementdIdForAuth || platform_.inEditor) {
        if (platform_.inEditor && !config->debugEditorDeviceId.empty())
            return Promise<std::string>::Resolved(config->debugEditorDeviceId);
        return Promise<std::string>::Resolved(DeviceId());
    }
    // Must come before the request below: DeviceId creates identity_ when it is still null.
    const std::string deviceId = DeviceId();
    auto advertising = Promise<std::string>::Create();
    identity_->RequestAdvertisingId([advertising, deviceId](const platform::device::AdvertisingIdResult& answer) {
        // Only the first answer counts; a repeated callback is ignored.
        if (advertising->CurrentState() != vantor::core::PromiseState::Pending) return;
        if (!platform::device::IsBlankAdvertisingId(answer.id)) {
            advertising->Resolve(answer.id);
            return;
        }
        platform::Log::Error("Cannot get Advertising Identifier: " +
                             (answer.id.empty() ? answer.error : std::string("zero id")));
        advertising->Resolve(deviceId);
    });
    // The service may have answered inside the request, and then no timer is needed.
    if (advertising->CurrentState() != vantor::core::PromiseState::Pending) return advertising;
    // Limits the wait to kLoginSeconds of unscaled time, so a paused or slowed game does not
    // stretch it. Without a timer this promise stays pending and the race simply waits for the
    // service.
    auto timeout = Promise<std::string>::Create();
    if (vantor::core::ITimer* timer = app ? app->Timer() : nullptr)
        timer->WaitForUnscaled(kLoginSeconds)->Done([timeout, deviceId] {
            if (timeout->CurrentState() == vantor::core::PromiseState::Pending) timeout->Resolve(deviceId);
        });
    return Promise<std::string>::Race({advertising, timeout});
}

// Chains the id choice to a login that may create the account. ChooseLoginId does not reject,
// hence no Catch on it; if it ever did, result would stay pending and so would init.
PlayfabAuthManager::ResultPromise PlayfabAuthManager::LoginWithDeviceId() {
    auto result = Promise<CloudActionResult>::Create();
    ChooseLoginId()->Done([alive = std::weak_ptr<bool>(alive_), this, result](const std::string& id) {
        if (alive.expired()) return;
        LoginWithCustomId(id, true)
            ->Done([result](CloudActionResult r) { result->Resolve(r); })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    });
    return result;
}

// Sends the login and races it against a timeout. A backend error resolves with a result code,
// while a missing payload rejects through ProcessProfile, so callers have to handle both a
// non-Success value and a rejection.
PlayfabAuthManager::ResultPromise PlayfabAuthManager::LoginWithCustomId(const std::string& id, bool createAccount) {
    onLoginAttempt_.Raise();
    PLog(platform::Format("Trying to log into playfab with id '{0}'...Create account: {1}", MaskId(id), createAccount));
    auto login = Promise<CloudActionResult>::Create();
    sdk::LoginWithCustomIdRequest request;
    request.CustomId = id;
    request.TitleId = Config()->TitleId();
    request.CreateAccount = createAccount;
    // The player info is requested together with the login because ProcessProfile rejects an
    // answer that carries no payload.
    request.InfoRequestParameters = sdk::InfoRequestParams{true, true};
    const std::weak_ptr<bool> alive = alive_;
    client_->LoginWithCustomId(
        request,
        [alive, this, id, login](const sdk::LoginResult& result) {
            if (alive.expired()) return;
            // Set before ProcessProfile, which raises onLogin_: a handler that opens the web
            // interface then already uses the new id.
            loggedInCustomId_ = id;
            ProcessProfile(result.InfoResultPayload, login);
            PLog(platform::Format("Logged in using custom device id: new account: {0}, '{1}'. json: {2}",
                                  result.NewlyCreated, MaskId(id), LoginSummary(result)));
        },
        [alive, this, login](const sdk::BackendError& error) {
            if (alive.expired()) return;
            PLog("Login using custom device id failed: " + (error.name.empty() ? sdk::ToName(error.code) : error.name));
            // Set before the promise resolves, so a caller reacting to the failure already sees
            // the disconnected state.
            connected_.SetValue(false);
            login->Resolve(GetLoginResultFromCode(error.code));
        });
    // The timeout does not cancel the request. If the answer comes after kLoginSeconds, the caller
    // has already received Timeout, but the success callback still stores the profile and sets
    // connected_ to true.
    auto timeout = Promise<CloudActionResult>::Create();
    if (vantor::core::ITimer* timer = app ? app->Timer() : nullptr)
        timer->WaitForUnscaled(kLoginSeconds)->Done([timeout, login] {
            // When the login has settled first, timeout is left pending on purpose; the race is
            // already decided.
            if (login->CurrentState() == vantor::core::PromiseState::Pending)
                timeout->Resolve(CloudActionResult::Timeout);
        });
    return Promise<CloudActionResult>::Race({timeout, login});
}

// Separates a missing or deleted account from all other failures, which become UnknownError. A
// caller that logs in with createAccount false can thus tell that the id has no account.
CloudActionResult PlayfabAuthManager::GetLoginResultFromCode(int code) {
    if (code == static_cast<int>(sdk::BackendErrorCode::AccountNotFound) ||
        code == static_cast<int>(sdk::BackendErrorCode::AccountDeleted))
        return CloudActionResult::AccountNotFound;
    return CloudActionResult::UnknownError;
}

// Finishes a login made elsewhere with the same steps as a custom id login. No id is passed in, so
// loggedInCustomId_ keeps its earlier value.
void PlayfabAuthManager::ProcessExternalLogin(std::optional<sdk::CombinedInfoPayload> payload,
                                              const PromisePtr<CloudActionResult>& promise) {
    ProcessProfile(std::move(payload), promise);
}

// The common end of a successful login. The order matters to listeners: onLogin_ handlers see the
// new profile_ but connected_ may still be false, while code waiting on the promise finds the
// profile saved and connected_ true.
void PlayfabAuthManager::ProcessProfile(std::optional<sdk::CombinedInfoPayload> payload,
                                        const PromisePtr<CloudActionResult>& promise) {
    // An answer without a payload rejects before anything is changed, so the previous profile_ and
    // its saved copy remain.
    if (!payload) {
        PLog("ProcessPlayerInfo failed! Empty payload");
        promise->Reject(platform::MakeError<platform::InvalidOperationException>("PLAYFAB: Empty payload!"));
        return;
    }
    profile_ = std::make_shared<PlayfabProfile>(std::move(*payload), app ? app->Net() : nullptr);
    onLogin_.Raise();
    if (vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr) storage->Save<PlayfabProfile>(profile_);
    connected_.SetValue(true);
    promise->Resolve(CloudActionResult::Success);
    // Runs after the promise is resolved, since the login does not depend on the report. It is
    // repeated for each login that gets this far.
    SendInstallReferrerReport();
}

// Skips the request only if a profile, the connected flag and the client's own login state all
// agree. A profile restored from storage is not enough, because connected_ is not set by loading
// it.
PlayfabAuthManager::ResultPromise PlayfabAuthManager::Login() {
    if (profile_ && connected_.Value() && client_ && client_->IsClientLoggedIn())
        return Promise<CloudActionResult>::Resolved(CloudActionResult::Success);
    return LoginWithDeviceId();
}

// Runs callback when a login exists or can be made, and reject otherwise. Either may be empty. The
// callback runs inside this call if the player is already logged in, and later if a login is
// needed.
void PlayfabAuthManager::CheckLogin(std::function<void()> callback, std::function<void(std::exception_ptr)> reject) {
    if (LoggedIn() && connected_.Value()) {
        if (callback) callback();
        return;
    }
    Login()
        ->Done([callback, reject](CloudActionResult result) {
            if (result == CloudActionResult::Success) {
                if (callback) callback();
            } else if (reject) {
                // Login resolves with codes such as Timeout for ordinary failures; here they
                // become an exception carrying the code's name, so reject handles these and real
                // rejections alike.
                reject(platform::MakeError<platform::Exception>(std::string(vantor::core::EnumName(result))));
            }
        })
        .Catch([reject](const std::exception_ptr& e) {
            if (reject) reject(e);
        });
}

// Rejects only when there is no connection. A refusal by the backend resolves with UnknownError,
// so callers must look at the value.
IPromisePtr<SetDisplayNameResult> PlayfabAuthManager::SetDisplayName(const std::string& name) {
    if (!connected_.Value() || !client_)
        return Promise<SetDisplayNameResult>::Rejected(
            platform::MakeError<platform::InvalidOperationException>("Not connected"));
    auto result = Promise<SetDisplayNameResult>::Create();
    const std::weak_ptr<bool> alive = alive_;
    client_->UpdateUserTitleDisplayName(
        sdk::UpdateUserTitleDisplayNameRequest{name},
        [alive, this, result](const sdk::UpdateUserTitleDisplayNameResult& answer) {
            if (alive.expired()) return;
            PLog("DisplayName changed: " + sdk::Json(answer).dump(-1, ' ', false, sdk::Json::error_handler_t::replace));
            if (profile_) {
                // Takes the name from the answer and not the argument, so the profile shows what
                // the backend stored. The profile may be gone after a Logout during the request.
                profile_->SetName(answer.DisplayName);
                onProfileChanged_.Raise(profile_);
            }
            result->Resolve(SetDisplayNameResult::Success);
        },
        [alive, this, result](const sdk::BackendError& error) {
            if (alive.expired()) return;
            PLog("Error trying to set DisplayName: " + error.name);
            result->Resolve(SetDisplayNameResult::UnknownError);
        });
    return result;
}

// Clears the client's credentials, the profile in memory and the saved copy before raising
// onLogout_, so handlers no longer find the old profile. If the saved copy stayed, the next
// GetInitPromise would load it again.
void PlayfabAuthManager::Logout() {
    if (client_) client_->ForgetAllCredentials();
    profile_.reset();
    if (vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr) storage->Delete<PlayfabProfile>();
    onLogout_.Raise();
}

// Asks the player first and opens the page only from onOkay. The address is built when the player
// agrees, so it uses the id and title id of that moment. host_ is filled in by GetInitPromise,
// which has to run before this.
void PlayfabAuthManager::OpenWebInterface() {
    const std::string message =
        "You are about to leave the game to <b>" + HostName(host_) + "</b>. If you agree, press 'Okay' to proceed.";
    auto onOkay = [alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.expired()) return;
        // Every platform other than iOS is sent as android, desktop included.
        const std::string platformText = platform_.IsIos() ? "ios" : "android";
        std::string url;
        if (!loggedInCustomId_.empty()) {
            // The id goes into the address encrypted only, so without cipher settings nothing is
            // opened and the event is not raised.
            if (!vantor::core::SecurityUtil::IsConfigured()) {
                platform::Log::Error("Cannot open the web interface: the cipher settings are missing");
                return;
            }
            url = host_ + "/user?id=" + vantor::core::SecurityUtil::Encrypt(loggedInCustomId_) +
                  "&titleId=" + TitleId() + "&platform=" + platformText;
        } else {
            url = host_ + "/?platform=" + platformText;
        }
        platform::Log::Info("Opening web interface");
        platform::device::UrlOpener::OpenURL(url);
        onUserOpenedWebInterface_.Raise();
    };
    // confirm_, when set, takes the place of the pop-up and must call onOkay itself.
    if (confirm_) {
        confirm_(message, onOkay);
        return;
    }
    auto* windows = app ? app->Windows() : nullptr;
    if (!windows) return;
    windows->Show<vantor::utils::ui::PopUpWindow, std::string>(message)->Done(
        [onOkay](vantor::utils::ui::PopUpWindow* popUp) {
            // The window can fail to appear; then there is no button to attach to and nothing
            // opens.
            if (popUp) popUp->OnOkay(onOkay);
        });
}

void PlayfabAuthManager::ListenToAds() {
    if (!app) return;
    app->WaitForModule<qorvane::core::IAdsManager>(
        [alive = std::weak_ptr<bool>(alive_), this](const std::shared_ptr<vantor::core::IModule>& module) {
            // ads_ doubles as the mark that the handlers are subscribed. A second init or a
            // repeated callback would otherwise subscribe twice, report each ad twice and lose the
            // first tokens.
            if (alive.expired() || ads_) return;
            ads_ = std::dynamic_pointer_cast<qorvane::core::IAdsManager>(module);
            if (!ads_) return;
            platform::Log::Info("Listening to ads...");
            // The tokens are kept for the destructor, which is what allows these handlers to use
            // this without testing alive_.
            rewardedToken_ = ads_->OnRewardedSuccessfully().Subscribe(
                [this](const std::string& placement) { ReportRewarded(placement); });
            interstitialToken_ = ads_->OnInterstitialWatched().Subscribe([this] { ReportInterstitial(); });
        });
}

// Null without an app or without the module, and each report is then dropped. A non-null result
// also means that app is set, which the report methods rely on when they call BuildNumber(app).
std::shared_ptr<vantor::core::ICloudScriptManager> PlayfabAuthManager::CloudScript() {
    return app ? app->GetCachedModule<vantor::core::ICloudScriptManager>(cloudScript_) : nullptr;
}

// Sends the report and ignores the returned promise, so a failed report is neither retried nor
// shown here. Without a profile there is no user to name, and the ad goes unreported.
void PlayfabAuthManager::ReportInterstitial() {
    auto cloud = CloudScript();
    if (!cloud || !profile_) return;
    platform::json::Dom args = platform::json::Dom::object();
    // The id is optional in the profile; a missing one is sent as an empty string.
    args["userId"] = profile_->Id().value_or("");
    args["advertisementId"] = loggedInCustomId_;
    args["buildNumber"] = BuildNumber(app);
    cloud->ExecuteRaw("ReportInterstitialAd", std::move(args), true, false);
}

// Works like ReportInterstitial but adds the placement, so the cloud function can tell which
// rewarded spot was watched.
void PlayfabAuthManager::ReportRewarded(const std::string& placement) {
    auto cloud = CloudScript();
    if (!cloud || !profile_) return;
    platform::json::Dom args = platform::json::Dom::object();
    args["userId"] = profile_->Id().value_or("");
    args["placement"] = placement;
    args["advertisementId"] = loggedInCustomId_;
    args["buildNumber"] = BuildNumber(app);
    cloud->ExecuteRaw("ReportRewardedAd", std::move(args), true, false);
}

// Called by ProcessProfile after a login. A missing provider, a missing cloud module or a rejected
// referrer ends the report quietly, as none of them may affect the login.
void PlayfabAuthManager::SendInstallReferrerReport() {
    auto provider = app ? app->GetModule<IInstallReferrerProvider>() : nullptr;
    if (!provider) return;
    provider->GetReferrer()
        ->Done([alive = std::weak_ptr<bool>(alive_), this](const InstallReferrer& referrer) {
            if (alive.expired()) return;
            // Looked up only when the referrer arrives, since that can be frames later.
            auto cloud = CloudScript();
            if (!cloud) return;
            platform::json::Dom args = platform::json::Dom::object();
            args["referrer"] = referrer.referrer;
            args["buildNumber"] = BuildNumber(app);
            args["isPartnerAppInstalled"] = vantor::utils::AndroidUtils::IsAppInstalled(kPartnerApp);
            cloud->ExecuteRaw("ReportInstallReferrer", std::move(args), true, false);
        })
        .Catch([](const std::exception_ptr&) {});
}

// Reads one title-wide entry. An absent key rejects with KeyNotFoundException and a backend error
// with a plain Exception, so callers can tell the two apart.
IPromisePtr<std::string> PlayfabAuthManager::GetTitleData(const std::string& key) {
    auto result = Promise<std::string>::Create();
    if (!client_) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>("Not connected"));
        return result;
    }
    // These callbacks capture only the promise and the key, not this, so they need no alive_ test
    // and settle even after the manager is gone.
    client_->GetTitleData(
        sdk::GetTitleDataRequest{{key}},
        [result, key](const sdk::GetTitleDataResult& answer) {
            auto found = answer.Data.find(key);
            if (found == answer.Data.end())
                result->Reject(platform::MakeError<platform::KeyNotFoundException>(
                    "Empty response. Cannot get title data: " + key));
            else
                result->Resolve(found->second);
        },
        [result](const sdk::BackendError& error) {
            result->Reject(platform::MakeError<platform::Exception>(error.name));
        });
    return result;
}

IPromisePtr<sdk::PlayerProfileModel> PlayfabAuthManager::GetProfile(const std::string& playFabId) {
    auto result = Promise<sdk::PlayerProfileModel>::Create();
    if (!client_) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>("Not connected"));
        return result;
    }
    client_->GetPlayerProfile(
        sdk::GetPlayerProfileRequest{playFabId},
        [result](const sdk::GetPlayerProfileResult& answer) {
            // An answer without a profile resolves with an empty model, so callers cannot take a
            // resolved promise as proof that the player has one.
            result->Resolve(answer.PlayerProfile.value_or(sdk::PlayerProfileModel{}));
        },
        [result](const sdk::BackendError& error) {
            result->Reject(platform::MakeError<platform::Exception>(error.message));
        });
    return result;
}

// Links a further id to the account. Only after the backend agrees does it become
// loggedInCustomId_, which the ad reports and the web interface then use; on an error the old id
// stays.
IPromisePtr<> PlayfabAuthManager::LinkNewCustomId(const std::string& newId) {
    auto result = Promise<>::Create();
    if (!client_) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>("Not connected"));
        return result;
    }
    client_->LinkCustomId(
        sdk::LinkCustomIdRequest{newId, false},
        [alive = std::weak_ptr<bool>(alive_), this, result, newId](const sdk::EmptyResult&) {
            // Only the member update depends on the manager being alive; the promise resolves
            // either way.
            if (!alive.expired()) loggedInCustomId_ = newId;
            result->Resolve();
        },
        [result](const sdk::BackendError& error) {
            result->Reject(platform::MakeError<platform::Exception>(error.message));
        });
    return result;
}

// Writes a single key of the player's data. The alive_ tests guard only the log lines, so the
// caller gets its answer even if the manager is destroyed meanwhile.
IPromisePtr<> PlayfabAuthManager::UploadData(const std::string& key, const std::string& data) {
    if (!client_) return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
    auto result = Promise<>::Create();
    sdk::UpdateUserDataRequest request;
    request.Data[key] = data;
    // The player's own data: other players have no reason to read it.
    request.Permission = "Private";
    const std::weak_ptr<bool> alive = alive_;
    client_->UpdateUserData(
        request,
        [alive, this, result](const sdk::UpdateUserDataResult& answer) {
            if (!alive.expired())
                PLog("data saved: " + sdk::Json(answer).dump(-1, ' ', false, sdk::Json::error_handler_t::replace));
            result->Resolve();
        },
        [alive, this, result](const sdk::BackendError& error) {
            if (!alive.expired()) PLog("data saving error: " + error.message);
            result->Reject(platform::MakeError<platform::Exception>(error.message));
        });
    return result;
}

// Reads a single key of the player's data. A key that was never written rejects with
// KeyNotFoundException, whereas one stored as an empty string resolves with that empty string;
// DownloadSaveData handles the second case itself.
IPromisePtr<std::string> PlayfabAuthManager::GetData(const std::string& key) {
    if (!client_)
        return Promise<std::string>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
    auto result = Promise<std::string>::Create();
    sdk::GetUserDataRequest request;
    request.Keys = {key};
    const std::weak_ptr<bool> alive = alive_;
    client_->GetUserData(
        request,
        [alive, this, result, key](const sdk::GetUserDataResult& answer) {
            auto found = answer.Data.find(key);
            if (found == answer.Data.end()) {
                if (!alive.expired()) PLog("Cannot get data: " + key);
                result->Reject(platform::MakeError<platform::KeyNotFoundException>("Cannot get data with key " + key));
                return;
            }
            result->Resolve(found->second.Value);
        },
        [alive, this, result](const sdk::BackendError& error) {
            if (!alive.expired()) PLog("Cannot get data: " + error.message);
            result->Reject(platform::MakeError<platform::Exception>(error.message));
        });
    return result;
}

// Fetches the save text through GetData and hands it to the parser supplied by type. Each failure
// has its own rejection: unsuitable type, no profile, empty text, parse failure, or a parser that
// yields no record.
IPromisePtr<std::shared_ptr<vantor::core::ICloudSave>> PlayfabAuthManager::DownloadSaveData(
    const vantor::core::CloudSaveType& type) {
    using Save = std::shared_ptr<vantor::core::ICloudSave>;
    // Tested before any request, because without a parser the downloaded text could not be used.
    if (!type.implementsCloudSave || !type.parse)
        return Promise<Save>::Rejected(platform::MakeError<platform::InvalidOperationException>(
            "PLAYFAB: Save file of type " + type.shortName + " should implement IPlayfabCloudSave interface!"));
    if (!profile_)
        return Promise<Save>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
    auto result = Promise<Save>::Create();
    // parse is copied into the callback, since type is only a reference and may be gone when the
    // answer arrives.
    GetData(SaveDataKey)
        ->Done([result, parse = type.parse](const std::string& text) {
            if (text.empty()) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>(kEmptySaveData));
                return;
            }
            vantor::core::CloudSaveType::Parsed parsed = parse(text);
            // The failure text is tested before the record, so a record that comes with a failure
            // is not passed on.
            if (!parsed.failure.empty()) {
                platform::Log::Error("PLAYFAB: Cannot parse Playfab save data: " + text + " \n " + parsed.failure);
                result->Reject(platform::MakeError<platform::FormatException>(parsed.failure));
                return;
            }
            if (!parsed.record) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>(
                    "PLAYFAB: Cannot parse Playfab save data: " + text));
                return;
            }
            result->Resolve(parsed.record);
        })
        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

vantor::core::ISaveStorage* PlayfabAuthManager::CloudSaveStorage() const { return app ? app->Storage() : nullptr; }

void PlayfabAuthManager::Describe(platform::json::RecordBuilder<PlayfabAuthManager>& record) {
    using vantor::core::DependsOnModules;
    // The marked dependencies include the backend SDK and the privacy provider, both of which
    // GetInitPromise looks up; a module newly needed during init belongs in this list too.
    record.Base<vantor::core::Module>().Interface<vantor::core::ICloudAuthentication>().Mark(
        DependsOnModules::Key,
        DependsOnModules::Of<IBackendSdk, vantor::core::INetworkManager, IPrivacyPolicyProvider>());
    DescribeConfigurable<PlayfabAuthManager, PlayfabConfig>(record);
}

}  // namespace qorvane::playfab
